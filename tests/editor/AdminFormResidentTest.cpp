// How the main window wires its background units: the learning notes, the tray icon and the
// clipboard capture stand still while a dialog is open, follow the options and the tray's menu,
// and exist only with a dictionary. Each unit's own rules are checked in its own test.

#include "editor/ClipboardLookUp.h"
#include "editor/NoteScheduler.h"
#include "editor/TEditForm.h"
#include "editor/TrayIcon.h"
#include "tests/editor/AdminFormFixture.h"

#include <QClipboard>
#include <QMenu>
#include <QTimer>

namespace
{

// The four words insertWords stores, in alphabetical order, so a word's index here is also the
// number in its translation "превод N"; the tests use Words.indexOf to predict the translation the
// memo must show.
const QStringList Words = {QStringLiteral("apple"), QStringLiteral("hour"), QStringLiteral("house"),
                           QStringLiteral("zebra")};

} // namespace

class AdminFormResidentTest : public AdminFormTest
{
protected:
    // Empties the clipboard after the base set-up, so each test starts with no copied text and its
    // own copy() calls are the only text on it.
    void SetUp() override
    {
        AdminFormTest::SetUp();
        QGuiApplication::clipboard()->clear();
    }

    // Starts from a default TAppRegInfo, lets the caller change only the fields it cares about,
    // and saves it; the tests call this before open(), so the form starts with these stored
    // values.
    void saveSettings(const std::function<void(TAppRegInfo&)>& change)
    {
        TAppRegInfo settings;
        change(settings);
        settings.Save();
    }

    // IDs run 1 to 4 in the order of Words, with translation "превод i" and transcription "ti";
    // the fifth field is i too, so apple gets 0 and zebra 3.
    void insertWords()
    {
        std::vector<FixtureRow> rows;
        for (int i = 0; i < Words.size(); ++i)
            rows.push_back({i + 1, Words[i], QStringLiteral("превод %1").arg(i),
                            QStringLiteral("t%1").arg(i), i});
        m_dictionary->insert(rows);
    }

    // One tick of the note timer, ms after the last.
    void tickAfter(quint32 ms)
    {
        // The clock moves first, so the handler sees the advanced time; calling LearnTimerTimer
        // directly stands for one firing of the timer.
        m_clock.advance(ms);
        unit<NoteScheduler>()->LearnTimerTimer();
    }

    // Finds the tray menu's action by object name; its text switches between Start LM and Stop LM,
    // as the tests below check.
    QAction& startStopItem() { return *control<QAction>(unit<TrayIcon>()->menu(), "StartStopTMI"); }

    // The window is checked right after this call, so whatever the capture does with a clipboard
    // change has happened by then.
    static void copy(const QString& text) { QGuiApplication::clipboard()->setText(text); }
};

// With resident mode and a 30 s interval stored, the note timer is already running after open. A
// tick at exactly 30000 ms asks the note library nothing, and one more millisecond brings the
// first note, so the period has to be passed, not merely reached. That note carries the stored
// colour and one of the four stored words.
TEST_F(AdminFormResidentTest, NotesRunFromTheStartWithTheStoredSettingsAndTheWindowsNoteLibrary)
{
    saveSettings([](TAppRegInfo& settings) {
        settings.ResidentMode = true;
        settings.SequenceInterval = 30;
        settings.NoteColor = 0x123456;
    });
    insertWords();
    open();
    ASSERT_NE(unit<NoteScheduler>(), nullptr);
    EXPECT_TRUE(unit<NoteScheduler>()->learnTimer().isActive());
    tickAfter(30000);
    EXPECT_EQ(m_notes.questions, 0);
    tickAfter(1);
    ASSERT_EQ(m_notes.notes.size(), 1u);
    EXPECT_EQ(m_notes.notes[0].settings.NoteColor, 0x123456);
    EXPECT_TRUE(Words.contains(m_notes.notes[0].english));
}

TEST_F(AdminFormResidentTest, NoNoteWhileTheDeleteQuestionIsOpenAndTheNextAWholePeriodLater)
{
    saveSettings([](TAppRegInfo& settings) {
        settings.ResidentMode = true;
        settings.SequenceInterval = 5;
    });
    insertWords();
    open();
    // whileAsked runs while the delete question is shown, so this 60 s tick, twelve 5 s periods,
    // falls inside the dialog.
    m_log.whileAsked = [this] { tickAfter(60000); };
    action("Delete").trigger();
    ASSERT_EQ(m_log.questions.size(), 1u);
    EXPECT_EQ(m_notes.questions, 0) << "the library is not even asked";

    // No note 5000 ms after the held tick, and one note 5001 ms after it: the tick inside the
    // dialog started the period again instead of firing.
    tickAfter(5000);
    EXPECT_EQ(m_notes.questions, 0);
    tickAfter(1);
    EXPECT_EQ(m_notes.notes.size(), 1u);
}

