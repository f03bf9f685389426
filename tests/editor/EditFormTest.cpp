/*
 * Tests the add-and-edit dialog for a dictionary word against a real database file in a temporary
 * environment. Each test fills a file with fixture rows and opens it through the data module. It
 * then builds the form over a plain main window whose message boxes are replaced by lambdas that
 * record what the user would be told. Tests drive the widgets with key events, mouse clicks and
 * the clipboard. They read the result back from the file with SQL, so they check what was
 * committed rather than what the fields show. Two subclasses change the setup: one starts from an
 * empty table, the other gives the form a transcriber backed by the speech engine.
 */
#include "editor/TEditForm.h"

#include "speech/SpeechEngine.h"
#include "store/Schema.h"
#include "store/ScreenSaverDataModule.h"
#include "support/DialogControls.h"
#include "tests/TestEnvironment.h"
#include "tests/store/DictionaryFixture.h"
#include "tools/ColumnFit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QtCore/qtestsupport_core.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace
{

// Looks a control up by object name and throws when it is absent. A renamed control then fails the
// test with its name, instead of the test crashing on a null pointer.
template <typename T> T* control(QWidget& form, const char* name)
{
    T* found = form.findChild<T*>(QLatin1String(name));
    if (!found)
        throw std::runtime_error(std::string("no control ") + name);
    return found;
}

// Types text character by character, as the keyboard would.
void typeText(QWidget* target, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The memo breaks a line on Return, so a newline is sent as that key instead of as key
        // text.
        if (text[i] == u'\n') {
            QTest::keyClick(target, Qt::Key_Return);
            continue;
        }
        // A character beyond the basic plane comes as one key with both halves.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        // Key_A only gives the event a key code; what gets inserted is the text argument.
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_A, text.mid(i, length), Qt::NoModifier);
        // Skips the low surrogate that was just sent; the loop's own ++i takes the remaining step.
        i += length - 1;
    }
}

// Runs the event loop until everything posted before the call has been handled: the checks the
// dialog queued for after a move of the focus have run by then, and said whatever they say.
bool settle()
{
    // A zero-delay timer is queued behind every event already posted, so once it fires those have
    // run. The 5000 ms limit makes a stuck loop return false instead of hanging the test.
    bool reached = false;
    QTimer::singleShot(0, [&reached] { reached = true; });
    return QTest::qWaitFor([&reached] { return reached; }, 5000);
}

// Three words in the file, the cursor on the first in word order ("apple").
const std::vector<FixtureRow> sampleRows{
    {1, QStringLiteral("house"), QStringLiteral("къща"), QStringLiteral("haʊs"), 2},
    {2, QStringLiteral("sea"), QStringLiteral("море\r\nокеан\rпучина"), QStringLiteral("siː"), 5},
    {3, QStringLiteral("apple"), QStringLiteral("ябълка"), QStringLiteral("ˈæpl"), 1},
};

} // namespace

// Every test gets its own file, store, main window and dialog, with the dialog's questions, errors
// and information boxes captured into the lists below.
class EditFormTest : public TempEnvTest
{
protected:
    void SetUp() override
    {
        TempEnvTest::SetUp();
        // The file is created and filled before the store opens it, so the store sees those rows
        // from its first read.
        m_file = std::make_unique<DictionaryFile>(path("english.db"));
        m_file->insert(rows());
        m_store = std::make_unique<TScreenSaverDataModule>(ProgramVariant::Editor);
        QStringList messages;
        // Open problems are collected into messages; any message fails setup before a form is
        // built on a half-open store.
        m_store->OpenDatabase(m_file->path(), messages);
        ASSERT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
        m_main = std::make_unique<QWidget>();
        // A fixed geometry gives the centring checks known numbers: a 472x323 dialog over 800x600
        // at (100,80) lands at (264,218).
        m_main->setGeometry(100, 80, 800, 600);
        AdminFormDialogs dialogs;
        // None of the tested flows should ask a question, so any confirmation fails the test; it
        // answers false as if declined.
        dialogs.confirm = [](QWidget*, const QString&, const QString& text,
                             AdminFormDialogs::DefaultButton) {
            ADD_FAILURE() << "unexpected question " << text.toStdString();
            return false;
        };
        // Errors and their titles are kept in parallel, so a test can check what was said and
        // under which caption.
        dialogs.showError = [this](QWidget*, const QString& title, const QString& text) {
            errors.append(text);
            titles.append(title);
        };
        dialogs.showInformation = [this](QWidget*, const QString&, const QString& text) {
            informations.append(text);
        };
        form = std::make_unique<TEditForm>(*m_store, m_main.get(), dialogs);
        // finished stays empty while the dialog is open, which lets a test tell "still open" apart
        // from accepted or rejected.
        QObject::connect(form.get(), &QDialog::finished, [this](int result) { finished = result; });
    }

    void TearDown() override
    {
        // Torn down in reverse order of creation: the form uses the store, the store uses the
        // file, and the form was built over the main window.
        form.reset();
        m_main.reset();
        m_store.reset();
        m_file.reset();
        TempEnvTest::TearDown();
    }

    // SetUp calls this after the fixture is fully constructed, so a subclass override decides the
    // starting rows.
    virtual std::vector<FixtureRow> rows() const { return sampleRows; }

    QLineEdit* english() { return control<QLineEdit>(*form, "EnglishEdit"); }
    QLineEdit* transcription() { return control<QLineEdit>(*form, "TranscriptionEdit"); }
    QPlainTextEdit* memo() { return control<QPlainTextEdit>(*form, "BulgarianMemo"); }
    QSpinBox* level() { return control<QSpinBox>(*form, "LevelUpDown"); }
    QLineEdit* levelEdit() { return control<QLineEdit>(*form, "LevelEdit"); }
    TTranscriptGrid* grid() { return control<TTranscriptGrid>(*form, "TranscriptStringGrid"); }
    QPushButton* ok() { return control<QPushButton>(*form, "OKBitBtn"); }
    QPushButton* cancel() { return control<QPushButton>(*form, "CancelBitBtn"); }

    void clickSymbol(int col)
    {
        // Clicks the centre of the column's cell, the same place a user would aim for.
        QTest::mouseClick(grid(), Qt::LeftButton, {}, grid()->cellRect(col).center());
    }

    // Pastes text into the memo through the clipboard, as the user would.
    void paste(const QString& text)
    {
        // Going through the clipboard runs the memo's own paste handling and its width limit,
        // which setPlainText would bypass.
        QGuiApplication::clipboard()->setText(text);
        memo()->paste();
    }

    // Every row of the file, in ID order.
    std::vector<QVariantList> stored()
    {
        // Reads through the file object, not the store, so the rows are what was committed,
        // whatever the dialog or its table still shows.
        return m_file->select(
            QStringLiteral("select ID, ENAME, BULG, TRANS, LEVEL from English order by ID"));
    }

    // Makes the store's connection refuse every write, as a file it may not write would.
    void refuseWrites(bool refuse)
    {
        QSqlQuery query(QSqlDatabase::database(m_store->connectionName(), false));
        // With query_only on, SQLite rejects every write on that connection with a read-only
        // error, which the refusal test looks for.
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA query_only = %1").arg(refuse ? 1 : 0)));
    }

    // Shows the dialog and makes it the active window, so that focus moves as it does for a user.
    void showActive()
    {
        form->show();
        form->activateWindow();
        // Activation is asynchronous and may take a moment; focus only moves with its real reasons
        // once the dialog is the active window.
        ASSERT_TRUE(QTest::qWaitFor([this] { return form->isActiveWindow(); }, 5000));
    }

