/*
 * Drives the main editor window, TAdminForm, against a real dictionary file and stored settings:
 * each test fills the dictionary, opens the form, works its actions, navigator, grid, search field
 * or close button, and then checks the caption, the enabled commands and the rows left in the
 * file. Questions, informations and errors are recorded in m_log, and the answer set in
 * m_log.answer decides how a question goes, so Yes and No paths run without a user. Cases cover
 * empty, missing, foreign, read-only and renumbered dictionaries, a hidden start, hiding versus
 * closing, and settings that cannot be saved.
 */
#include "tests/editor/AdminFormFixture.h"

#include "platform/ValueStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

// The three words are stored out of word order and shown sorted: apple is Pos:1, cherry Pos:2 and
// pear Pos:3. Typing ch moves to cherry, Pos:2.
TEST_F(AdminFormTest, CaptionCountsTheWordsAndFollowsThePosition)
{
    m_dictionary->insert({{1, "pear", "круша", "peə", 1},
                          {2, "apple", "ябълка", "ˈæpl", 2},
                          {3, "cherry", "череша", "ˈtʃeri", 3}});
    TAdminForm& form = open();
    EXPECT_EQ(caption(), QStringLiteral("Lumo Vocabulary - 3 records Pos:1"));
    // Start-up runs busy: the search field stays empty until the user moves.
    EXPECT_EQ(searchEdit().text(), QString());
    // heldBack false right after open shows that the busy start-up has been ended for the capture
    // as well.
    EXPECT_FALSE(unit<ClipboardLookUp>()->heldBack());

    table().next();
    EXPECT_EQ(caption(), QStringLiteral("Lumo Vocabulary - 3 records Pos:2"));
    table().last();
    EXPECT_EQ(caption(), QStringLiteral("Lumo Vocabulary - 3 records Pos:3"));
    EXPECT_EQ(currentWord(), QStringLiteral("pear"));
    EXPECT_EQ(control<QLineEdit>(form, "TransDBEdit")->text(), QStringLiteral("peə"));
    EXPECT_EQ(control<QPlainTextEdit>(form, "BulgarianDBMemo")->toPlainText(),
              QStringLiteral("круша"));

    searchEdit().setText(QStringLiteral("ch"));
    EXPECT_EQ(caption(), QStringLiteral("Lumo Vocabulary - 3 records Pos:2"));
}

