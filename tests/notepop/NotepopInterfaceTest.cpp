/*
 * Drives the note library only through its two exported C functions, ShowLearnForm and CanShow,
 * and finds the note it shows among the application's top-level widgets by the object name
 * "LearnForm". The expected pictures come from NoteLayout::renderNote with the same look, so a
 * grabbed note must match them pixel for pixel. The fixture demands that no note is up before each
 * test, closes any note after it, and waits until CanShow turns true again, so notes never leak
 * from one test into the next. A separate test runs nm on the loaded libnotepop.so to check that
 * it exports these two symbols and no others.
 */
#include "notepop/notepop.h"

#include "notepop/NoteLayout.h"

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QtCore/qtestsupport_core.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

// These go through libnotepop.so exactly as the editor does: the two exported functions, and the
// note found among the program's windows.

namespace
{

// Upper bound, in milliseconds, for every wait on the library.
constexpr int Patience = 10000;

// A note that is closed but not yet deleted is still a top-level widget, so only visible ones are
// counted.
std::vector<QWidget*> visibleNotes()
{
    std::vector<QWidget*> notes;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("LearnForm") && widget->isVisible())
            notes.push_back(widget);
    return notes;
}

// NotepopPosition 1 puts the note in the upper right corner, and without animation it stands there
// at once. A zero delay shows the translation from the first moment, which is why every expected
// picture is rendered with the translation.
NotepopSettings quickSettings(int durationSeconds)
{
    NotepopSettings settings;
    settings.NoteColor = 0xFFFFFF;
    settings.EnColor = 0x0000FF;
    settings.TrColor = 0x00FF00;
    settings.BgColor = 0xFF0000;
    settings.NotePosition = 1;
    settings.Animate = 0;
    settings.DurationInterval = durationSeconds;
    settings.DelayInterval = 0;
    return settings;
}

// Grabbing paints the widget into a pixmap; converting it to RGB32 lets QImage equality compare it
// with renderNote's picture.
QImage shown(QWidget* note)
{
    return note->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class NotepopInterfaceTest : public ::testing::Test
{
protected:
    // CanShow is false while any note is up, so a failure here means an earlier test left one
    // behind.
    void SetUp() override { ASSERT_TRUE(CanShow()) << "a note was left from before"; }
    void TearDown() override
    {
        for (QWidget* note : visibleNotes())
            note->close();
        // Closing starts the note's removal; CanShow becomes true only once the library no longer
        // counts the note, which can take event-loop turns.
        EXPECT_TRUE(QTest::qWaitFor([] { return CanShow(); }, Patience));
        // Let the closed notes delete themselves.
        QTest::qWait(1);
    }
};

} // namespace

TEST_F(NotepopInterfaceTest, OnlyTheTwoFunctionsAreNeeded)
{
    // The note's window, its drawing and its clocks are all the library's: the editor passes
    // a block and texts and learns nothing back but CanShow's answer.
    const NotepopSettings settings = quickSettings(60);
    ShowLearnForm(&settings, u"house", u"къща", u"haʊs", 3);
    EXPECT_FALSE(CanShow());
    ASSERT_EQ(visibleNotes().size(), 1u);
    QWidget* note = visibleNotes().front();
    // The expected place is computed from the primary screen's available area for the upper right
    // corner, matching NotePosition 1.
    const QPoint corner =
        NoteLayout::restingPosition(QGuiApplication::primaryScreen()->availableGeometry(),
                                    NoteLayout::NoteSize, NoteLayout::Corner::UpperRight);
    EXPECT_EQ(note->geometry(), QRect(corner, NoteLayout::NoteSize));
    EXPECT_EQ(shown(note), NoteLayout::renderNote({QStringLiteral("house"), QStringLiteral("къща"),
                                                   QStringLiteral("haʊs"), 3},
                                                  NoteLayout::lookOf(settings), true));
}

TEST_F(NotepopInterfaceTest, CanShowIsFalseWhileTheNoteIsUpAndTrueWhenItHasClosedByItself)
{
    const NotepopSettings settings = quickSettings(1);
    ShowLearnForm(&settings, u"sea", u"море", u"siː", 0);
    EXPECT_FALSE(CanShow());
    QTest::qWait(100);
    // A tenth into its second the note is still there.
    EXPECT_FALSE(CanShow());
    EXPECT_EQ(visibleNotes().size(), 1u);
    // A one-second note must close on its own well within Patience and leave no visible widget.
    EXPECT_TRUE(QTest::qWaitFor([] { return CanShow(); }, Patience));
    EXPECT_TRUE(visibleNotes().empty());
}