    std::unique_ptr<DictionaryFile> m_file;
    std::unique_ptr<TScreenSaverDataModule> m_store;
    std::unique_ptr<QWidget> m_main;
    std::unique_ptr<TEditForm> form;
    QStringList errors;
    QStringList titles;
    QStringList informations;
    // Holds the result code passed to QDialog::finished.
    std::optional<int> finished;
};

TEST_F(EditFormTest, LayoutAsDesigned)
{
    struct Place {
        const char* name;
        QRect geometry;
    };
    // Geometries of the named controls at the dialog's designed size, relative to their parents.
    const std::vector<Place> places{
        {"EnglishGroupBox", {2, 0, 233, 49}},      {"EnglishEdit", {6, 16, 219, 21}},
        {"ComplexityGroupBox", {242, 0, 225, 49}}, {"TranscriptionGroupBox", {2, 52, 465, 49}},
        {"TranscriptionEdit", {6, 16, 219, 24}},   {"TranscriptStringGrid", {234, 17, 220, 22}},
        {"BulgarianGroupBox", {2, 104, 465, 161}}, {"OKBitBtn", {315, 270, 73, 25}},
        {"CancelBitBtn", {393, 270, 73, 25}},
    };
    form->LoadData(TEditForm::NewMode);
    form->show();
    // The opening size equals the minimum size, so the dialog opens at its smallest.
    EXPECT_EQ(form->size(), QSize(472, 323));
    EXPECT_EQ(form->minimumSize(), QSize(472, 323));
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        EXPECT_EQ(control<QWidget>(*form, place.name)->geometry(), place.geometry);
    }
    EXPECT_EQ(control<QGroupBox>(*form, "EnglishGroupBox")->title(), QStringLiteral("English"));
    EXPECT_EQ(control<QGroupBox>(*form, "ComplexityGroupBox")->title(),
              QStringLiteral("Word difficulty level"));
    EXPECT_EQ(control<QGroupBox>(*form, "TranscriptionGroupBox")->title(),
              QStringLiteral("Transcription"));
    EXPECT_EQ(control<QGroupBox>(*form, "BulgarianGroupBox")->title(), QStringLiteral("Bulgarian"));
    // The memo fills its group box, under the box's title.
    const QRect box = control<QWidget>(*form, "BulgarianGroupBox")->rect();
    EXPECT_TRUE(box.contains(memo()->geometry()));
    // The 12 and 30 pixel margins leave room for the group box's frame and title.
    EXPECT_GE(memo()->width(), box.width() - 12);
    EXPECT_GE(memo()->height(), box.height() - 30);
    EXPECT_EQ(memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(ok()->isDefault());
    EXPECT_FALSE(ok()->icon().isNull());
    EXPECT_FALSE(cancel()->icon().isNull());
    EXPECT_FALSE(form->windowIcon().isNull());
    const QStatusBar* status = control<QStatusBar>(*form, "StatusBar");
    // At a height of 323 the status bar's bottom row is 322, the dialog's last pixel row.
    EXPECT_EQ(status->geometry().bottom(), form->height() - 1);
    EXPECT_EQ(control<QLabel>(*form, "StatusPanel")->width(), 200);
}

TEST_F(EditFormTest, GrowingTheDialogGrowsTheTranslationAndKeepsTheButtonsInTheCorner)
{
    form->LoadData(TEditForm::NewMode);
    form->show();
    form->resize(600, 450);
    // Growing from 472x323 to 600x450 adds 128 to the width and 127 to the height. The translation
    // box grows by both, and the buttons move by both.
    EXPECT_EQ(control<QWidget>(*form, "BulgarianGroupBox")->geometry(),
              QRect(2, 104, 465 + 128, 161 + 127));
    EXPECT_EQ(ok()->geometry(), QRect(315 + 128, 270 + 127, 73, 25));
    EXPECT_EQ(cancel()->geometry(), QRect(393 + 128, 270 + 127, 73, 25));
    EXPECT_EQ(control<QStatusBar>(*form, "StatusBar")->geometry().bottom(), 449);
    EXPECT_EQ(control<QStatusBar>(*form, "StatusBar")->width(), 600);
    // The rest stays where it was drawn.
    EXPECT_EQ(control<QWidget>(*form, "EnglishGroupBox")->geometry(), QRect(2, 0, 233, 49));
    // It cannot be made smaller than drawn.
    form->resize(300, 200);
    // Asking for less than the minimum leaves the dialog at 472x323.
    EXPECT_EQ(form->size(), QSize(472, 323));
}