// With no words only New is on. A record appended straight through m_store becomes the current row
// at Pos:1, fills the field and turns on Redact, Delete and Delete All. Deleting that only word
// with a Yes answer brings back the empty state.
TEST_F(AdminFormTest, EmptyDictionaryOffersOnlyNewUntilAWordIsStored)
{
    open();
    EXPECT_EQ(caption(), QStringLiteral("Lumo Vocabulary - 0 records"));
    EXPECT_TRUE(action("New").isEnabled());
    EXPECT_EQ(recordCommands(), (std::vector<bool>{false, false, false, false}));

    TEnBgRecord record;
    record.English = QStringLiteral("first");
    record.Bulgarian = QStringLiteral("първи");
    m_store->AppendRecord(record);
    EXPECT_EQ(caption(), QStringLiteral("Lumo Vocabulary - 1 records Pos:1"));
    // Random waits for the next start.
    EXPECT_EQ(recordCommands(), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(searchEdit().text(), QStringLiteral("first"));

    m_log.answer = true;
    action("Delete").trigger();
    EXPECT_EQ(caption(), QStringLiteral("Lumo Vocabulary - 0 records"));
    EXPECT_EQ(recordCommands(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(action("New").isEnabled());
}

// A Yes to Delete All empties the table English in the file itself, not just the view, turns all
// four record commands off and empties the field.
TEST_F(AdminFormTest, DeleteAllTakesEveryRecordCommandAway)
{
    m_dictionary->insertNumbered(5);
    open();
    EXPECT_EQ(recordCommands(), (std::vector<bool>{true, true, true, true}));
    m_log.answer = true;
    action("DeleteAll").trigger();
    EXPECT_EQ(caption(), QStringLiteral("Lumo Vocabulary - 0 records"));
    EXPECT_EQ(recordCommands(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(searchEdit().text(), QString());
    EXPECT_EQ(m_dictionary->select(QStringLiteral("select count(*) from English"))[0][0].toInt(),
              0);
}

// table().next() first moves to Pos:2, so an unchanged caption after the No answer also shows that
// the cursor stayed. The question is titled Attention with No as the default button.
TEST_F(AdminFormTest, DeleteAllAsksWithNoAsDefaultAndNoChangesNothing)
{
    m_dictionary->insertNumbered(4);
    open();
    table().next();
    const QString before = caption();
    m_log.answer = false;
    action("DeleteAll").trigger();
    ASSERT_EQ(m_log.questions.size(), 1u);
    EXPECT_EQ(m_log.questions[0].title, QStringLiteral("Attention"));
    EXPECT_EQ(m_log.questions[0].text, QStringLiteral("Delete all words from DataBase ?"));
    EXPECT_EQ(m_log.questions[0].defaultButton, AdminFormDialogs::DefaultButton::No);
    EXPECT_EQ(caption(), before);
    EXPECT_EQ(table().rowCount(), 4);
    EXPECT_EQ(recordCommands(), (std::vector<bool>{true, true, true, true}));
}

TEST_F(AdminFormTest, SearchFieldFollowsNavigationWithoutSearching)
{
    // "back" and "Back" are one word to a search: searching for the second would land on the
    // first.
    m_dictionary->insert({{1, "back", "гръб", "", 0},
                          {2, "Back", "назад", "", 0},
                          {3, "bad", "лош", "", 0},
                          {4, "Abbey", "абатство", "", 0}});
    // Words sort regardless of case, so Abbey comes first, ahead of back, Back and bad.
    TAdminForm& form = open();
    ASSERT_EQ(currentWord(), QStringLiteral("Abbey"));

    control<TDBNavigator>(form, "DBNavigator")->button(TDBNavigator::Next)->click();
    EXPECT_EQ(currentWord(), QStringLiteral("back"));
    control<TDBNavigator>(form, "DBNavigator")->button(TDBNavigator::Next)->click();
    EXPECT_EQ(searchEdit().text(), QStringLiteral("Back"));
    EXPECT_EQ(table().recNo(), 3) << "putting the word into the field must not search for it";
    EXPECT_EQ(grid().currentIndex().row(), 2);
    EXPECT_EQ(caption(), QStringLiteral("Lumo Vocabulary - 4 records Pos:3"));

    // Typing searches, and the typed text stays as it was typed.
    searchEdit().setText(QStringLiteral("BA"));
    // BA matches back at Pos:2, the first of the words starting with ba in this order; the search
    // ignores case.
    EXPECT_EQ(table().recNo(), 2);
    EXPECT_EQ(currentWord(), QStringLiteral("back"));
    EXPECT_EQ(searchEdit().text(), QStringLiteral("BA"));
    EXPECT_EQ(grid().currentIndex().row(), 1) << "the grid follows the cursor";
    searchEdit().setText(QStringLiteral("BAD"));
    EXPECT_EQ(currentWord(), QStringLiteral("bad"));
    EXPECT_EQ(searchEdit().text(), QStringLiteral("BAD"));
    // No word begins with this: the cursor stays.
    searchEdit().setText(QStringLiteral("BADX"));
    EXPECT_EQ(currentWord(), QStringLiteral("bad"));
    EXPECT_EQ(searchEdit().text(), QStringLiteral("BADX"));
    EXPECT_FALSE(unit<ClipboardLookUp>()->heldBack());

    // Choosing a row in the grid moves the cursor, and the field follows.
    grid().setCurrentIndex(grid().model()->index(0, 0));
    EXPECT_EQ(currentWord(), QStringLiteral("Abbey"));
    EXPECT_EQ(searchEdit().text(), QStringLiteral("Abbey"));
    EXPECT_EQ(caption(), QStringLiteral("Lumo Vocabulary - 4 records Pos:1"));
}

// As the expected vectors read, buttons 0 and 1 move backwards and buttons 2 and 3 forwards. At
// the first row only the forward pair is on, at the last only the backward pair, and in between
// all four. No button carries a tool tip.
TEST_F(AdminFormTest, NavigatorOffersOnlyTheMovesThatGoSomewhere)
{
    m_dictionary->insertNumbered(3);
    TAdminForm& form = open();
    auto& navigator = *control<TDBNavigator>(form, "DBNavigator");
    const auto enabled = [&] {
        std::vector<bool> states;
        for (int i = 0; i < TDBNavigator::ButtonCount; ++i)
            states.push_back(navigator.button(TDBNavigator::Button(i))->isEnabled());
        return states;
    };
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true, true}));
    navigator.button(TDBNavigator::Last)->click();
    EXPECT_EQ(caption(), QStringLiteral("Lumo Vocabulary - 3 records Pos:3"));
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, false, false}));
    navigator.button(TDBNavigator::Prior)->click();
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, true}));
    navigator.button(TDBNavigator::First)->click();
    EXPECT_EQ(caption(), QStringLiteral("Lumo Vocabulary - 3 records Pos:1"));
    for (int i = 0; i < TDBNavigator::ButtonCount; ++i)
        EXPECT_TRUE(navigator.button(TDBNavigator::Button(i))->toolTip().isEmpty());
}