// Dropping the table English under the open form makes the next note fail to read its word. The
// failure is logged once as an error naming the table, and the form is not left held back.
TEST_F(AdminFormResidentTest, ANoteTheDictionaryFailsReachesTheErrorBox)
{
    saveSettings([](TAppRegInfo& settings) {
        settings.ResidentMode = true;
        settings.SequenceInterval = 1;
    });
    insertWords();
    open();
    ASSERT_TRUE(m_dictionary->exec(QStringLiteral("drop table English")).isEmpty());
    // 1001 ms is the first tick past the 1 s interval, so the note falls due and has to read the
    // dropped table.
    tickAfter(1001);
    ASSERT_EQ(m_log.errors.size(), 1u);
    EXPECT_TRUE(m_log.errors[0].contains(QStringLiteral("English")))
        << m_log.errors[0].toStdString();
    EXPECT_FALSE(heldBack());
}

// With no resident mode stored, the timer is off and the tray item reads Start LM. Triggering it
// starts the timer, changes the text to Stop LM and stores ResidentMode, which a new form reads
// back and starts with.
TEST_F(AdminFormResidentTest, StartLmTurnsTheNotesOnAndTheStateOutlivesTheEditor)
{
    insertWords();
    open();
    EXPECT_FALSE(unit<NoteScheduler>()->learnTimer().isActive());
    EXPECT_EQ(startStopItem().text(), QStringLiteral("Start LM"));

    startStopItem().trigger();
    EXPECT_TRUE(unit<NoteScheduler>()->learnTimer().isActive());
    EXPECT_EQ(startStopItem().text(), QStringLiteral("Stop LM"));
    // The period starts at the click.
    tickAfter(30000);
    EXPECT_EQ(m_notes.questions, 0);
    tickAfter(1000);
    EXPECT_EQ(m_notes.notes.size(), 1u);

    // The form is destroyed before the settings are read back, and a new one is opened after, so
    // the running timer proves the stored value, not state left in memory.
    m_form.reset();
    TAppRegInfo stored(nullptr);
    EXPECT_TRUE(stored.ResidentMode);
    open();
    EXPECT_TRUE(unit<NoteScheduler>()->learnTimer().isActive());
    EXPECT_EQ(startStopItem().text(), QStringLiteral("Stop LM"));
}

// The tray icon is the window's own icon, with the same cacheKey, and its menu holds six items
// built from the window's own QAction objects: Open first, About second and Exit last.
TEST_F(AdminFormResidentTest, TrayIconShowsTheWindowsIconAndItsMenuTheWindowsCommands)
{
    insertWords();
    TAdminForm& form = open();
    ASSERT_NE(unit<TrayIcon>(), nullptr);
    EXPECT_FALSE(unit<TrayIcon>()->icon().icon().isNull());
    EXPECT_EQ(unit<TrayIcon>()->icon().icon().cacheKey(), form.windowIcon().cacheKey());
    const QList<QAction*> items = unit<TrayIcon>()->menu().actions();
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[0], &action("Open"));
    EXPECT_EQ(items[1], &action("About"));
    EXPECT_EQ(items[5], &action("Exit"));
}