TEST_F(EditFormTest, FontsOfTheUnicodeFields)
{
    // The three fields that show IPA symbols or Cyrillic share one Unicode font and pixel size.
    for (QWidget* widget : std::initializer_list<QWidget*>{transcription(), memo(), grid()}) {
        SCOPED_TRACE(widget->objectName().toStdString());
        EXPECT_EQ(widget->font().family(), QStringLiteral("Lucida Sans Unicode"));
        EXPECT_EQ(widget->font().pixelSize(), 13);
    }
    EXPECT_EQ(transcription()->palette().color(QPalette::Text), QColor(128, 0, 0));
    EXPECT_EQ(memo()->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(form->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(form->font().pointSize(), 8);
}

TEST_F(EditFormTest, SymbolGoesInAtTheCaretBeforeASelectionAndTheCaretLandsAfterIt)
{
    struct Case {
        const char* name;
        QString text;
        int anchor;   // where the selection starts as the user drew it
        int position; // where the caret is; equal to anchor for no selection
        int col;
        QString expected;
        int caret;
    };
    // Example, "selection drawn leftwards": the anchor is 3 and the caret 1, so "at" is selected.
    // Column 9 holds "θ", which goes in at position 1, before the selection, giving "bθat" with
    // the caret at 2. The selected text is kept, not replaced.
    const std::vector<Case> cases{
        {"caret after b", "bt", 1, 1, 3, "bæt", 2},
        {"caret between letters", "bat", 1, 1, 3, "bæat", 2},
        {"caret at start", "bat", 0, 0, 0, "ʌbat", 1},
        {"caret at end", "bat", 3, 3, 6, "batŋ", 4},
        {"empty field", "", 0, 0, 11, "ˋ", 1},
        {"whole text selected", "bat", 0, 3, 1, "əbat", 1},
        {"selection drawn leftwards", "bat", 3, 1, 9, "bθat", 2},
        {"selection in the middle", "kæt", 1, 2, 10, "kðæt", 2},
    };
    form->LoadData(TEditForm::NewMode);
    form->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transcription()->setText(c.text);
        transcription()->setCursorPosition(c.anchor);
        // cursorForward with mark true extends the selection, and a negative count moves left. A
        // position below the anchor therefore draws the selection leftwards.
        if (c.position != c.anchor)
            transcription()->cursorForward(true, c.position - c.anchor);
        clickSymbol(c.col);
        EXPECT_EQ(transcription()->text(), c.expected);
        EXPECT_EQ(transcription()->cursorPosition(), c.caret);
        // After an insertion the selection is gone, the focus is back in the field, and the grid's
        // current column follows the click.
        EXPECT_FALSE(transcription()->hasSelectedText());
        EXPECT_EQ(form->focusWidget(), transcription());
        EXPECT_EQ(grid()->col(), c.col);
    }
}

TEST_F(EditFormTest, EveryColumnInsertsItsSymbol)
{
    // The grid's symbols in column order, one per column, so clicking every column in turn must
    // spell this string.
    const QString symbols = QStringLiteral("ʌəɔæɛɜŋʒʃθðˋ");
    form->LoadData(TEditForm::NewMode);
    form->show();
    for (int col = 0; col < TTranscriptGrid::ColCount; ++col)
        clickSymbol(col);
    EXPECT_EQ(transcription()->text(), symbols);
    EXPECT_EQ(transcription()->cursorPosition(), symbols.size());
}

TEST_F(EditFormTest, SymbolInsertionCanBeUndone)
{
    form->LoadData(TEditForm::NewMode);
    form->show();
    transcription()->setText(QStringLiteral("bt"));
    transcription()->setCursorPosition(1);
    clickSymbol(3);
    ASSERT_EQ(transcription()->text(), QStringLiteral("bæt"));
    transcription()->undo();
    EXPECT_EQ(transcription()->text(), QStringLiteral("bt"));
}

TEST_F(EditFormTest, FullTranscriptionTakesNoSymbolAndLosesNothing)
{
    // The field is already full at the column width, so a click neither inserts a symbol nor
    // pushes out a character.
    const QString full(Schema::TranscriptionWidth, QLatin1Char('a'));
    form->LoadData(TEditForm::NewMode);
    form->show();
    transcription()->setText(full);
    transcription()->setCursorPosition(4);
    clickSymbol(0);
    EXPECT_EQ(transcription()->text(), full);
}

TEST_F(EditFormTest, KeyboardMovesTheCurrentSymbolAndSpaceInsertsIt)
{
    form->LoadData(TEditForm::NewMode);
    form->show();
    // End goes to the last column (11) and Left to column 10, which holds "ð". Moving alone
    // inserts nothing; Space inserts the current symbol.
    QTest::keyClick(grid(), Qt::Key_End);
    QTest::keyClick(grid(), Qt::Key_Left);
    EXPECT_EQ(grid()->col(), 10);
    EXPECT_TRUE(transcription()->text().isEmpty());
    QTest::keyClick(grid(), Qt::Key_Space);
    EXPECT_EQ(transcription()->text(), QStringLiteral("ð"));
}

TEST_F(EditFormTest, CurrentSymbolIsDrawnWhiteOnGrey)
{
    form->LoadData(TEditForm::NewMode);
    form->show();
    clickSymbol(4);
    // The grid is rendered off screen and converted to RGB32, so every pixel compares as an opaque
    // colour.
    const QImage picture = grid()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto countIn = [&](const QRect& cell, QColor color) {
        int count = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                count += QColor(picture.pixel(x, y)) == color;
        return count;
    };
    const QRect selected = grid()->cellRect(4);
    const QRect other = grid()->cellRect(7);
    const QColor base = grid()->palette().color(QPalette::Base);
    // The cell's corner is background; the glyph stands 3 pixels in from the left.
    EXPECT_EQ(QColor(picture.pixel(selected.bottomRight())), QColor(0x80, 0x80, 0x80));
    // The glyph: pixels brighter than the grey, the brightest white.
    int bright = 0;
    int brightest = 0;
    for (int y = selected.top(); y <= selected.bottom(); ++y)
        for (int x = selected.left(); x <= selected.right(); ++x) {
            // qGray of the 0x80 grey background is 0x80, so a value above 0xA0 counts as a glyph
            // pixel lighter than the background.
            const int value = qGray(picture.pixel(x, y));
            bright += value > 0xA0;
            brightest = std::max(brightest, value);
        }
    EXPECT_GT(bright, 3);
    EXPECT_GE(brightest, 0xF0);
    // An unselected cell has its corner in the palette's base colour and holds no grey pixel at
    // all.
    EXPECT_EQ(QColor(picture.pixel(other.bottomRight())), base);
    EXPECT_EQ(countIn(other, QColor(0x80, 0x80, 0x80)), 0);
    // The two leftmost pixel columns of the selected cell are all grey, so the glyph starts
    // further in.
    for (int y = selected.top(); y <= selected.bottom(); ++y)
        for (int x = selected.left(); x < selected.left() + 2; ++x)
            EXPECT_EQ(QColor(picture.pixel(x, y)), QColor(0x80, 0x80, 0x80)) << x << "," << y;
}

TEST_F(EditFormTest, NewModeShowsEmptyFieldsEveryTime)
{
    // The second round runs after the first filled every field, so New mode must clear them again
    // each time it loads.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        form->LoadData(TEditForm::NewMode);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("New Data"));
        EXPECT_EQ(form->mode(), TEditForm::NewMode);
        EXPECT_TRUE(english()->text().isEmpty());
        EXPECT_TRUE(transcription()->text().isEmpty());
        EXPECT_TRUE(memo()->toPlainText().isEmpty());
        EXPECT_EQ(level()->value(), 0);
        // The read-only edit mirrors the spin box's value as text.
        EXPECT_EQ(levelEdit()->text(), QStringLiteral("0"));
        english()->setText(QStringLiteral("typed"));
        transcription()->setText(QStringLiteral("taɪpt"));
        memo()->setPlainText(QStringLiteral("написано"));
        level()->setValue(7);
    }
}

TEST_F(EditFormTest, EditModeShowsTheCurrentRecordAfterNew)
{
    form->LoadData(TEditForm::NewMode);
    english()->setText(QStringLiteral("typed"));
    memo()->setPlainText(QStringLiteral("написано"));
    // locateId moves the table's cursor, and Edit mode loads whichever row is current.
    ASSERT_TRUE(m_store->table().locateId(2));
    form->LoadData(TEditForm::EditMode);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Edit Data"));
    EXPECT_EQ(form->mode(), TEditForm::EditMode);
    EXPECT_EQ(english()->text(), QStringLiteral("sea"));
    EXPECT_EQ(transcription()->text(), QStringLiteral("siː"));
    EXPECT_EQ(level()->value(), 5);
    EXPECT_EQ(levelEdit()->text(), QStringLiteral("5"));
    // One line of the memo for each line of the translation, whatever broke them in the file.
    ASSERT_EQ(memo()->blockCount(), 3);
    EXPECT_EQ(memo()->document()->findBlockByNumber(0).text(), QStringLiteral("море"));
    EXPECT_EQ(memo()->document()->findBlockByNumber(1).text(), QStringLiteral("океан"));
    EXPECT_EQ(memo()->document()->findBlockByNumber(2).text(), QStringLiteral("пучина"));
}

TEST_F(EditFormTest, FormShowFocusesTheWordWithTheCaretAtItsEnd)
{
    ASSERT_TRUE(m_store->table().locateId(1));
    form->LoadData(TEditForm::EditMode);
    form->show();
    EXPECT_EQ(form->focusWidget(), english());
    EXPECT_FALSE(english()->hasSelectedText());
    // The caret sits at 5, the length of "house", with no selection.
    EXPECT_EQ(english()->cursorPosition(), 5);
}