// A No answer to the delete question keeps the word. The question has Yes as its default, unlike
// Delete All, and while it is asked the form counts as having a modal dialog open. Afterwards
// nothing is held back and the file still has its 2 rows.
TEST_F(AdminFormTest, DeleteAnsweredNoKeepsTheWordAndEndsTheBracket)
{
    m_dictionary->insert({{1, "house", "къща", "haʊs", 1}, {2, "garden", "градина", "", 0}});
    open();
    table().last();
    ASSERT_EQ(currentWord(), QStringLiteral("house"));
    const QString before = caption();

    m_log.answer = false;
    action("Delete").trigger();
    ASSERT_EQ(m_log.questions.size(), 1u);
    EXPECT_EQ(m_log.questions[0].text, QStringLiteral("Delete the word HOUSE ?"));
    EXPECT_EQ(m_log.questions[0].defaultButton, AdminFormDialogs::DefaultButton::Yes);
    EXPECT_FALSE(m_log.questions[0].noModalDialogWhileAsked);
    EXPECT_FALSE(heldBack());
    EXPECT_EQ(caption(), before);
    EXPECT_EQ(currentWord(), QStringLiteral("house"));
    EXPECT_EQ(m_dictionary->select(QStringLiteral("select count(*) from English"))[0][0].toInt(),
              2);
    EXPECT_TRUE(m_log.errors.empty());
}

// Deleting house, ID 1, with a Yes answer leaves garden holding ID 1 as the first word, at Pos:1
// and in the field. No TMessageForm is left among the top-level windows, and with two words left
// all four commands stay on.
TEST_F(AdminFormTest, DeleteAnsweredYesRemovesTheWordAndTheWaitWindow)
{
    m_dictionary->insert({{1, "house", "къща", "", 1},
                          {2, "garden", "градина", "", 0},
                          {3, "tree", "дърво", "", 0}});
    open();
    ASSERT_TRUE(table().locateId(1));
    m_log.answer = true;
    action("Delete").trigger();
    // The row that took over the deleted ID, first in word order.
    EXPECT_EQ(caption(), QStringLiteral("Lumo Vocabulary - 2 records Pos:1"));
    EXPECT_EQ(currentWord(), QStringLiteral("garden"));
    EXPECT_EQ(table().currentRow().ID, 1);
    EXPECT_EQ(searchEdit().text(), QStringLiteral("garden"));
    EXPECT_FALSE(heldBack());
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TMessageForm*>(window), nullptr) << "the wait window is gone";
    EXPECT_EQ(recordCommands(), (std::vector<bool>{true, true, true, true}));
}

// With the IDs in word order the row that takes over the deleted ID is the next one, which the
// grid also moves to by itself while the deleted row goes: the caption, the grid's current and
// selected row and the cursor must all name the same word at the same place.
TEST_F(AdminFormTest, AfterADeleteTheGridAndTheCaptionStandOnTheWordThatTookTheId)
{
    m_dictionary->insert({{1, "apple", "", "", 0},
                          {2, "banana", "", "", 0},
                          {3, "cherry", "", "", 0},
                          {4, "date", "", "", 0},
                          {5, "elder", "", "", 0},
                          {6, "fig", "", "", 0}});
    open();
    m_log.answer = true;
    struct Step {
        const char* deleted;
        const char* word;
        int position;
    };
    // The last word's ID goes to nobody: the cursor then goes to the first word.
    const Step steps[] = {{"apple", "banana", 1}, {"date", "elder", 3}, {"fig", "banana", 1}};
    int words = 6;
    // apple of six leaves banana at Pos:1. date at Pos:3 of five leaves elder at Pos:3 of four.
    // fig, the last, leaves no heir, so the cursor goes to banana. Each step checks the caption,
    // recNo, the grid's current row (recNo minus one) and one selected row naming the word.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.deleted);
        searchEdit().setText(QLatin1String(step.deleted));
        ASSERT_EQ(currentWord(), QLatin1String(step.deleted));
        action("Delete").trigger();
        --words;
        EXPECT_EQ(
            caption(),
            QStringLiteral("Lumo Vocabulary - %1 records Pos:%2").arg(words).arg(step.position));
        EXPECT_EQ(currentWord(), QLatin1String(step.word));
        EXPECT_EQ(table().recNo(), step.position);
        EXPECT_EQ(grid().currentIndex().row(), step.position - 1);
        const QModelIndexList selected = grid().selectionModel()->selectedRows();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected[0].data().toString(), QLatin1String(step.word));
    }
    EXPECT_TRUE(m_log.errors.empty());
}