// While the delete question is open, a context click and a double click on the tray neither show
// the menu nor the hidden window. After the dialog the same context click opens the menu, a single
// click (Trigger) does nothing and a double click shows the window.
TEST_F(AdminFormResidentTest, TrayMenuAndDoubleClickDoNothingWhileADialogIsOpen)
{
    insertWords();
    TAdminForm& form = open();
    form.hide();
    TrayIcon& tray = *unit<TrayIcon>();
    m_log.whileAsked = [&tray] {
        tray.WMTrayNotify(QSystemTrayIcon::Context);
        tray.WMTrayNotify(QSystemTrayIcon::DoubleClick);
    };
    action("Delete").trigger();
    EXPECT_FALSE(tray.menu().isVisible());
    EXPECT_FALSE(form.isVisible());

    tray.WMTrayNotify(QSystemTrayIcon::Context);
    EXPECT_TRUE(tray.menu().isVisible());
    tray.menu().close();
    tray.WMTrayNotify(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(form.isVisible()) << "a single click does nothing";
    tray.WMTrayNotify(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(form.isVisible());
}

// A copy brings the hidden window forward and searches for the first word beginning with it: hou
// finds hour before house, Pos:2 of 4. The field keeps the text as copied, capitals included, and
// HOUS still finds house, so the search ignores case.
TEST_F(AdminFormResidentTest, CopiedTextIsLookedUpAndShowsTheHiddenWindow)
{
    insertWords();
    TAdminForm& form = open();
    form.hide();
    copy(QStringLiteral("hou"));
    EXPECT_EQ(searchEdit().text(), QStringLiteral("hou"));
    EXPECT_EQ(currentWord(), QStringLiteral("hour"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(caption(), QStringLiteral("Lumo Vocabulary - 4 records Pos:2"));

    copy(QStringLiteral("HOUS"));
    EXPECT_EQ(currentWord(), QStringLiteral("house"));
    EXPECT_EQ(searchEdit().text(), QStringLiteral("HOUS"));
    EXPECT_TRUE(m_log.errors.empty());
}

// The search field, the grid and the translation always show the same word after a copy: the
// copy's white space does not keep a word from being found, and a copy that finds no word
// leaves the field on the word the grid still shows, with the reason in the status bar.
TEST_F(AdminFormResidentTest, ACopyFindsItsWordWhateverItsWhiteSpaceAndTheFieldStaysWithTheGrid)
{
    insertWords();
    TAdminForm& form = open();
    QPlainTextEdit& translation = *control<QPlainTextEdit>(form, "BulgarianDBMemo");
    QStatusBar& status = *control<QStatusBar>(form, "StatusBar");
    // Each case holds the copied text, the field text expected after it, the word the grid must
    // stand on and the status message. The cases run in order, so the failing lemon starts from
    // zebra, where the case before it left the cursor.
    const struct {
        QString copied;
        QString field;
        QString word;
        QString status;
    } cases[] = {
        {QStringLiteral("hous\n"), QStringLiteral("hous"), QStringLiteral("house"), {}},
        {QStringLiteral("  zeb"), QStringLiteral("zeb"), QStringLiteral("zebra"), {}},
        {QStringLiteral("  hou\n"), QStringLiteral("hou"), QStringLiteral("hour"), {}},
        {QStringLiteral("app\n\n"), QStringLiteral("app"), QStringLiteral("apple"), {}},
        {QStringLiteral("house\r\n"), QStringLiteral("house"), QStringLiteral("house"), {}},
        {QStringLiteral("\tzebra"), QStringLiteral("zebra"), QStringLiteral("zebra"), {}},
        // Found nowhere: the cursor stays on zebra, and so does the field.
        {QStringLiteral("  lemon\r\n"), QStringLiteral("zebra"), QStringLiteral("zebra"),
         QStringLiteral("No word begins with \"lemon\".")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copied.toStdString());
        // The message is cleared before each copy, so any message comes from this copy. The memo
        // check ties the translation to the word through its index in Words.
        status.clearMessage();
        copy(c.copied);
        EXPECT_EQ(currentWord(), c.word);
        EXPECT_EQ(searchEdit().text(), c.field);
        EXPECT_EQ(translation.toPlainText(),
                  QStringLiteral("превод %1").arg(Words.indexOf(c.word)));
        EXPECT_EQ(status.currentMessage(), c.status);
    }
    EXPECT_TRUE(m_log.errors.empty());
}

// A copy made while the delete question is open changes nothing, not even after the dialog. The
// cursor stays on apple, the first word, the field stays empty as after start-up, and the window
// stays hidden.
TEST_F(AdminFormResidentTest, CopyingWhileTheDeleteQuestionIsOpenChangesNothing)
{
    insertWords();
    TAdminForm& form = open();
    form.hide();
    m_log.whileAsked = [] { copy(QStringLiteral("zeb")); };
    action("Delete").trigger();
    EXPECT_EQ(currentWord(), QStringLiteral("apple"));
    EXPECT_EQ(searchEdit().text(), QString());
    EXPECT_FALSE(form.isVisible());
}

// ResidentMode is stored, yet with the dictionary missing none of the three units is made, so the
// later copy reaches no search and the field stays empty.
TEST_F(AdminFormResidentTest, WithoutADictionaryThereIsNoTrayNoNotesAndNoCapture)
{
    saveSettings([](TAppRegInfo& settings) { settings.ResidentMode = true; });
    useDictionary(path("missing/words.db"));
    open();
    EXPECT_EQ(unit<TrayIcon>(), nullptr);
    EXPECT_EQ(unit<NoteScheduler>(), nullptr);
    EXPECT_EQ(unit<ClipboardLookUp>(), nullptr);
    copy(QStringLiteral("hou"));
    EXPECT_EQ(searchEdit().text(), QString());
}

// New and Redact each open the TEditForm. A zero-delay singleShot runs while the dialog is up,
// records whether it is visible, its mode and whether the form counts as held back, then rejects
// it. Both dialogs are cancelled, so the file still holds four words.
TEST_F(AdminFormResidentTest, NewAndRedactOpenTheWordDialogInTheirModes)
{
    insertWords();
    TAdminForm& form = open();
    form.show();
    TEditForm& editForm = *form.findChild<TEditForm*>();
    struct Seen {
        bool visible = false;
        int mode = -1;
        bool noModalDialog = true;
    } seen;
    for (QAction* command : {&action("New"), &action("Redact")}) {
        QTimer::singleShot(0, &form, [this, &editForm, &seen] {
            // noModalDialog is the negation of heldBack(), so the false expected below means the
            // form is held back while the word dialog is open.
            seen = {editForm.isVisible(), editForm.mode(), !heldBack()};
            editForm.reject();
        });
        command->trigger();
        EXPECT_TRUE(seen.visible);
        EXPECT_EQ(seen.mode, command == &action("New") ? TEditForm::NewMode : TEditForm::EditMode);
        EXPECT_FALSE(seen.noModalDialog);
        EXPECT_FALSE(heldBack());
    }
    EXPECT_EQ(m_dictionary->select(QStringLiteral("SELECT COUNT(*) FROM English"))[0][0].toInt(),
              4);
}
