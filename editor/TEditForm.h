#pragma once

#include "editor/AdminFormDialogs.h"
#include "store/EnglishTable.h"
#include "store/TEnBgRecord.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>
#include <array>
#include <climits>
#include <functional>

class QInputMethodEvent;
class QLabel;
class QMimeData;
class QPainter;
class TScreenSaverDataModule;

// The row of phonetic symbols beside the transcription: one row of cells, 17 pixels square,
// with grid lines between them inside a sunken border. A click on a cell makes it the current
// cell and then reports the click; the arrow keys, Home and End move the current cell and Space
// reports a click on it. Each cell is drawn by drawCell, which the owner sets.
//
// It is declared here, before the form's generated class that places it.
class TTranscriptGrid : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ColCount = 12;
    static constexpr int CellSize = 17;
    static constexpr int LineWidth = 1;
    static constexpr int BorderWidth = 2;

    explicit TTranscriptGrid(QWidget* parent = nullptr);

    int col() const { return m_col; }
    void setCol(int col);
    // The cell's rectangle in the grid's coordinates; the column under a point, or -1.
    QRect cellRect(int col) const;
    int colAt(QPoint point) const;

    QSize sizeHint() const override;

    // Given the painter, the column, the row, the cell's rectangle and whether it is the
    // current cell.
    std::function<void(QPainter&, int, int, const QRect&, bool)> drawCell;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_col = 0;
    int m_pressedCol = -1;
};

// The translation's memo: a plain multi-line edit that takes in no more than maxStoredLength
// characters as the store keeps them, a line break counting as the CR LF it is stored as. Typing,
// pasting, dropping and input methods are held to it; text put in by the program is not, so that
// a stored translation is always shown whole.
class TBulgarianMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TBulgarianMemo(QWidget* parent = nullptr);

    int maxStoredLength() const { return m_maxStoredLength; }
    void setMaxStoredLength(int length) { m_maxStoredLength = length; }

    // The text as stored: the lines joined by CR LF.
    QString storedText() const;
    // What the user's input may add in place of the selection.
    int room() const;
    // The longest beginning of text that fits in room(), with its line breaks made plain, and
    // never half of a character beyond the basic plane.
    QString fitted(const QString& text) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int m_maxStoredLength = INT_MAX;
};

#include "ui_EditForm.h"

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