TEST_F(EditFormTest, CentresOnTheMainWindowTruncatingTowardZero)
{
    struct Case {
        QRect frame;
        QSize dialog;
        QPoint expected;
    };
    // Each coordinate is the frame's origin plus half the size difference, with integer division
    // rounding toward zero. Third case: (300 - 472) / 2 = -86, so x = -50 - 86 = -136. Then (200 -
    // 323) / 2 is -61, not -62, so y = -40 - 61 = -101. Fourth case: (471 - 472) / 2 is 0, so the
    // dialog sits at (10,10).
    const std::vector<Case> cases{
        {{100, 80, 800, 600}, {472, 323}, {264, 218}},
        {{0, 0, 473, 324}, {472, 323}, {0, 0}},
        // A window smaller than the dialog: the odd halves go toward zero, not down.
        {{-50, -40, 300, 200}, {472, 323}, {-136, -101}},
        {{10, 10, 471, 322}, {472, 323}, {10, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(centredOn(c.frame, c.dialog), c.expected)
            << c.frame.x() << "," << c.frame.y() << " " << c.frame.width() << "x"
            << c.frame.height();

    // The shown dialog's frame, title bar included, must sit where the formula puts it for each
    // main window geometry.
    for (const QRect& mainBounds : {QRect(100, 80, 800, 600), QRect(300, 20, 500, 700)}) {
        m_main->setGeometry(mainBounds);
        form->LoadData(TEditForm::NewMode);
        form->show();
        EXPECT_EQ(form->frameGeometry().topLeft(),
                  centredOn(m_main->frameGeometry(), form->frameGeometry().size()));
        form->hide();
    }

    // A main window at the top of the screen, smaller than the dialog: centred, the dialog's
    // title bar would be above the screen; it comes down into the available area instead.
    m_main->setGeometry(0, 0, 400, 200);
    form->LoadData(TEditForm::NewMode);
    form->show();
    // The y that centring would give is negative here, so the expected top is the screen's
    // available top instead.
    const QRect available = m_main->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(form->frameGeometry().topLeft()));
    EXPECT_EQ(form->frameGeometry().top(), available.top());
    form->hide();
}

TEST_F(EditFormTest, HintsGoToTheStatusBarWithoutToolTips)
{
    form->LoadData(TEditForm::NewMode);
    form->show();
    const QLabel* panel = control<QLabel>(*form, "StatusPanel");
    const std::vector<std::pair<QWidget*, QString>> hints{
        {ok(), QStringLiteral("Confirm changes")},
        {cancel(), QStringLiteral("Cancel changes")},
        {grid(), QStringLiteral("Click here to add a special transcript char to Transcription")},
    };
    for (const auto& [widget, hint] : hints) {
        SCOPED_TRACE(hint.toStdString());
        // No real pointer is involved: the enter event is built by hand and delivered
        // synchronously, so the panel can be read right after.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(widget, &enter);
        EXPECT_EQ(panel->text(), hint);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(widget, &leave);
        EXPECT_TRUE(panel->text().isEmpty());
        // The hint lives only in the status panel; no tooltip carries it.
        EXPECT_TRUE(widget->toolTip().isEmpty());
    }

    // Closed with the pointer still over OK, the dialog gets no leave; the next opening starts
    // without the old hint all the same.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), ok()->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(ok(), &enter);
    ASSERT_FALSE(panel->text().isEmpty());
    // Hiding delivers no leave event, so clearing the panel is up to the next load and show.
    form->hide();
    form->LoadData(TEditForm::NewMode);
    form->show();
    EXPECT_TRUE(panel->text().isEmpty());
}

TEST_F(EditFormTest, LevelOnlyByTheUpDownFromZeroToNineWithoutWrapping)
{
    form->LoadData(TEditForm::NewMode);
    form->show();
    // The edit is read-only, so typing "7" into it leaves the value at 0.
    EXPECT_TRUE(levelEdit()->isReadOnly());
    EXPECT_FALSE(level()->wrapping());
    typeText(levelEdit(), QStringLiteral("7"));
    EXPECT_EQ(level()->value(), 0);
    QTest::keyClick(level(), Qt::Key_Up);
    EXPECT_EQ(level()->value(), 1);
    EXPECT_EQ(levelEdit()->text(), QStringLiteral("1"));
    // Wrapping is off, so a step of 20 stops at the maximum of 9, and a step of -20 stops at 0.
    level()->stepBy(20);
    EXPECT_EQ(level()->value(), 9);
    QTest::keyClick(level(), Qt::Key_Up);
    EXPECT_EQ(level()->value(), 9);
    level()->stepBy(-20);
    EXPECT_EQ(level()->value(), 0);
    QTest::keyClick(level(), Qt::Key_Down);
    EXPECT_EQ(level()->value(), 0);
}

TEST_F(EditFormTest, BlankWordIsRefusedAndTheDialogStaysAsItWas)
{
    for (const QString& blank :
         {QString(), QStringLiteral("   "), QStringLiteral("\t \u0001 \u00A0")}) {
        SCOPED_TRACE(blank.toStdString());
        errors.clear();
        titles.clear();
        form->LoadData(TEditForm::NewMode);
        form->show();
        english()->setText(blank);
        transcription()->setText(QStringLiteral("x"));
        memo()->setPlainText(QStringLiteral("нещо"));
        ok()->click();
        EXPECT_EQ(errors, QStringList{QStringLiteral("Enter valid word")});
        // The message box title must be the program's display title.
        EXPECT_EQ(titles, QStringList{QStringLiteral("Lumo Vocabulary 2007")})
            << "the program's title, not its file name";
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(finished.has_value());
        EXPECT_EQ(english()->text(), blank);
        EXPECT_EQ(transcription()->text(), QStringLiteral("x"));
        EXPECT_EQ(memo()->toPlainText(), QStringLiteral("нещо"));
        // Still the three fixture rows: nothing was written.
        EXPECT_EQ(stored().size(), 3u);
    }
}

TEST_F(EditFormTest, NewModeAppendsTheWordAsTypedWithTheNextId)
{
    form->LoadData(TEditForm::NewMode);
    form->show();
    // The padded word passes the blank check and, per this test, is stored with its blanks.
    english()->setText(QStringLiteral(" cat "));
    transcription()->setText(QStringLiteral("kæt"));
    memo()->setPlainText(QStringLiteral("котка\nкотарак\nмаце"));
    level()->setValue(4);
    ok()->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
    EXPECT_EQ(finished, QDialog::Accepted);
    EXPECT_FALSE(form->isVisible());
    const std::vector<QVariantList> rows = stored();
    ASSERT_EQ(rows.size(), 4u);
    // The new row takes ID 4, one past the highest, and the memo's lines are joined by CR LF in
    // the file.
    EXPECT_EQ(rows[3],
              (QVariantList{4, QStringLiteral(" cat "), QStringLiteral("котка\r\nкотарак\r\nмаце"),
                            QStringLiteral("kæt"), 4}));
    // The cursor stands on the new word.
    EXPECT_EQ(m_store->table().currentRow().ID, 4);
}

TEST_F(EditFormTest, EditModeRewritesTheCurrentRowAndKeepsItsId)
{
    ASSERT_TRUE(m_store->table().locateId(2));
    form->LoadData(TEditForm::EditMode);
    form->show();
    // In "siː" the caret goes after "s", and column 8 holds "ʃ", which gives the stored "sʃiː".
    transcription()->setCursorPosition(1);
    clickSymbol(8);
    level()->setValue(6);
    ok()->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
    EXPECT_EQ(finished, QDialog::Accepted);
    const std::vector<QVariantList> rows = stored();
    ASSERT_EQ(rows.size(), 3u);
    // The three lines come back joined by CR LF.
    EXPECT_EQ(rows[1],
              (QVariantList{2, QStringLiteral("sea"), QStringLiteral("море\r\nокеан\r\nпучина"),
                            QStringLiteral("sʃiː"), 6}));
    // The neighbouring row is untouched.
    EXPECT_EQ(rows[0], (QVariantList{1, QStringLiteral("house"), QStringLiteral("къща"),
                                     QStringLiteral("haʊs"), 2}));
}

TEST_F(EditFormTest, CancelEscapeAndCloseStoreNothing)
{
    const std::vector<QVariantList> before = stored();
    // The three ways to leave without storing, each tried in both modes.
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"Cancel", [this] { cancel()->click(); }},
        {"Escape", [this] { QTest::keyClick(english(), Qt::Key_Escape); }},
        {"close box", [this] { form->close(); }},
    };
    for (const auto& [name, closeIt] : ways)
        for (const int mode : {TEditForm::NewMode, TEditForm::EditMode}) {
            SCOPED_TRACE(testing::Message() << name << " mode " << mode);
            finished.reset();
            // Moves to row 1 before each round so Edit mode always has a current row to load.
            ASSERT_TRUE(m_store->table().locateId(1));
            form->LoadData(mode);
            form->show();
            english()->setText(QStringLiteral("changed"));
            memo()->setPlainText(QStringLiteral("променено"));
            closeIt();
            EXPECT_EQ(finished, QDialog::Rejected);
            EXPECT_FALSE(form->isVisible());
            // Whatever was typed, the file is byte for byte as before.
            EXPECT_EQ(stored(), before);
        }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(EditFormTest, ShowDataRunsTheDialogModallyOverTheMainWindow)
{
    m_main->show();
    // ShowData runs modally and returns only when the dialog closes. The checks and the click are
    // therefore queued with the form as context, so they run inside the modal loop.
    QTimer::singleShot(0, form.get(), [this] {
        EXPECT_TRUE(form->isModal());
        EXPECT_EQ(form->parentWidget(), m_main.get());
        EXPECT_EQ(form->frameGeometry().topLeft(),
                  centredOn(m_main->frameGeometry(), form->frameGeometry().size()));
        typeText(english(), QStringLiteral("moon"));
        ok()->click();
    });
    // Blocks until the queued click has accepted the dialog.
    form->ShowData(TEditForm::NewMode);
    EXPECT_EQ(finished, QDialog::Accepted);
    const std::vector<QVariantList> rows = stored();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3][1], QStringLiteral("moon"));
}