// With the table English dropped, typing w makes the search fail. The one logged error names the
// table, the capture is not left held back and the caption keeps the old count.
TEST_F(AdminFormTest, AFailedSearchReachesTheErrorBoxAndLeavesTheWindowIdle)
{
    m_dictionary->insertNumbered(3);
    open();
    const QString before = caption();
    ASSERT_TRUE(m_dictionary->exec(QStringLiteral("drop table English")).isEmpty());
    searchEdit().setText(QStringLiteral("w"));
    ASSERT_EQ(m_log.errors.size(), 1u);
    EXPECT_TRUE(m_log.errors[0].contains(QStringLiteral("English")))
        << m_log.errors[0].toStdString();
    EXPECT_FALSE(unit<ClipboardLookUp>()->heldBack());
    EXPECT_EQ(caption(), before);

    // The delete command takes its wait window away and ends its bracket on failure too.
    m_log.answer = true;
    action("Delete").trigger();
    // The failed delete adds its own error, a second one after the search's.
    EXPECT_EQ(m_log.errors.size(), 2u);
    EXPECT_FALSE(heldBack());
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TMessageForm*>(window), nullptr);
}

// A missing file leaves the caption Dictionary, every command off, New included, and no model on
// the grid. The error is shown on the first activation, not at construction, and the program ends
// once; a second activation shows nothing more.
TEST_F(AdminFormTest, MissingDictionaryShowsWhyOnceAndEndsTheProgram)
{
    useDictionary(path("missing.db"));
    TAdminForm& form = open();
    EXPECT_EQ(caption(), QStringLiteral("Dictionary"));
    EXPECT_FALSE(action("New").isEnabled());
    EXPECT_EQ(recordCommands(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(grid().model(), nullptr) << "nothing is bound to the controls";

    EndCounter end(form);
    activate();
    ASSERT_EQ(m_log.errors.size(), 1u);
    EXPECT_EQ(m_log.errors[0], QStringLiteral("The file ") + path("missing.db") +
                                   QStringLiteral(" does not exists !"));
    EXPECT_EQ(end.count(), 1);
    activate();
    EXPECT_EQ(m_log.errors.size(), 1u) << "the messages are shown once";

    // Typing into the search field of an empty window brings up nothing.
    searchEdit().setText(QStringLiteral("x"));
    EXPECT_EQ(m_log.errors.size(), 1u);
}

// A file that is no dictionary (text, empty, another program's database) is reported in one
// message that names it and says what is wrong with it, and the program ends as it does for a
// missing file: an empty window left behind could only vanish into a tray that holds no icon.
TEST_F(AdminFormTest, AFileThatIsNoDictionaryIsNamedInOneMessageAndEndsTheProgram)
{
    // Writes the bytes into the test folder and returns the path; the QFile closes when the lambda
    // returns, so the data is on disk before the form opens.
    const auto write = [this](const char* name, const QByteArray& contents) {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return path(name);
    };
    // Makes a real SQLite file with only a table Notes; the inner block ends the QSqlDatabase and
    // QSqlQuery before removeDatabase, so no handle of that connection is still in use when it is
    // removed.
    const auto otherProgramsDatabase = [this] {
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("notes"));
            db.setDatabaseName(path("notes.db"));
            EXPECT_TRUE(db.open());
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec(QStringLiteral("create table Notes (Text varchar(80))")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("notes"));
        return path("notes.db");
    };
    const struct {
        QString file;
        QString why;
    } cases[] = {
        {write("words.txt", "apple - ябълка\n"), QStringLiteral("it is not a database")},
        {write("empty.db", QByteArray()), QStringLiteral("it is empty")},
        {otherProgramsDatabase(),
         QStringLiteral("it is a database of another program, without the table English that "
                        "holds the words")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        m_log.errors.clear();
        // The bytes as they were before the form saw the file, compared at the end to show that
        // opening it changed nothing.
        const QByteArray before = [&] {
            QFile file(c.file);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        useDictionary(c.file);
        TAdminForm& form = open();
        EndCounter end(form);
        EXPECT_EQ(caption(), QStringLiteral("Dictionary"));
        EXPECT_EQ(unit<TrayIcon>(), nullptr);
        activate();
        ASSERT_EQ(m_log.errors.size(), 1u);
        EXPECT_EQ(m_log.errors[0],
                  QStringLiteral("The file %1 is not a dictionary: %2.").arg(c.file, c.why));
        EXPECT_EQ(end.count(), 1) << "the program ends";
        // Connected false shows the store did not keep the rejected file open.
        EXPECT_FALSE(m_store->Connected());
        // Form and store are destroyed before the file is read again, so neither holds it.
        m_form.reset();
        m_store.reset();
        QFile file(c.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before) << "the file is left as it was";
    }
}

TEST_F(AdminFormTest, StartupStartsHiddenButOnlyWithTheExactWord)
{
    m_dictionary->insertNumbered(2);
    struct Case {
        QStringList parameters;
        bool hidden;
    };
    const Case cases[] = {
        {{QStringLiteral("startup")}, true}, {{QStringLiteral("Startup")}, false}, {{}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters.join(u' ').toStdString());
        // Each case builds a fresh form with its own parameters and destroys it at the end, so the
        // cases share no window.
        TAdminForm& form = open(c.parameters);
        form.showAtStart();
        // These tests run without a tray host: a hidden start keeps the window within reach,
        // minimised.
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.isMinimized(), c.hidden);
        m_form.reset();
    }
}

// With HideOrClose stored, close() is refused and the window only minimised, the program does not
// end and the dictionary stays connected. Exit then hides the window, ends the program once and
// closes the dictionary.
TEST_F(AdminFormTest, CloseButtonHidesWithHideOrCloseAndExitEndsTheProgram)
{
    m_dictionary->insertNumbered(2);
    {
        // Saved in its own scope before open(), so the form starts with HideOrClose set.
        TAppRegInfo settings;
        settings.HideOrClose = true;
        settings.Save();
    }
    TAdminForm& form = open();
    EndCounter end(form);
    form.show();
    EXPECT_FALSE(form.close());
    // These tests run without a tray host, so the window is kept within reach.
    EXPECT_TRUE(form.isMinimized());
    EXPECT_EQ(end.count(), 0);
    EXPECT_TRUE(m_store->Connected());

    form.bringForward();
    EXPECT_TRUE(form.isVisible());
    action("Exit").trigger();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(end.count(), 1);
    EXPECT_FALSE(m_store->Connected()) << "closing closes the dictionary";
}

// After WMQueryEndSession, close() succeeds even with HideOrClose stored, and the program ends
// once.
TEST_F(AdminFormTest, EndOfSessionLetsTheHidingCloseButtonClose)
{
    m_dictionary->insertNumbered(2);
    {
        TAppRegInfo settings;
        settings.HideOrClose = true;
        settings.Save();
    }
    TAdminForm& form = open();
    EndCounter end(form);
    form.show();
    form.WMQueryEndSession();
    EXPECT_TRUE(form.close());
    EXPECT_EQ(end.count(), 1);
}

TEST_F(AdminFormTest, CloseButtonClosesWithoutHideOrClose)
{
    m_dictionary->insertNumbered(2);
    // Loading the settings before open shows that with nothing saved HideOrClose is false, so
    // close() succeeds, ends the program and disconnects the dictionary.
    TAppRegInfo stored;
    stored.Load();
    ASSERT_FALSE(stored.HideOrClose);
    TAdminForm& form = open();
    EndCounter end(form);
    form.show();
    EXPECT_TRUE(form.close());
    EXPECT_EQ(end.count(), 1);
    EXPECT_FALSE(m_store->Connected());
}

// 200 rows make the grid scroll, its maximum above 0. Wheel steps of one notch up, one down and
// three up, at 120 units a notch, go to the viewport, the grid and its scroll bar. Each is
// accepted, yet neither the record nor the scroll position moves.
TEST_F(AdminFormTest, WheelOverTheGridMovesNeitherTheCursorNorTheView)
{
    m_dictionary->insertNumbered(200);
    TAdminForm& form = open();
    form.show();
    table().next();
    const int recNo = table().recNo();
    QScrollBar& scroll = *grid().verticalScrollBar();
    ASSERT_GT(scroll.maximum(), 0);
    const int top = scroll.value();
    for (QWidget* target : std::initializer_list<QWidget*>{grid().viewport(), &grid(), &scroll}) {
        for (const int delta : {-120, 120, -360}) {
            const QPointF at(10, 10);
            QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &wheel);
            EXPECT_TRUE(wheel.isAccepted());
        }
    }
    EXPECT_EQ(table().recNo(), recNo);
    EXPECT_EQ(scroll.value(), top);
}

TEST_F(AdminFormTest, HintsGoToTheStatusBar)
{
    m_dictionary->insertNumbered(2);
    TAdminForm& form = open();
    auto& statusBar = *control<QStatusBar>(form, "StatusBar");
    // A QStatusTipEvent stands for the mouse resting on a widget: the status bar shows the tip,
    // and an empty tip clears it.
    const auto hover = [](QWidget* widget, const QString& tip) {
        QStatusTipEvent event(tip);
        QApplication::sendEvent(widget, &event);
    };
    hover(control<QToolButton>(form, "NewBitBtn"),
          control<QToolButton>(form, "NewBitBtn")->statusTip());
    EXPECT_EQ(statusBar.currentMessage(), QStringLiteral("Create new record"));
    hover(&randomButton(), randomButton().statusTip());
    EXPECT_EQ(statusBar.currentMessage(), QStringLiteral("Show random data"));
    EXPECT_EQ(randomButton().toolTip(), QStringLiteral("Random"));
    hover(&randomButton(), QString());
    EXPECT_EQ(statusBar.currentMessage(), QString());

    struct Hint {
        const char* action;
        const char* shortPart;
        const char* longPart;
    };
    // Every action has a short tool tip and a longer status tip, compared by object name.
    for (const Hint& hint : std::vector<Hint>{
             {"New", "New", "Create new record"},
             {"Redact", "Redact", "Edit record"},
             {"Delete", "Delete", "Delete current record"},
             {"DeleteAll", "Delete all", "Delete all records from database"},
             {"Last1", "Last filled record", "Information about the last filled record"},
             {"Information1", "Information", "Information about entered words"},
             {"HTMLPreview1", "HTML Preview",
              "Generate HTML preview - for big databases slow procedure"}}) {
        EXPECT_EQ(action(hint.action).toolTip(), QLatin1String(hint.shortPart)) << hint.action;
        EXPECT_EQ(action(hint.action).statusTip(), QLatin1String(hint.longPart)) << hint.action;
    }
}

TEST_F(AdminFormTest, ActionsCarryTheirCaptionsAndShortcuts)
{
    TAdminForm& form = open();
    struct Expected {
        const char* name;
        const char* caption;
        const char* shortcut;
    };
    // Actions without a shortcut compare to an empty string. Last1 exists with its caption but is
    // hidden.
    for (const Expected& e : std::vector<Expected>{{"New", "New", "Ctrl+N"},
                                                   {"Redact", "Redact", "Ctrl+R"},
                                                   {"Delete", "Delete", "Ctrl+D"},
                                                   {"DeleteAll", "Delete All", ""},
                                                   {"Import", "Import...", ""},
                                                   {"Export", "Export...", ""},
                                                   {"HideWin", "Hide", ""},
                                                   {"Exit", "Exit", ""},
                                                   {"Options", "Options", ""},
                                                   {"About", "About", ""},
                                                   {"Open", "Open", ""},
                                                   {"Last1", "Last filled up", ""}}) {
        EXPECT_EQ(action(e.name).text(), QLatin1String(e.caption)) << e.name;
        EXPECT_EQ(action(e.name).shortcut().toString(), QLatin1String(e.shortcut)) << e.name;
    }
    EXPECT_FALSE(action("Last1").isVisible());
    EXPECT_EQ(form.minimumSize(), QSize(480, 280));
    // No stored bounds: the smallest window, in the corner.
    EXPECT_EQ(form.size(), QSize(480, 280));
    EXPECT_EQ(form.pos(), QPoint(0, 0));
}

// The last filled word is the one with the highest ID, not the last in word order: ID 3, ant.
// After ID 3 is renamed straße the message reads STRAßE, with ß left as upperAscii leaves it.
TEST_F(AdminFormTest, LastFilledUpNamesTheWordWithTheHighestId)
{
    m_dictionary->insert(
        {{1, "zebra", "зебра", "", 0}, {2, "straße", "улица", "", 0}, {3, "ant", "", "", 0}});
    open();
    action("Last1").trigger();
    ASSERT_EQ(m_log.informations.size(), 1u);
    EXPECT_EQ(m_log.informations[0], QStringLiteral("The last word that was filled is ANT"));
    m_dictionary->exec(QStringLiteral("update English set ENAME = 'straße' where ID = 3"));
    action("Last1").trigger();
    EXPECT_EQ(m_log.informations.back(), QStringLiteral("The last word that was filled is STRAßE"))
        << "every character of the word is kept";
}

// Sixty random jumps over 40 words, and after each one the caption, the field and the grid's row
// must match recNo. seen has 41 slots so IDs 1 to 40 index it directly; more than 10 distinct
// words shows the jumps spread.
TEST_F(AdminFormTest, RandomJumpsAreFollowedByCaptionFieldAndGrid)
{
    m_dictionary->insertNumbered(40);
    TAdminForm& form = open();
    ASSERT_TRUE(randomButton().isEnabled());
    std::vector<bool> seen(41, false);
    for (int i = 0; i < 60; ++i) {
        randomButton().click();
        const int recNo = table().recNo();
        seen[size_t(table().currentRow().ID)] = true;
        EXPECT_EQ(caption(),
                  QStringLiteral("Lumo Vocabulary - 40 records Pos:") + QString::number(recNo));
        EXPECT_EQ(searchEdit().text(), currentWord());
        EXPECT_EQ(grid().currentIndex().row(), recNo - 1);
    }
    EXPECT_GT(std::count(seen.begin(), seen.end(), true), 10) << "the jumps go to many words";
    EXPECT_TRUE(m_log.errors.empty());
    (void)form;
}

// Open brings back a window that was hidden with hide().
TEST_F(AdminFormTest, OpenShowsTheHiddenWindow)
{
    m_dictionary->insertNumbered(2);
    TAdminForm& form = open();
    form.show();
    form.hide();
    action("Open").trigger();
    EXPECT_TRUE(form.isVisible());
}

// A dictionary made elsewhere with gaps in its IDs is numbered 1..N when the editor opens it, and
// the status bar says so beside what the tray says.
TEST_F(AdminFormTest, NumberingTheIdsAnewIsSaidInTheStatusBar)
{
    // IDs 3 and 8 become 1 and 2 in the file, c first and h second.
    m_dictionary->insert({{3, "c", "", "", 0}, {8, "h", "", "", 0}});
    TAdminForm& form = open();
    const QString said = control<QStatusBar>(form, "StatusBar")->currentMessage();
    EXPECT_TRUE(said.contains(QStringLiteral("The words were numbered 1 to 2 anew")))
        << said.toStdString();
    EXPECT_EQ(m_dictionary->select("SELECT ID, ENAME FROM English ORDER BY ID"),
              (std::vector<QVariantList>{{1, "c"}, {2, "h"}}));
}

// Without a tray host the status bar says so at open. A startup start minimises instead of hiding,
// Open restores the window and HideWin minimises it again.
TEST_F(AdminFormTest, WithoutATrayHostHideMinimisesAndTheStatusBarSaysSo)
{
    m_dictionary->insertNumbered(2);
    TAdminForm& form = open({QStringLiteral("startup")});
    EXPECT_EQ(control<QStatusBar>(form, "StatusBar")->currentMessage(),
              QStringLiteral("No notification area is running: Hide minimises the window."));
    // Started by the session, it cannot hide in a tray that is not there.
    form.showAtStart();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.isMinimized());

    action("Open").trigger();
    EXPECT_FALSE(form.isMinimized());
    action("HideWin").trigger();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.isMinimized());
}

