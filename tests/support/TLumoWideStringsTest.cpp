/*
 * Checks that TLumoWideStrings splits text into trimmed lines, and that MakeDoubleBuffered reaches
 * every nested widget except labels. The string cases pair each input with the exact list of lines
 * that Count and Get must give back afterwards.
 */
#include "support/TLumoWideStrings.h"
#include "support/MakeDoubleBuffered.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(TLumoWideStringsTest, SplitsAtEveryKindOfBreakAndTrims)
{
    struct Case {
        const char* name;
        QString text;
        QStringList lines;
    };
    // A non-breaking space is built here so one case can show that wide blanks survive trimming
    // while tabs and control characters do not.
    const QString nbsp(QChar(0x00A0));
    const std::vector<Case> cases{
        {"absent", QString(), {}},
        {"CR LF", "one\r\ntwo", {"one", "two"}},
        {"blank line kept", " a \n\n b", {"a", "", "b"}},
        {"break at the end adds nothing", "a\r\n", {"a"}},
        {"two breaks at the end add one", "a\n\n", {"a", ""}},
        {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
        {"lone CR", "a\rb", {"a", "b"}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"only blanks", "  \t ", {""}},
        {"CR LF alone", "\r\n", {""}},
        {"tabs around a word", "\tword\t", {"word"}},
        {"control characters trimmed",
         "\x01\x1f"
         "x\x0b",
         {"x"}},
        {"other scripts and wide blanks stay",
         nbsp + "ябълка ˈæpəl" + nbsp,
         {nbsp + "ябълка ˈæpəl" + nbsp}},
        {"NUL ends the text", QString("a\nb") + QChar(0) + "c", {"a", "b"}},
    };
    // Every case starts from a list that already holds a line, so a SetText that appended instead
    // of replacing would fail every case.
    for (const Case& c : cases) {
        TLumoWideStrings lines;
        lines.Add("left over");
        lines.SetText(c.text);
        QStringList got;
        for (int i = 0; i < lines.Count(); ++i)
            got << lines.Get(i);
        EXPECT_EQ(got, c.lines) << c.name;
    }
}

// Indexes below zero or at Count give an empty string rather than failing, and Clear brings Count
// back to zero.
TEST(TLumoWideStringsTest, GetOutsideTheListIsEmpty)
{
    TLumoWideStrings lines;
    lines.SetText("a\nb");
    EXPECT_EQ(lines.Get(-1), "");
    EXPECT_EQ(lines.Get(2), "");
    EXPECT_EQ(lines.Count(), 2);
    lines.Clear();
    EXPECT_EQ(lines.Count(), 0);
}

TEST(MakeDoubleBufferedTest, ReachesNestedEditsAndSkipsLabels)
{
    QWidget form;
    auto* label = new QLabel("label", &form);
    auto* tabs = new QTabWidget(&form);
    // The page gets its parent from addTab, so the group and edit are reached from the form only
    // through the tab widget's own child widgets.
    auto* page = new QWidget;
    tabs->addTab(page, "page");
    auto* group = new QGroupBox("group", page);
    auto* edit = new QLineEdit(group);
    // Everything is switched off first, so a true afterwards can only come from
    // MakeDoubleBuffered, and the label's false shows it was skipped.
    for (QWidget* w : std::initializer_list<QWidget*>{&form, label, tabs, page, group, edit})
        setDoubleBuffered(w, false);

    MakeDoubleBuffered(&form);
    EXPECT_TRUE(isDoubleBuffered(&form));
    EXPECT_TRUE(isDoubleBuffered(tabs));
    EXPECT_TRUE(isDoubleBuffered(page));
    EXPECT_TRUE(isDoubleBuffered(group));
    EXPECT_TRUE(isDoubleBuffered(edit));
    EXPECT_FALSE(isDoubleBuffered(label));
}