TEST_F(EditFormTest, FieldsStopAtTheColumnWidths)
{
    form->LoadData(TEditForm::NewMode);
    form->show();
    EXPECT_EQ(english()->maxLength(), Schema::EnglishWidth);
    EXPECT_EQ(transcription()->maxLength(), Schema::TranscriptionWidth);
    // Forty typed letters stop at the column width.
    typeText(english(), QString(40, QLatin1Char('w')));
    EXPECT_EQ(english()->text(), QString(Schema::EnglishWidth, QLatin1Char('w')));
    typeText(transcription(), QString(40, QLatin1Char('t')));
    EXPECT_EQ(transcription()->text().size(), Schema::TranscriptionWidth);

    // A paste longer than the column keeps its beginning.
    QString pasted;
    // 300 Cyrillic letters, taken in turn from 30 consecutive code points starting at "а".
    for (int i = 0; i < 300; ++i)
        pasted += QChar(u'а' + i % 30);
    paste(pasted);
    // bulgarianText is the translation as it would be stored, so its length is what counts against
    // the column.
    EXPECT_EQ(form->bulgarianText(), pasted.left(Schema::BulgarianWidth));
    // Full: a typed letter or line break goes no further.
    typeText(memo(), QStringLiteral("я\n"));
    EXPECT_EQ(form->bulgarianText(), pasted.left(Schema::BulgarianWidth));

    // The full entry is one the file takes.
    ok()->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
    EXPECT_EQ(finished, QDialog::Accepted);
    const std::vector<QVariantList> rows = stored();
    ASSERT_EQ(rows.size(), 4u);
    // What the dialog accepted is exactly as long as the column allows.
    EXPECT_EQ(rows[3][2].toString().size(), Schema::BulgarianWidth);
}

TEST_F(EditFormTest, LineBreaksCountAsTheTwoCharactersTheyAreStoredAs)
{
    form->LoadData(TEditForm::NewMode);
    form->show();
    english()->setText(QStringLiteral("lines"));
    // 100 lines of two letters: 200 letters and 99 breaks of two, 398 stored; only what fits
    // in 255 stays, and never half a break.
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QStringLiteral("ab");
    // Tracing the cut: each "ab" plus its CR LF takes 4 characters. Sixty-three of them take 252,
    // and one more "ab" makes 254. The next CR LF would make 256, so the text stops at 254 without
    // a trailing CR.
    paste(lines.join(QLatin1Char('\n')));
    const QString text = form->bulgarianText();
    EXPECT_LE(text.size(), Schema::BulgarianWidth);
    EXPECT_GE(text.size(), Schema::BulgarianWidth - 1);
    EXPECT_FALSE(text.endsWith(QLatin1Char('\r')));
    // What is kept is the start of the CR LF form of the paste, so no line was dropped or
    // reordered.
    EXPECT_TRUE(lines.join(QStringLiteral("\r\n")).startsWith(text));
    ok()->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
    EXPECT_EQ(stored().size(), 4u);
}

TEST_F(EditFormTest, CharacterBeyondTheBasicPlaneIsNeverCutInHalf)
{
    form->LoadData(TEditForm::NewMode);
    form->show();
    // After 254 characters one UTF-16 unit is left. The emoji needs two, so neither the paste nor
    // the typing adds half of it.
    paste(QString(Schema::BulgarianWidth - 1, QLatin1Char('x')));
    paste(QStringLiteral("😀"));
    typeText(memo(), QStringLiteral("😀"));
    const QString text = form->bulgarianText();
    EXPECT_EQ(text, QString(Schema::BulgarianWidth - 1, QLatin1Char('x')));
}

TEST_F(EditFormTest, TextTakenBackForWidthIsUndoneWithItsPaste)
{
    form->LoadData(TEditForm::NewMode);
    form->show();
    memo()->setPlainText(QStringLiteral("начало "));
    memo()->moveCursor(QTextCursor::End);
    // "начало " plus 400 letters runs well past 255, and the dialog keeps only the first 255
    // characters.
    paste(QString(400, QLatin1Char('z')));
    ASSERT_EQ(form->bulgarianText().size(), Schema::BulgarianWidth);
    memo()->undo();
    // One undo restores the text from before the paste, so the trimming belongs to the paste's
    // undo step.
    EXPECT_EQ(form->bulgarianText(), QStringLiteral("начало "));
}

TEST_F(EditFormTest, RefusedRowShowsTheReasonAndKeepsWhatWasTyped)
{
    for (const int mode : {TEditForm::NewMode, TEditForm::EditMode}) {
        SCOPED_TRACE(mode);
        errors.clear();
        finished.reset();
        const std::vector<QVariantList> before = stored();
        ASSERT_TRUE(m_store->table().locateId(3));
        form->LoadData(mode);
        form->show();
        english()->setText(QStringLiteral("pear"));
        transcription()->setText(QStringLiteral("peə"));
        memo()->setPlainText(QStringLiteral("круша\nкрушка"));
        level()->setValue(3);
        // Every write now fails, so OK must report the error and leave the dialog open with the
        // fields as typed.
        refuseWrites(true);
        ok()->click();
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(QStringLiteral("readonly"))) << errors[0].toStdString();
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(finished.has_value());
        EXPECT_EQ(english()->text(), QStringLiteral("pear"));
        EXPECT_EQ(transcription()->text(), QStringLiteral("peə"));
        EXPECT_EQ(memo()->toPlainText(), QStringLiteral("круша\nкрушка"));
        EXPECT_EQ(level()->value(), 3);
        EXPECT_EQ(stored(), before);

        // Once the file takes rows again, the same OK stores what was kept.
        refuseWrites(false);
        ok()->click();
        EXPECT_EQ(errors.size(), 1);
        EXPECT_EQ(finished, QDialog::Accepted);
        const std::vector<QVariantList> after = stored();
        // New mode appends a row whose ID equals the new row count, 4 here; Edit mode rewrites row
        // 3.
        const int id = mode == TEditForm::NewMode ? int(after.size()) : 3;
        EXPECT_EQ(after.size(), before.size() + (mode == TEditForm::NewMode ? 1 : 0));
        // IDs have no gaps here, so ID n is at index n - 1.
        EXPECT_EQ(after[size_t(id) - 1],
                  (QVariantList{id, QStringLiteral("pear"), QStringLiteral("круша\r\nкрушка"),
                                QStringLiteral("peə"), 3}));
    }
}

