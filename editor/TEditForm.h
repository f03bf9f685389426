#pragma once

#include "editor/AdminFormDialogs.h"
#include "editor/TTranscriptGrid.h"
#include "store/EnglishTable.h"
#include "store/TEnBgRecord.h"
#include "ui_EditForm.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>

class QLabel;
class QPainter;
class TScreenSaverDataModule;

// The word entry dialog: one vocabulary entry typed in (New) or changed (Edit), with a row of
// phonetic symbols that are not on the keyboard. OK stores the entry through the store; Cancel,
// Escape and the close box store nothing.
//
// The main window creates it once and opens it with ShowData as often as it likes; the dialog
// keeps the size the user gave it for the rest of the run and centres itself on the main window
// each time it comes up.
//
// The fields stop at the widths of the table's columns, so that what is typed always fits. When
// the store refuses the entry all the same (a file that cannot be written, a full disk), the
// error box gives the engine's reason and the dialog stays open with everything typed, so that
// nothing is lost.
class TEditForm : public QDialog
{
    Q_OBJECT
public:
    enum Mode { NewMode = 0, EditMode = 1 };

    // TranscriptChar: the symbol of each column of the grid.
    static constexpr std::array<char16_t, TTranscriptGrid::ColCount> TranscriptChar{
        u'\u028C', u'\u0259', u'\u0254', u'\u00E6', u'\u025B', u'\u025C',
        u'\u014B', u'\u0292', u'\u0283', u'\u03B8', u'\u00F0', u'\u02CB'};
    static constexpr int LevelMin = 0;
    static constexpr int LevelMax = 9;

    // mainWindow is the dialog's parent, over which it is modal and on which it centres.
    TEditForm(TScreenSaverDataModule& store, QWidget* mainWindow,
              AdminFormDialogs dialogs = systemAdminFormDialogs());
    ~TEditForm() override;

    // Fills the dialog for mode (NewMode or EditMode) and shows it modally; returns when it has
    // closed. A stored entry reaches the main window through the table's own signals.
    void ShowData(int mode);
    // ShowData without showing: the fields, the caption and the mode.
    void LoadData(int mode);
    int mode() const { return FMode; }

    // The entry as OK would store it.
    TEnBgRecord record() const;
    // The translation as stored: the memo's lines joined by CR LF.
    QString bulgarianText() const;

    // The text without the blanks and control characters at either end, as OK checks the word.
    static QString trimmedWord(const QString& text);

    // Where transcriptions come from: given the English word, its transcription (empty for
    // none). Without one the dialog fills nothing.
    using Transcriber = std::function<QString(const QString& english)>;
    void setTranscriber(Transcriber transcriber) { m_transcriber = std::move(transcriber); }
    // The transcription of the English word goes into the field, as if typed over its whole
    // text: cut at the column's width and taken back by Undo. An empty field only, unless
    // replace; nothing happens when there is no transcription to give.
    void fillTranscription(bool replace);
    // Shows a message in the dialog's status bar.
    void showStatus(const QString& text);

    void setVisible(bool visible) override;

    // Each time the dialog comes up: the caret at the end of the English word, nothing
    // selected, an empty status bar, and the dialog centred on the main window (kept on the
    // screen).
    void FormShow();
    // Refuses a word that is blank, else stores the entry and closes.
    void OKBitBtnClick();
    // The current column's symbol goes in at the caret, before a selection, and the caret
    // lands after it.
    void TranscriptStringGridClick();
    void TranscriptStringGridDrawCell(QPainter& painter, int col, int row, const QRect& rect,
                                      bool selected);
    // New mode only: tells the user when the table already holds the English word, ignoring
    // case (whole words, not beginnings). It never refuses the word and leaves the cursor where
    // it is. Runs when the focus leaves the word for another control of the dialog.
    void EnglishEditExit();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Edit mode: whether the word is no longer as the dialog showed it, because another program
    // changed or deleted it; if so, says so and takes the word as it is now.
    bool changedElsewhere();
    // Stands the dialog on the word it was opened on as the file now holds it; when the word is
    // gone, turns to New mode. True when the word is still there.
    bool takeTheWordAsItIsNow();
    void setLevel(int level);
    void runPendingEnglishCheck();
    void placeEnglishCaret();
    // The English field is being left: an empty transcription is filled.
    void englishFieldLeft();

    Ui::EditForm ui;
    TScreenSaverDataModule& m_store;
    AdminFormDialogs m_dialogs;
    QPointer<QWidget> m_mainWindow;
    QLabel* StatusPanel = nullptr;
    // Fills or refills the transcription on request; a button at the field's end and Ctrl+T.
    QAction* TranscribeAction = nullptr;
    Transcriber m_transcriber;
    int FMode = NewMode;
    // The English field lost the focus and its check has yet to run.
    bool m_checkPending = false;
    // Edit mode: the row the dialog was opened on, and what its fields showed of it. OK with the
    // fields as they were stores nothing, and the row must still be the current one.
    EnglishRow m_shownRow;
    TEnBgRecord m_shownRecord;
    QSize m_designSize;
    QRect m_bulgarianDesign;
    QPoint m_okDesign;
    QPoint m_cancelDesign;
};
