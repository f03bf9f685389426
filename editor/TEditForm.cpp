#include "editor/TEditForm.h"

#include "editor/TAppRegInfo.h"
#include "store/EnglishTable.h"
#include "store/Schema.h"
#include "store/ScreenSaverDataModule.h"
#include "store/StoreError.h"
#include "store/WordOrder.h"
#include "support/DialogControls.h"
#include "support/TLumoWideStrings.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <utility>
#include <vector>

namespace
{

const QString UnicodeFace = QStringLiteral("Lucida Sans Unicode");
constexpr int UnicodePixelSize = 13;

// The program's title, as on the main window's boxes.
QString boxTitle()
{
    return QString::fromLatin1(TAppRegInfo::ApplicationTitle);
}

QFont unicodeFont()
{
    QFont font(UnicodeFace);
    font.setPixelSize(UnicodePixelSize);
    return font;
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

} // namespace

TEditForm::TEditForm(TScreenSaverDataModule& store, QWidget* mainWindow, AdminFormDialogs dialogs)
    : QDialog(mainWindow), m_store(store), m_dialogs(std::move(dialogs)), m_mainWindow(mainWindow)
{
    // The pictures live in the editor's library, whose resource initialiser the linker would
    // otherwise leave out.
    Q_INIT_RESOURCE(editform);
    ui.setupUi(this);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    m_designSize = size();
    m_bulgarianDesign = ui.BulgarianGroupBox->geometry();
    m_okDesign = ui.OKBitBtn->pos();
    m_cancelDesign = ui.CancelBitBtn->pos();

    // The widths of the table's columns: what is typed always fits.
    ui.EnglishEdit->setMaxLength(Schema::EnglishWidth);
    ui.TranscriptionEdit->setMaxLength(Schema::TranscriptionWidth);
    ui.BulgarianMemo->setMaxStoredLength(Schema::BulgarianWidth);

    ui.TranscriptionEdit->setFont(unicodeFont());
    // Maroon, $000080 as the settings write colours.
    setTextColor(ui.TranscriptionEdit, QColor(0x80, 0, 0));
    ui.BulgarianMemo->setFont(unicodeFont());
    setTextColor(ui.BulgarianMemo, Qt::black);
    ui.TranscriptStringGrid->setFont(unicodeFont());
    ui.TranscriptStringGrid->drawCell = [this](QPainter& painter, int col, int row,
                                               const QRect& rect, bool selected) {
        TranscriptStringGridDrawCell(painter, col, row, rect, selected);
    };

    // The level is set with the arrows only; the edit shows it.
    if (auto* levelEdit = ui.LevelUpDown->findChild<QLineEdit*>()) {
        levelEdit->setReadOnly(true);
        levelEdit->setObjectName(QStringLiteral("LevelEdit"));
    }

    StatusPanel = new QLabel(ui.StatusBar);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    StatusPanel->setFixedWidth(200);
    ui.StatusBar->addWidget(StatusPanel);

    // Inside the field's end, so that the described layout keeps its places.
    TranscribeAction =
        new QAction(style()->standardIcon(QStyle::SP_BrowserReload), tr("Transcribe"), this);
    TranscribeAction->setObjectName(QStringLiteral("TranscribeAction"));
    TranscribeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    TranscribeAction->setShortcutContext(Qt::WindowShortcut);
    TranscribeAction->setStatusTip(tr("Fill the transcription from the English word (Ctrl+T)"));
    ui.TranscriptionEdit->addAction(TranscribeAction, QLineEdit::TrailingPosition);
    addAction(TranscribeAction);
    connect(TranscribeAction, &QAction::triggered, this, [this] { fillTranscription(true); });

    connect(ui.OKBitBtn, &QPushButton::clicked, this, &TEditForm::OKBitBtnClick);
    connect(ui.CancelBitBtn, &QPushButton::clicked, this, &TEditForm::reject);
    connect(ui.TranscriptStringGrid, &TTranscriptGrid::clicked, this,
            &TEditForm::TranscriptStringGridClick);
    ui.EnglishEdit->installEventFilter(this);
}

TEditForm::~TEditForm() = default;

void TEditForm::ShowData(int mode)
{
    LoadData(mode);
    exec();
}

void TEditForm::LoadData(int mode)
{
    FMode = mode == EditMode ? EditMode : NewMode;
    m_checkPending = false;
    if (FMode == NewMode) {
        setWindowTitle(tr("New Data"));
        ui.EnglishEdit->clear();
        ui.TranscriptionEdit->clear();
        ui.BulgarianMemo->clear();
        setLevel(0);
        return;
    }
    TEnBgRecord record;
    m_store.ReadCurrent(record);
    setWindowTitle(tr("Edit Data"));
    ui.EnglishEdit->setText(record.English);
    TLumoWideStrings lines;
    lines.SetText(record.Bulgarian);
    QStringList memo;
    for (int i = 0; i < lines.Count(); ++i)
        memo.append(lines.Get(i));
    ui.BulgarianMemo->setPlainText(memo.join(QLatin1Char('\n')));
    ui.TranscriptionEdit->setText(record.Transcription);
    setLevel(record.Level);
    m_shownRow = m_store.table().currentRow();
    m_shownRecord = this->record();
}

void TEditForm::setLevel(int level)
{
    // A level outside 0..9 (the file allows more) widens the range for this entry rather than
    // being cut to 9 behind the user's back when OK stores it.
    ui.LevelUpDown->setRange(std::min(LevelMin, level), std::max(LevelMax, level));
    ui.LevelUpDown->setValue(level);
}

TEnBgRecord TEditForm::record() const
{
    TEnBgRecord record;
    record.English = ui.EnglishEdit->text();
    record.Bulgarian = bulgarianText();
    record.Transcription = ui.TranscriptionEdit->text();
    record.Level = ui.LevelUpDown->value();
    return record;
}

QString TEditForm::bulgarianText() const
{
    return ui.BulgarianMemo->storedText();
}

QString TEditForm::trimmedWord(const QString& text)
{
    const auto blank = [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

void TEditForm::FormShow()
{
    ui.EnglishEdit->setFocus();
    placeEnglishCaret();
    // Each opening starts without the last one's hint.
    StatusPanel->clear();
    if (m_mainWindow)
        placeCentredOn(*this, *m_mainWindow);
}

void TEditForm::OKBitBtnClick()
{
    // Enter in the English field leaves it as much as a click on OK does.
    if (ui.EnglishEdit->hasFocus())
        englishFieldLeft();
    runPendingEnglishCheck();
    if (trimmedWord(ui.EnglishEdit->text()).isEmpty()) {
        m_dialogs.showError(this, boxTitle(), tr("Enter valid word"));
        return;
    }
    const TEnBgRecord entry = record();
    // The fields cannot show every stored value (a level beyond the spin box, a translation with
    // a NUL): writing back what they show would change a word the user did not touch.
    if (FMode == EditMode && entry == m_shownRecord) {
        accept();
        return;
    }
    // Another program's change may already have made the cursor show the file afresh.
    if (changedElsewhere())
        return;
    try {
        if (FMode == NewMode)
            m_store.AppendRecord(entry);
        else
            m_store.UpdateCurrent(entry);
    } catch (const std::exception& error) {
        // After a failed change the cursor shows the file afresh: a word that is no longer as
        // the dialog showed it was changed by another program, whatever the engine's words.
        if (changedElsewhere())
            return;
        // Everything typed stays, so that the user can try again or cancel. A lock that was
        // waited for in vain, and a server that cannot be reached, say themselves that nothing
        // was stored.
        const auto* storeError = dynamic_cast<const StoreError*>(&error);
        const QString what = m_store.FailureMessage(error);
        m_dialogs.showError(this, boxTitle(),
                            storeError && (storeError->onALock() || storeError->serverAway())
                                ? what
                                : tr("The word was not stored: %1").arg(what));
        return;
    }
    accept();
}

bool TEditForm::changedElsewhere()
{
    if (FMode != EditMode || m_store.table().currentRow() == m_shownRow)
        return false;
    // The typing stays and the dialog now stands on the word as the file holds it, so that the
    // next OK stores the typing over it; a word that is gone is added anew.
    const QString word = m_shownRow.ENAME;
    const bool stillThere = takeTheWordAsItIsNow();
    if (stillThere)
        m_dialogs.showError(
            this, boxTitle(),
            tr("Your changes to \"%1\" were not stored, because another program "
               "changed the word while this dialog was open. What you typed is still "
               "here: OK stores it over the word as it is now, Cancel keeps the other "
               "program's version.")
                .arg(word));
    else
        m_dialogs.showError(
            this, boxTitle(),
            tr("Your changes to \"%1\" were not stored, because another program "
               "deleted the word while this dialog was open. What you typed is still "
               "here: OK adds it as a new word, Cancel drops it.")
                .arg(word));
    return true;
}

bool TEditForm::takeTheWordAsItIsNow()
{
    EnglishTable& table = m_store.table();
    const auto isTheWord = [this](const EnglishRow& row) {
        return !row.enameNull && sameInWordOrder(row.ENAME, m_shownRow.ENAME);
    };
    try {
        // Under its ID, unless the other program's deletes renumbered it; then by its English.
        bool found = table.locateId(m_shownRow.ID) && isTheWord(table.currentRow());
        if (!found) {
            EnglishRow probe;
            probe.ID = INT_MIN;
            probe.ENAME = m_shownRow.ENAME;
            const std::vector<EnglishRow> rows = table.rowsAfter(probe, 1);
            found = !rows.empty() && isTheWord(rows.front()) && table.locateId(rows.front().ID);
        }
        if (found) {
            m_shownRow = table.currentRow();
            return true;
        }
    } catch (const StoreError&) {
        // A file that cannot be read now cannot be written either: the next OK says why.
    }
    FMode = NewMode;
    setWindowTitle(tr("New Data"));
    return false;
}

void TEditForm::TranscriptStringGridClick()
{
    QLineEdit* edit = ui.TranscriptionEdit;
    const int p = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    edit->setFocus();
    // A full field takes nothing more; cutting its last character to make room would lose what
    // the user typed.
    if (edit->text().size() >= edit->maxLength()) {
        QApplication::beep();
        return;
    }
    // The selection is not replaced: the symbol goes in before it, through the edit's own
    // insertion so that Undo takes it back.
    edit->deselect();
    edit->setCursorPosition(p);
    edit->insert(QString(QChar(TranscriptChar[size_t(ui.TranscriptStringGrid->col())])));
}

void TEditForm::TranscriptStringGridDrawCell(QPainter& painter, int col, int, const QRect& rect,
                                             bool selected)
{
    QFont font = ui.TranscriptStringGrid->font();
    font.setFamily(UnicodeFace);
    painter.setFont(font);
    const QPalette& palette = ui.TranscriptStringGrid->palette();
    painter.fillRect(rect, selected ? QColor(0x80, 0x80, 0x80) : palette.color(QPalette::Base));
    painter.setPen(selected ? QColor(Qt::white) : palette.color(QPalette::ButtonText));
    painter.drawText(QPoint(rect.left() + 3, rect.top() + QFontMetrics(font).ascent()),
                     QString(QChar(TranscriptChar[size_t(col)])));
}

void TEditForm::EnglishEditExit()
{
    if (FMode != NewMode)
        return;
    const QString word = ui.EnglishEdit->text();
    if (trimmedWord(word).isEmpty())
        return;
    bool found = false;
    try {
        // A read beside the cursor: the current row, the grid and the caption stay as they are,
        // so there is no position to remember and nothing to bring back.
        EnglishRow probe;
        probe.ID = INT_MIN;
        probe.ENAME = word;
        const std::vector<EnglishRow> rows = m_store.table().rowsAfter(probe, 1);
        found =
            !rows.empty() && !rows.front().enameNull && sameInWordOrder(rows.front().ENAME, word);
    } catch (const StoreError&) {
        // Only a hint: the word is never refused here, and a store that cannot be read will
        // say so when OK tries to write.
        return;
    }
    if (found)
        m_dialogs.showInformation(
            this, boxTitle(),
            tr("You have word [%1] with the same name in the DataBase").arg(word));
}

void TEditForm::fillTranscription(bool replace)
{
    QLineEdit* edit = ui.TranscriptionEdit;
    if (!m_transcriber || (!replace && !edit->text().isEmpty()))
        return;
    const QString transcription = m_transcriber(ui.EnglishEdit->text());
    if (transcription.isEmpty() || transcription == edit->text())
        return;
    // Through the edit's own insertion, as typing goes: the field's width cuts it and Undo
    // brings back what was there.
    edit->selectAll();
    edit->insert(transcription);
    edit->setCursorPosition(0);
}

void TEditForm::showStatus(const QString& text)
{
    StatusPanel->setText(text);
}

void TEditForm::englishFieldLeft()
{
    fillTranscription(false);
}

void TEditForm::runPendingEnglishCheck()
{
    if (std::exchange(m_checkPending, false))
        EnglishEditExit();
}

bool TEditForm::event(QEvent* event)
{
    // The long part of each control's hint goes to the status bar; there are no tool tips.
    if (event->type() == QEvent::StatusTip) {
        StatusPanel->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

bool TEditForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui.EnglishEdit && event->type() == QEvent::FocusOut) {
        // Leaving the field for another control of the dialog, not for another window or a
        // menu. The check waits until the focus has moved: a box opened in the middle of the
        // move would leave a pressed button stuck down. If the move was a click on OK, OK runs
        // the check itself before it stores.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool leftForTheDialog =
            reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        if (leftForTheDialog)
            englishFieldLeft();
        if (FMode == NewMode && leftForTheDialog) {
            m_checkPending = true;
            QTimer::singleShot(0, this, [this] {
                if (isVisible())
                    runPendingEnglishCheck();
                else
                    m_checkPending = false;
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TEditForm::placeEnglishCaret()
{
    ui.EnglishEdit->deselect();
    ui.EnglishEdit->end(false);
}

void TEditForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TEditForm::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    // A dialog that comes up hands its focus widget a focus as if by the Tab key, and a line
    // edit that gets the focus that way selects all of its text.
    if (visible)
        placeEnglishCaret();
}

void TEditForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The translation takes whatever room the dialog gains; the buttons keep to the bottom
    // right corner and the status bar to the bottom.
    const int dw = width() - m_designSize.width();
    const int dh = height() - m_designSize.height();
    ui.BulgarianGroupBox->setGeometry(m_bulgarianDesign.adjusted(0, 0, dw, dh));
    ui.OKBitBtn->move(m_okDesign + QPoint(dw, dh));
    ui.CancelBitBtn->move(m_cancelDesign + QPoint(dw, dh));
    const int statusHeight = ui.StatusBar->height();
    ui.StatusBar->setGeometry(0, height() - statusHeight, width(), statusHeight);
}