TEST_F(EditFormTest, StoredLevelAboveNineIsKept)
{
    // exec returns an error text, empty on success. Writing straight to the file puts 12 beyond
    // the spin box's 0 to 9 range.
    ASSERT_TRUE(
        m_file->exec(QStringLiteral("update English set LEVEL = 12 where ID = 1")).isEmpty());
    // The store refreshes to see the change made through the file.
    m_store->table().refresh();
    ASSERT_TRUE(m_store->table().locateId(1));
    form->LoadData(TEditForm::EditMode);
    // In Edit mode the spin box shows the stored 12 instead of clamping it to 9.
    EXPECT_EQ(level()->value(), 12);
    EXPECT_EQ(levelEdit()->text(), QStringLiteral("12"));
    form->show();
    ok()->click();
    // OK with nothing changed leaves the stored 12 as it was.
    EXPECT_EQ(stored()[0][4], 12);
    // A new word is back to 0..9.
    form->LoadData(TEditForm::NewMode);
    // A new word is limited to 9 again.
    level()->stepBy(20);
    EXPECT_EQ(level()->value(), 9);
}

TEST_F(EditFormTest, DuplicateWordIsReportedWhenTheWordFieldLosesTheFocusInNewMode)
{
    form->LoadData(TEditForm::NewMode);
    showActive();
    ASSERT_TRUE(english()->hasFocus());
    const qint32 currentId = m_store->table().currentRow().ID;
    int scrolls = 0;
    // Counts the table's scroll signals, to prove that the duplicate check never moves the cursor.
    QObject::connect(&m_store->table(), &EnglishTable::afterScroll, [&scrolls] { ++scrolls; });

    // "HoUse" matches the stored "house" ignoring case.
    typeText(english(), QStringLiteral("HoUse"));
    transcription()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(transcription()->hasFocus());
    // The report may come from work queued after the focus moved, so the test waits for it.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !informations.isEmpty(); }, 5000));
    EXPECT_EQ(informations, QStringList{QStringLiteral(
                                "You have word [HoUse] with the same name in the DataBase")});
    // The check neither moves the cursor nor refuses the word.
    EXPECT_EQ(m_store->table().currentRow().ID, currentId);
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(english()->text(), QStringLiteral("HoUse"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(EditFormTest, NoDuplicateReportForAPrefixAnotherWordOrEditMode)
{
    struct Case {
        const char* name;
        int mode;
        QString word;
    };
    // None of these may report: a prefix, a longer word, a new word, a blank, and Edit mode with a
    // word that does exist.
    const std::vector<Case> cases{
        {"prefix", TEditForm::NewMode, QStringLiteral("hous")},
        {"longer", TEditForm::NewMode, QStringLiteral("houses")},
        {"new word", TEditForm::NewMode, QStringLiteral("zebra")},
        {"blank", TEditForm::NewMode, QStringLiteral("  ")},
        {"edit mode", TEditForm::EditMode, QStringLiteral("sea")},
    };
    // Activated once, so each case's focus changes carry their real reasons.
    showActive();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_store->table().locateId(1));
        form->LoadData(c.mode);
        english()->setFocus(Qt::TabFocusReason);
        english()->setText(c.word);
        transcription()->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(transcription()->hasFocus());
        // Lets any queued check run before concluding that nothing was said.
        ASSERT_TRUE(settle());
        EXPECT_TRUE(informations.isEmpty());
    }
}

TEST_F(EditFormTest, DuplicateCheckWaitsForTheFocusToLeaveTheField)
{
    form->LoadData(TEditForm::NewMode);
    showActive();
    // Typing alone, with the focus never leaving the field, reports nothing.
    typeText(english(), QStringLiteral("sea"));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(informations.isEmpty());
    // Leaving for another window is no leaving of the field.
    QWidget other;
    other.show();
    // The dialog loses the focus with the window's activation reason; that must not count as
    // leaving the word field.
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&other] { return other.isActiveWindow(); }, 5000));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(informations.isEmpty());
}

TEST_F(EditFormTest, OkFromTheWordFieldReportsTheDuplicateOnceAndStillStores)
{
    form->LoadData(TEditForm::NewMode);
    showActive();
    typeText(english(), QStringLiteral("apple"));
    // The click takes the focus to OK and stores at once, before the dialog sees another event.
    ok()->setFocus(Qt::MouseFocusReason);
    ok()->click();
    // Exactly one report, already there before the event loop runs.
    EXPECT_EQ(informations.size(), 1);
    EXPECT_EQ(finished, QDialog::Accepted);
    ASSERT_TRUE(settle());
    // The queued checks run after the dialog closed and add no second report.
    EXPECT_EQ(informations.size(), 1);
    // The duplicate is still stored: the report only informs.
    EXPECT_EQ(stored().size(), 4u);
}

TEST_F(EditFormTest, CancelFromTheWordFieldReportsNothing)
{
    form->LoadData(TEditForm::NewMode);
    showActive();
    typeText(english(), QStringLiteral("apple"));
    cancel()->setFocus(Qt::MouseFocusReason);
    // Leaving the field for Cancel says nothing, even once queued work has run.
    cancel()->click();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(informations.isEmpty());
    EXPECT_EQ(finished, QDialog::Rejected);
}

TEST_F(EditFormTest, TypingOverASelectionOfAFullMemoReplacesIt)
{
    form->LoadData(TEditForm::NewMode);
    form->show();
    paste(QString(Schema::BulgarianWidth, QLatin1Char('a')));
    ASSERT_EQ(form->bulgarianText().size(), Schema::BulgarianWidth);
    QTextCursor cursor = memo()->textCursor();
    cursor.setPosition(10);
    cursor.setPosition(13, QTextCursor::KeepAnchor);
    memo()->setTextCursor(cursor);
    typeText(memo(), QStringLiteral("я"));
    // The three selected letters are replaced by one "я": 255 - 3 + 1 = 253.
    EXPECT_EQ(form->bulgarianText().size(), Schema::BulgarianWidth - 2);
    // The two characters left take one line break, not two.
    typeText(memo(), QStringLiteral("\n\n"));
    // The two free units take one CR LF, and the second Return is refused. That gives 10 + 1 + 2 +
    // 242 = 255 characters.
    EXPECT_EQ(form->bulgarianText(), QString(10, QLatin1Char('a')) + QStringLiteral("я\r\n") +
                                         QString(Schema::BulgarianWidth - 13, QLatin1Char('a')));
}

TEST_F(EditFormTest, TranslationTheLineBreaksTakePastTheWidthIsShownWholeAndItsRefusalExplained)
{
    // 251 letters in five lines broken by LF alone fit the column in the file; with the CR LF
    // the dialog stores they are 4 characters too long.
    QStringList lines;
    for (int i = 0; i < 5; ++i)
        lines << QString(i == 4 ? 51 : 50, QChar(u'б' + i));
    const QString inFile = lines.join(QLatin1Char('\n'));
    ASSERT_EQ(inFile.size(), 255);
    // Written straight to the file, bypassing the dialog's width limit.
    ASSERT_TRUE(m_file->exec(QStringLiteral("update English set BULG = ? where ID = 2"), {inFile})
                    .isEmpty());
    m_store->table().refresh();
    ASSERT_TRUE(m_store->table().locateId(2));
    form->LoadData(TEditForm::EditMode);
    form->show();
    // Loaded with CR LF the text is 259 characters, shown whole instead of cut on load.
    EXPECT_EQ(form->bulgarianText(), lines.join(QStringLiteral("\r\n")));
    // Nothing more goes in.
    memo()->moveCursor(QTextCursor::End);
    typeText(memo(), QStringLiteral("ю"));
    EXPECT_EQ(form->bulgarianText(), lines.join(QStringLiteral("\r\n")));
    // A change elsewhere, so that OK writes the translation back.
    level()->stepBy(1);
    // The written-back text is four characters over the column, so the file refuses it with a
    // constraint error and the dialog stays open.
    ok()->click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("constraint"), Qt::CaseInsensitive))
        << errors[0].toStdString();
    EXPECT_TRUE(form->isVisible());
    // The file still holds the LF-only text.
    EXPECT_EQ(stored()[1][2], inFile);
    // Four characters less, and it is stored.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(memo(), Qt::Key_Backspace);
    ok()->click();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(finished, QDialog::Accepted);
    EXPECT_EQ(stored()[1][2].toString().size(), Schema::BulgarianWidth);
}