TEST_F(NotepopInterfaceTest, ClickClosesTheNote)
{
    const NotepopSettings settings = quickSettings(600);
    ShowLearnForm(&settings, u"sky", u"небе", u"skaɪ", 0);
    ASSERT_EQ(visibleNotes().size(), 1u);
    // CanShow is checked straight after the click without waiting, so a click must close the note
    // synchronously.
    QTest::mouseClick(visibleNotes().front(), Qt::LeftButton, {}, QPoint(120, 60));
    EXPECT_TRUE(CanShow());
    EXPECT_TRUE(visibleNotes().empty());
}

TEST_F(NotepopInterfaceTest, TextsAreCopiedBeforeTheCallReturns)
{
    const NotepopSettings settings = quickSettings(600);
    std::u16string english = u"river";
    std::u16string bulgarian = u"река\r\nрекичка";
    std::u16string transcription = u"ˈrɪvə";
    // The note gets only pointers into these buffers, and the buffers are overwritten right after
    // the call.
    ShowLearnForm(&settings, english.c_str(), bulgarian.c_str(), transcription.c_str(), 5);
    std::fill(english.begin(), english.end(), u'x');
    std::fill(bulgarian.begin(), bulgarian.end(), u'y');
    std::fill(transcription.begin(), transcription.end(), u'z');
    ASSERT_EQ(visibleNotes().size(), 1u);
    QWidget* note = visibleNotes().front();
    // Forcing a repaint makes the grab show the texts the note holds now; had it kept the caller's
    // pointers, x, y and z would appear.
    note->update();
    EXPECT_EQ(shown(note),
              NoteLayout::renderNote({QStringLiteral("river"), QStringLiteral("река\r\nрекичка"),
                                      QStringLiteral("ˈrɪvə"), 5},
                                     NoteLayout::lookOf(settings), true));
}

TEST_F(NotepopInterfaceTest, NullTextsCountAsEmpty)
{
    const NotepopSettings settings = quickSettings(600);
    // Null pointers must draw the same note as a default NoteText, with every text empty.
    ShowLearnForm(&settings, nullptr, nullptr, nullptr, 0);
    ASSERT_EQ(visibleNotes().size(), 1u);
    EXPECT_EQ(shown(visibleNotes().front()),
              NoteLayout::renderNote({}, NoteLayout::lookOf(settings), true));
}

TEST_F(NotepopInterfaceTest, AnythingButASettingsBlockShowsNothing)
{
    // A null settings block must neither show a note nor make CanShow false.
    ShowLearnForm(nullptr, u"a", u"б", u"c", 0);
    EXPECT_TRUE(CanShow());
    NotepopSettings foreign = quickSettings(600);
    // A block whose classTag is set to zero is rejected in the same way as a null one.
    foreign.classTag = 0;
    ShowLearnForm(&foreign, u"a", u"б", u"c", 0);
    EXPECT_TRUE(CanShow());
    EXPECT_TRUE(visibleNotes().empty());
}

TEST_F(NotepopInterfaceTest, ASecondNoteReplacesTheFirst)
{
    const NotepopSettings settings = quickSettings(600);
    ShowLearnForm(&settings, u"one", u"едно", u"", 1);
    // A second call while the first note is up must leave exactly one note, showing the second
    // word; an empty transcription draws as an empty QString.
    ShowLearnForm(&settings, u"two", u"две", u"", 2);
    ASSERT_EQ(visibleNotes().size(), 1u);
    EXPECT_EQ(shown(visibleNotes().front()),
              NoteLayout::renderNote({QStringLiteral("two"), QStringLiteral("две"), QString(), 2},
                                     NoteLayout::lookOf(settings), true));
}

TEST(NotepopLibraryTest, ExportsTheInterfaceAndNothingElse)
{
    Dl_info info{};
    // dladdr reports which shared object defines CanShow, which must be the library the editor
    // loads.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&CanShow), &info), 0);
    const QString library = QString::fromLocal8Bit(info.dli_fname);
    ASSERT_TRUE(library.contains(QStringLiteral("libnotepop.so"))) << info.dli_fname;
    QProcess nm;
    // With these flags nm lists the dynamic symbols defined in the library, one per line, each
    // line starting with the symbol's name.
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"),
                                    QStringLiteral("--format=posix"), library});
    // On a machine where nm cannot be started, the test is skipped instead of failed.
    if (!nm.waitForStarted(10000))
        GTEST_SKIP() << "nm is not installed";
    ASSERT_TRUE(nm.waitForFinished(30000));
    ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
    std::set<std::string> exported;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            exported.insert(line.split(' ').front().toStdString());
    // Any extra exported name, such as a mangled C++ symbol, makes the set differ.
    EXPECT_EQ(exported, (std::set<std::string>{"CanShow", "ShowLearnForm"}));
}