// A bare file name is looked up under dataHome()/lumo-vocabulary, with the space in the name kept.
TEST_F(AdminFormTest, DictionaryNamedWithoutFolderIsTheOneInTheDataFolder)
{
    ASSERT_TRUE(QDir().mkpath(dataHome() + QStringLiteral("/lumo-vocabulary")));
    DictionaryFile inDataFolder(dataHome() + QStringLiteral("/lumo-vocabulary/my words.db"));
    inDataFolder.insert({{1, "plum", "слива", "plʌm", 1}, {2, "fig", "смокиня", "fɪɡ", 2}});
    useDictionary(QStringLiteral("my words.db"));
    open();
    EXPECT_EQ(caption(), QStringLiteral("Lumo Vocabulary - 2 records Pos:1"));
}

// The message gives the full path the bare name was looked up at, under the data folder.
TEST_F(AdminFormTest, MissingDictionaryNamedWithoutFolderIsReportedWhereItWasLookedFor)
{
    useDictionary(QStringLiteral("gone.db"));
    open();
    activate();
    ASSERT_EQ(m_log.errors.size(), 1u);
    EXPECT_EQ(m_log.errors[0], QStringLiteral("The file ") + dataHome() +
                                   QStringLiteral("/lumo-vocabulary/gone.db does not exists !"));
}