// What the fields cannot show as stored (a NUL inside a translation, a level beyond the spin
// box, lines broken by LF alone or padded with blanks) is not written back by an OK that
// changed nothing: the file's change counter stays as it was.
TEST_F(EditFormTest, RedactConfirmedWithoutAChangeWritesNothing)
{
    struct Case {
        const char* name;
        QString translation;
        int level;
    };
    // Each case stores something the dialog's fields cannot show exactly as stored.
    const std::vector<Case> cases{
        {"NUL inside the translation", QStringLiteral("дума") + QChar(0) + QStringLiteral("скрита"),
         1},
        {"level beyond the spin box", QStringLiteral("дума"), 65535},
        {"lines broken by LF and padded", QStringLiteral("  едно \nдве"), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        finished.reset();
        // The values are bound, so the NUL inside the translation reaches the file.
        ASSERT_TRUE(
            m_file
                ->exec(QStringLiteral("update English set BULG = ?, LEVEL = ? where ID = 2"),
                       {c.translation, c.level})
                .isEmpty());
        m_store->table().refresh();
        ASSERT_TRUE(m_store->table().locateId(2));
        const auto row = [this] {
            // Hex of the text columns compares them byte for byte, NUL and blanks included.
            return m_file->select(
                QStringLiteral("select hex(ENAME), hex(BULG), hex(TRANS), LEVEL from English "
                               "where ID = 2"));
        };
        const auto before = row();
        // SQLite changes data_version on this connection whenever another connection commits, so
        // an unchanged value shows that the editor committed nothing.
        const auto version = m_file->select(QStringLiteral("PRAGMA data_version"));
        form->LoadData(TEditForm::EditMode);
        form->show();
        ok()->click();
        EXPECT_EQ(finished, QDialog::Accepted);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
        EXPECT_EQ(row(), before);
        EXPECT_EQ(m_file->select(QStringLiteral("PRAGMA data_version")), version)
            << "the editor committed a change";
    }
}

// Another program changed, renumbered or deleted the word while the dialog was open. The first
// OK stores nothing and says so in a sentence naming the word; what was typed stays, and the
// second OK stores it over the word as the file now holds it, or adds it when the word is gone.
TEST_F(EditFormTest, RedactOfAWordAnotherProgramChangedKeepsTheTypingForTheWordAsItIsNow)
{
    struct Case {
        const char* name;
        QString otherProgram;
        QString said;
        std::vector<QVariantList> afterSecondOk;
    };
    // afterSecondOk shows where the typing lands. "changed" rewrites row 3 with the dialog's
    // fields. "renumbered" rewrites the word now at ID 2. "deleted" appends the word again as ID
    // 3.
    const std::vector<Case> cases{
        {"changed",
         QStringLiteral("update English set BULG = 'другаде' where ID = 3"),
         QStringLiteral("changed the word"),
         {{1, "house", "къща", "haʊs", 2},
          {2, "sea", "море\r\nокеан\rпучина", "siː", 5},
          {3, "pear", "ябълка", "ˈæpl", 1}}},
        {"renumbered by a delete before it",
         QStringLiteral("delete from English where ID = 1; "
                        "update English set ID = ID - 1 where ID > 1"),
         QStringLiteral("changed the word"),
         {{1, "sea", "море\r\nокеан\rпучина", "siː", 5}, {2, "pear", "ябълка", "ˈæpl", 1}}},
        {"deleted",
         QStringLiteral("delete from English where ID = 3"),
         QStringLiteral("deleted the word"),
         {{1, "house", "къща", "haʊs", 2},
          {2, "sea", "море\r\nокеан\rпучина", "siː", 5},
          {3, "pear", "ябълка", "ˈæpl", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the sample rows, because the previous case changed them.
        m_file->exec(QStringLiteral("delete from English"));
        m_file->insert(sampleRows);
        m_store->table().refresh();
        errors.clear();
        finished.reset();
        ASSERT_TRUE(m_store->table().locateId(3));
        form->LoadData(TEditForm::EditMode);
        form->show();
        english()->setText(QStringLiteral("pear"));
        // Split on "; " so that each statement reaches exec on its own.
        for (const QString& statement : c.otherProgram.split(QStringLiteral("; ")))
            ASSERT_TRUE(m_file->exec(statement).isEmpty());
        const std::vector<QVariantList> before = stored();

        ok()->click();
        ASSERT_EQ(errors.size(), 1);
        // The message names the word as it was loaded ("apple"), not as typed ("pear").
        EXPECT_TRUE(errors.back().startsWith(
            QStringLiteral("Your changes to \"apple\" were not stored, because another program ")))
            << errors.back().toStdString();
        EXPECT_TRUE(errors.back().contains(c.said)) << errors.back().toStdString();
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(finished.has_value());
        EXPECT_EQ(english()->text(), QStringLiteral("pear")) << "the typing stays";
        EXPECT_EQ(stored(), before) << "nothing was stored";

        ok()->click();
        EXPECT_EQ(errors.size(), 1) << errors.back().toStdString();
        EXPECT_EQ(finished, QDialog::Accepted);
        EXPECT_EQ(stored(), c.afterSecondOk);
        // Hidden so that the next case opens the dialog afresh.
        form->hide();
    }
}

// Another program, the sqlite3 shell, holds the dictionary in an exclusive transaction: OK waits
// for it, telling whoever waits meanwhile, then says in one sentence what keeps the word out and
// that nothing was stored, and the dialog keeps what was typed.
TEST_F(EditFormTest, AWordWaitsForALockedDictionaryThenSaysWhyNothingWasStored)
{
    QStringList waits;
    int waitsOver = 0;
    // The notice returns a handle whose deleter counts the end of the wait. A shared_ptr built
    // from nullptr with a deleter still calls it when the last copy goes.
    m_store->setLockWaitNotice([&](const QString& text) {
        waits.append(text);
        return std::shared_ptr<void>(nullptr, [&](void*) { ++waitsOver; });
    });
    form->LoadData(TEditForm::NewMode);
    form->show();
    english()->setText(QStringLiteral("zed"));
    const std::vector<QVariantList> before = stored();

    QProcess other;
    // The sqlite3 shell takes an exclusive lock on the same file, then prints a marker once it
    // holds the lock.
    other.start(QStringLiteral("sqlite3"), {m_file->path()});
    other.write("BEGIN EXCLUSIVE;\n.print locked\n");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Polls the shell's output every 50 ms; peek leaves the output unread.
            other.waitForReadyRead(50);
            return other.peek(100).contains("locked");
        },
        5000));
    // The click blocks while the store waits out the lock, which by the expected message lasts
    // more than 5 seconds.
    ok()->click();
    // At end of input the shell exits, and its open transaction ends with it, releasing the lock.
    other.closeWriteChannel();
    other.waitForFinished(5000);

    EXPECT_EQ(waits, QStringList{QStringLiteral("Waiting for another program to release the "
                                                "dictionary...")});
    // The handle is released once the wait ends, so the wait is over by the time the message is
    // shown.
    EXPECT_EQ(waitsOver, 1) << "the wait is over when the message comes";
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0],
              QStringLiteral("Another program kept the dictionary %1 locked for more than 5 "
                             "seconds, so nothing was stored. Try again once that program has "
                             "finished with the dictionary.")
                  .arg(QFileInfo(m_file->path()).absoluteFilePath()));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(english()->text(), QStringLiteral("zed"));
    EXPECT_EQ(stored(), before);

    // Once the other program is done, the same OK stores the word without a wait.
    ok()->click();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(waits.size(), 1);
    EXPECT_EQ(finished, QDialog::Accepted);
    EXPECT_EQ(stored().size(), before.size() + 1);
}

