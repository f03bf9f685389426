/*
 * Tests the dialog that asks which of a file's languages is English and which Bulgarian. One test
 * builds a LanguageChoiceDialog directly and reads its controls by object name. The other goes
 * through systemAdminFormDialogs().chooseLanguages, whose modal loop is driven by a timer that
 * finds the open dialog and hands it to a per-case lambda. The helpers englishList, bulgarianList
 * and button dereference what control finds, so those named children must exist. Every case
 * compares the optional Choice returned, where nullopt means the question was cancelled.
 */
#include "editor/LanguageChoiceDialog.h"

#include "editor/AdminFormDialogs.h"
#include "tests/editor/AdminFormFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

namespace
{

using Choice = AdminFormDialogs::LanguageChoice;

// Both lists show these three entries. With three entries the tests can move to a different index
// in each direction: from the proposed {0, 1}, two Down presses in the English list reach 2, and
// one Up press in the Bulgarian list reaches 0.
const QStringList Languages = {u"A (x1)"_qs, u"German (de)"_qs, u"language 2"_qs};

QComboBox& englishList(QDialog& dialog)
{
    return *control<QComboBox>(dialog, "EnglishCombo");
}
QComboBox& bulgarianList(QDialog& dialog)
{
    return *control<QComboBox>(dialog, "BulgarianCombo");
}
QPushButton& button(QDialog& dialog, QDialogButtonBox::StandardButton which)
{
    return *control<QDialogButtonBox>(dialog, "Buttons")->button(which);
}

// Collects every item's text in list order, so that a whole list can be compared with Languages in
// one expectation.
QStringList items(const QComboBox& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts.append(list.itemText(i));
    return texts;
}

// The editor's own question, as File: Import... asks it, answered by drive once the dialog is
// open. A dialog that drive leaves open is cancelled after a generous wait, and the test fails.
std::optional<Choice> ask(const std::function<void(LanguageChoiceDialog&)>& drive)
{
    // Records that drive has run. The timer keeps firing while the dialog is up, and without this
    // flag drive would be called again on every 10 ms tick.
    bool driven = false;
    QElapsedTimer waiting;
    waiting.start();
    QTimer poll;
    poll.setInterval(10);
    // chooseLanguages blocks in the dialog's own event loop, so the test can act only from inside
    // that loop. The timer still fires there, and on each tick it looks for the modal
    // LanguageChoiceDialog.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<LanguageChoiceDialog*>(QApplication::activeModalWidget());
        // Before the dialog is shown there is no active modal widget, or the active one is of
        // another type, so the tick does nothing and waits for the next one.
        if (!dialog)
            return;
        if (!driven) {
            driven = true;
            drive(*dialog);
        } else if (waiting.elapsed() > 60000) {
            ADD_FAILURE() << "the dialog stayed open";
            dialog->reject();
        }
    });
    // Started before chooseLanguages, so its ticks are already due when the modal loop begins
    // running events.
    poll.start();
    // The proposal is English 0 and Bulgarian 1, which is the starting point for every case's key
    // presses.
    const std::optional<Choice> answer = systemAdminFormDialogs().chooseLanguages(
        nullptr, u"/tmp/words.kvtml"_qs, Languages, Choice{0, 1});
    // Fails when chooseLanguages returned without a LanguageChoiceDialog ever becoming the active
    // modal widget.
    EXPECT_TRUE(driven);
    return answer;
}

} // namespace

// The question names the file and lists its languages twice, the proposed ones chosen.
TEST(LanguageChoiceDialogTest, ListsTheLanguagesWithTheProposedOnesChosen)
{
    // The proposal {2, 0} differs from ask's {0, 1}, so the current indexes prove that the
    // proposal is applied rather than some default.
    LanguageChoiceDialog dialog(u"/tmp/words.kvtml"_qs, Languages, Choice{2, 0});
    dialog.show();
    EXPECT_TRUE(
        control<QLabel>(dialog, "QuestionLabel")->text().startsWith(u"/tmp/words.kvtml "_qs));
    EXPECT_EQ(items(englishList(dialog)), Languages);
    EXPECT_EQ(items(bulgarianList(dialog)), Languages);
    EXPECT_EQ(englishList(dialog).currentIndex(), 2);
    EXPECT_EQ(bulgarianList(dialog).currentIndex(), 0);
    // Before any change, choice() reports exactly the two current indexes.
    EXPECT_EQ(dialog.choice(), (Choice{2, 0}));
    // OK starts enabled because the two proposed indexes differ.
    EXPECT_TRUE(button(dialog, QDialogButtonBox::Ok).isEnabled());
}

// Driven with keys and clicks as a user does: OK gives the two languages chosen, Cancel and
// Escape give none, and OK does nothing while both lists name the same language.
TEST(LanguageChoiceDialogTest, OkGivesTheChosenLanguagesAndCancelNone)
{
    // Each case holds a trace name, what the simulated user does, and the answer chooseLanguages
    // must return.
    const QList<
        std::tuple<const char*, std::function<void(LanguageChoiceDialog&)>, std::optional<Choice>>>
        cases = {
            {"the proposed ones",
             [](LanguageChoiceDialog& dialog) {
                 QTest::mouseClick(&button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
             },
             Choice{0, 1}},
            {"others",
             [](LanguageChoiceDialog& dialog) {
                 // Two Down presses move English from 0 through 1 to 2.
                 QTest::keyClick(&englishList(dialog), Qt::Key_Down);
                 QTest::keyClick(&englishList(dialog), Qt::Key_Down);
                 // One Up press moves Bulgarian from 1 to 0, which gives {2, 0}.
                 QTest::keyClick(&bulgarianList(dialog), Qt::Key_Up);
                 QTest::mouseClick(&button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
             },
             Choice{2, 0}},
            {"the same one twice, then another",
             [](LanguageChoiceDialog& dialog) {
                 // Up moves Bulgarian from 1 to 0, the same index as English, which disables OK.
                 QTest::keyClick(&bulgarianList(dialog), Qt::Key_Up);
                 EXPECT_FALSE(button(dialog, QDialogButtonBox::Ok).isEnabled());
                 // A click on the disabled OK does nothing, so the dialog must still be open.
                 QTest::mouseClick(&button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
                 EXPECT_TRUE(dialog.isVisible());
                 // End jumps to the last item, index 2, so the pair becomes {0, 2} and OK is
                 // enabled again.
                 QTest::keyClick(&bulgarianList(dialog), Qt::Key_End);
                 EXPECT_TRUE(button(dialog, QDialogButtonBox::Ok).isEnabled());
                 QTest::mouseClick(&button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
             },
             Choice{0, 2}},
            {"Cancel",
             [](LanguageChoiceDialog& dialog) {
                 // A selection changed before Cancel still yields nullopt.
                 QTest::keyClick(&englishList(dialog), Qt::Key_Down);
                 QTest::mouseClick(&button(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
             },
             std::nullopt},
            {"Escape",
             [](LanguageChoiceDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
             std::nullopt},
        };
    // Each case opens a new dialog through ask.
    for (const auto& [name, drive, answer] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ask(drive), answer);
    }
}