// A dictionary the user may only read: the window lists its words, and every command that would
// change it says why it cannot, once, before any dialog or question. Run as the user nobody in a
// child process when the tests run as root, who may write anywhere.
TEST_F(AdminFormTest, DictionaryThatCanOnlyBeReadIsShownAndEveryChangeRefusedWithOneMessage)
{
    m_dictionary->insertNumbered(3);
    m_dictionary.reset();
    // Read and execute rights only: the folder can be listed and its files read, but no file can
    // be made or removed in it.
    const auto reachable = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup |
                           QFile::ReadOther | QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup |
                           QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(path("words.db"), QFile::ReadOwner | QFile::ReadUser |
                                                            QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(QFile::setPermissions(path(""), reachable));
    // Gives the owner write rights on the folder again when the test ends, however it ends.
    const auto restore = qScopeGuard(
        [this, reachable] { QFile::setPermissions(path(""), reachable | QFile::WriteOwner); });
    // A user who can still write the file cannot test refusal, and only root can switch to another
    // user, so without root the test is skipped.
    if (geteuid() != 0 && QFile(path("words.db")).open(QIODevice::ReadWrite))
        GTEST_SKIP() << "this user may write the file despite its rights, and is not root, so "
                        "no other user can be taken";

    // EXPECT_EXIT runs the block in a child process, so becoming another user there leaves the
    // test process as it was. The child writes any problem to stderr and exits 0 only when there
    // is none.
    EXPECT_EXIT(
        {
            // A dialog that opens after all would wait for ever.
            alarm(10);
            std::string problem = becomeUnprivilegedUser();
            if (problem.empty()) {
                open();
                if (!m_store->ReadOnly() || m_store->table().rowCount() != 3)
                    problem = "the dictionary is not shown as one that can only be read";
                // A file to import, should Import ask for one.
                m_log.file.emplace();
                m_log.file->path = path("words.csv");
                // Each command must add exactly one error, the store's read-only message, with no
                // question asked and no file dialog offered.
                for (const char* name : {"New", "Redact", "Delete", "DeleteAll", "Import"}) {
                    const size_t before = m_log.errors.size();
                    action(name).trigger();
                    if (m_log.errors.size() != before + 1 ||
                        m_log.errors.back() != m_store->ReadOnlyMessage() ||
                        !m_log.questions.empty() || !m_log.fileFilters.empty())
                        problem += std::string(name) + " was not refused with the one message; ";
                }
                if (heldBack() || m_store->table().rowCount() != 3)
                    problem += "the window did not come back as it was";
            }
            std::fputs(problem.c_str(), stderr);
            std::_Exit(problem.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Settings that cannot be stored as the editor ends, because their folder cannot be made, are
// not lost without a word.
TEST_F(AdminFormTest, SettingsWhoseFolderCannotBeMadeAreReportedAtTheEnd)
{
    m_dictionary->insertNumbered(2);
    open().show();
    // The settings folder is removed and a plain file of the same name put in its place, so that
    // folder cannot be made when the form ends.
    const QString keyFile = ValueStore::filePath(QString::fromLatin1(TAppRegInfo::KeyName));
    const QString folder = QFileInfo(keyFile).absolutePath();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // Destroying the form stores the settings, and the single logged error names both the settings
    // file and why its folder fails.
    m_form.reset();
    ASSERT_EQ(m_log.errors.size(), 1u);
    EXPECT_TRUE(m_log.errors[0].contains(keyFile)) << m_log.errors[0].toStdString();
    EXPECT_TRUE(m_log.errors[0].contains(folder + QStringLiteral(" is not a folder")))
        << m_log.errors[0].toStdString();
}