// The same tests' fixture with no rows in the file, for modes that find no current row.
class EditFormEmptyTableTest : public EditFormTest
{
protected:
    std::vector<FixtureRow> rows() const override { return {}; }
};

TEST_F(EditFormEmptyTableTest, EditModeOnAnEmptyTableOpensEmptyAndStoresNothing)
{
    // Edit mode with no row opens empty, and its OK fails with one error and stores nothing.
    form->LoadData(TEditForm::EditMode);
    form->show();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Edit Data"));
    EXPECT_TRUE(english()->text().isEmpty());
    EXPECT_TRUE(memo()->toPlainText().isEmpty());
    EXPECT_EQ(level()->value(), 0);
    english()->setText(QStringLiteral("ghost"));
    ok()->click();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(stored().empty());
}

TEST_F(EditFormEmptyTableTest, NewModeOnAnEmptyTableStoresTheFirstWordAsOne)
{
    form->LoadData(TEditForm::NewMode);
    form->show();
    english()->setText(QStringLiteral("first"));
    ok()->click();
    const std::vector<QVariantList> rows = stored();
    ASSERT_EQ(rows.size(), 1u);
    // The first word in an empty table gets ID 1.
    EXPECT_EQ(rows[0][0], 1);
    EXPECT_EQ(rows[0][1], QStringLiteral("first"));
}

// The transcription that comes by itself: the engine's, cut at the column's width as typed text
// is. The engine's own output is the reference, so that these tests check the dialog's rules.
class EditFormTranscriptionTest : public EditFormTest
{
protected:
    void SetUp() override
    {
        EditFormTest::SetUp();
        // The form is given a function from the word to the engine's transcription.
        form->setTranscriber([this](const QString& word) { return engine.transcription(word); });
    }

    QString expectedFor(const QString& word)
    {
        // What the field should hold: the engine's output cut to the column width, as typed text
        // would be.
        return ColumnFit::cutToWidth(engine.transcription(word), Schema::TranscriptionWidth);
    }

    QAction* transcribeAction() { return control<QAction>(*form, "TranscribeAction"); }

    SpeechEngine engine;
};

TEST_F(EditFormTranscriptionTest, LeavingTheWordFillsAnEmptyTranscriptionOnly)
{
    struct Case {
        const char* name;
        int mode;
        QString english;
        // Typed over the transcription field before the word is left; none: as it opened.
        std::optional<QString> typed;
        // Empty: the engine's transcription of the word.
        std::optional<QString> expected;
    };
    const QString floccinaucinihilipilifications = u"floccinaucinihilipilifications"_qs;
    // expected nullopt means the engine's transcription of the word, and an empty QString means
    // nothing is filled in. "stored one cleared" empties the loaded "haʊs", so leaving the word
    // fills in the engine's "house".
    const std::vector<Case> cases{
        {"new word", TEditForm::NewMode, u"thought"_qs, std::nullopt, std::nullopt},
        {"phrase", TEditForm::NewMode, u"a cup of tea"_qs, std::nullopt, std::nullopt},
        {"apostrophe", TEditForm::NewMode, u"don't"_qs, std::nullopt, std::nullopt},
        {"30 characters, cut", TEditForm::NewMode, floccinaucinihilipilifications, std::nullopt,
         std::nullopt},
        {"typed one is kept", TEditForm::NewMode, u"thought"_qs, u"θɔːt!"_qs, u"θɔːt!"_qs},
        {"not Latin", TEditForm::NewMode, u"къща"_qs, std::nullopt, QString()},
        {"blank", TEditForm::NewMode, u"   "_qs, std::nullopt, QString()},
        {"stored one is kept", TEditForm::EditMode, u"thought"_qs, std::nullopt, u"haʊs"_qs},
        {"stored one cleared", TEditForm::EditMode, u"house"_qs, QString(), std::nullopt},
    };
    showActive();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_store->table().locateId(1));
        form->LoadData(c.mode);
        english()->setFocus(Qt::TabFocusReason);
        english()->setText(c.english);
        // Typing into the transcription takes the focus there, so the focus goes back to the word
        // to leave it again with that text in place.
        if (c.typed) {
            transcription()->setText(*c.typed);
            english()->setFocus(Qt::TabFocusReason);
        }
        transcription()->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(transcription()->hasFocus());
        // The filling happens as the focus leaves the word, so it shows as soon as the
        // transcription field has the focus.
        EXPECT_EQ(transcription()->text(), c.expected.value_or(expectedFor(c.english)));
        // The field stays the user's to edit.
        typeText(transcription(), u"x"_qs);
        // Either the "x" was appended, or the field was already full at the width, as in the long
        // word's case.
        EXPECT_TRUE(transcription()->text().endsWith(u'x') ||
                    transcription()->text().size() == Schema::TranscriptionWidth);
    }
    // The engine's output for the long word must reach the width, or that case would never
    // exercise the cut.
    EXPECT_EQ(expectedFor(floccinaucinihilipilifications).size(), Schema::TranscriptionWidth)
        << "the long word's case does not reach the cut";
    ASSERT_TRUE(settle());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(EditFormTranscriptionTest, OkFromTheWordFieldStoresTheFilledTranscription)
{
    form->LoadData(TEditForm::NewMode);
    showActive();
    typeText(english(), u"through"_qs);
    ASSERT_TRUE(english()->hasFocus());
    // Enter: the default button, with the focus still in the word.
    QTest::keyClick(english(), Qt::Key_Return);
    EXPECT_EQ(finished, QDialog::Accepted);
    const std::vector<QVariantList> rows = stored();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3][1], u"through"_qs);
    EXPECT_EQ(rows[3][3].toString(), expectedFor(u"through"_qs));
    EXPECT_FALSE(rows[3][3].toString().isEmpty());
}

TEST_F(EditFormTranscriptionTest, TranscribeRefillsOnRequestAndUndoBringsBackWhatWasTyped)
{
    // The action belongs to the transcription field itself.
    EXPECT_TRUE(transcription()->actions().contains(transcribeAction()))
        << "the button at the field's end";
    EXPECT_EQ(transcribeAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));

    ASSERT_TRUE(m_store->table().locateId(2));
    form->LoadData(TEditForm::EditMode);
    showActive();
    ASSERT_EQ(transcription()->text(), u"siː"_qs);
    transcription()->setFocus(Qt::TabFocusReason);
    transcription()->selectAll();
    typeText(transcription(), u"sea?"_qs);
    // The trigger refills from the word "sea" even though the field holds typed text.
    transcribeAction()->trigger();
    EXPECT_EQ(transcription()->text(), expectedFor(u"sea"_qs));
    transcription()->undo();
    // One undo brings back "sea?", so the refill is a single undo step.
    EXPECT_EQ(transcription()->text(), u"sea?"_qs);

    // A word the engine has nothing for leaves the field alone.
    english()->setText(u"море"_qs);
    transcribeAction()->trigger();
    EXPECT_EQ(transcription()->text(), u"sea?"_qs);
}
