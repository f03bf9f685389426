#pragma once

#include "editor/AdminFormDialogs.h"
#include "editor/AdminFormRules.h"
#include "editor/NoteLibrary.h"
#include "editor/TInformationForm.h"
#include "platform/TickClock.h"
#include "speech/AudioOutput.h"
#include "ui_AdminForm.h"

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class ClipboardLookUp;
class EditorVoice;
class NoteScheduler;
class QCloseEvent;
class QTimer;
class QWheelEvent;
class ReportViewProcess;
class TAppRegInfo;
class TDataSource;
class TEditForm;
class TRegInfo;
class TScreenSaverDataModule;
class TrayIcon;
class WordListExchange;

// What the main window reaches outside itself: the message boxes, the note library and the clock
// that times the learning notes. Tests put their own in place of each.
struct AdminFormEnvironment {
    AdminFormDialogs dialogs = systemAdminFormDialogs();
    NoteLibrary notes = linkedNoteLibrary();
    // The system's when null.
    const TickClock* clock = nullptr;
    // Where spoken words are heard.
    std::function<std::unique_ptr<AudioOutput>()> audioOutput = systemAudioOutput;
};

// The dictionary editor's main window: the words in a grid in word order, the current word's
// transcription and translation beside it, a search field that finds a word by its beginning,
// the record navigator, and the commands to add, edit, delete, jump to a random word, hide and
// end. The caption counts the words and gives the current one's position.
//
// The window opens the dictionary named by the saver's settings when it is created. When that
// fails it stays empty, shows the reasons when it first comes up, and ends the program if there
// is no connection at all.
//
// It reads and keeps the editor's settings (TAppRegInfo) and saves them when it is destroyed.
// Modal dialogs and the delete command run with FNoModalDialog false, which the learning notes,
// the tray and the clipboard capture respect.
//
// With the dictionary open it also keeps the editor at hand in the background, through three
// units of its own: the learning notes (NoteScheduler), the tray icon with its menu (TrayIcon)
// and the look-up of every text copied in any program (ClipboardLookUp). Its voice, Pronounce
// and the spoken notes, is a unit of its own too (EditorVoice). The units are the window's
// children. File: Import... and File: Export... are a unit of their own as well
// (WordListExchange).
class TAdminForm : public QMainWindow
{
    Q_OBJECT

public:
    // parameters: the command line without the program; "startup" first starts hidden.
    TAdminForm(TScreenSaverDataModule& store, const QStringList& parameters,
               AdminFormEnvironment environment = {}, QWidget* parent = nullptr);
    ~TAdminForm() override;

    // Shows the window as the start asks: normally, or, with "startup", not at all, since the
    // tray icon stands for it. Without a tray to hold the icon it starts minimised instead.
    void showAtStart();
    // Shows the window, restored and in front, as a second start of the program asks.
    void bringForward();
    // The session is about to end: let the close go ahead, whatever the close button does.
    void WMQueryEndSession();

Q_SIGNALS:
    // The program is to end: the window has closed (exit code 0), or it found no dictionary to
    // work on (1).
    void endRequested(int exitCode);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setDesignLook();
    void connectHandlers();
    void FormCreate(const QStringList& parameters, const NoteLibrary& notes);
    void FormClose();
    void FormDestroy();
    // The window has come up or was activated: shows why the dictionary did not open, once, and
    // ends the program when there is no connection at all.
    void FormActivate();
    // The pointer and the status bars say that a change waits, with text, until what is
    // returned goes.
    std::shared_ptr<void> showWaiting(const QString& text);
    // Why the file at path, which did not open as a dictionary, is none: empty, no database or
    // another program's; nullopt when it cannot be read or is a dictionary after all.
    std::optional<QString> notADictionary(const QString& path) const;
    // The units that keep the editor at hand, made once the dictionary is open.
    void JoinClipboardViewers();
    void createTrayAndNotes(const NoteLibrary& notes);
    // A copied text, looked up as if typed into the search field.
    void lookUpCopiedText(const QString& text);
    void createVoice(const std::function<std::unique_ptr<AudioOutput>()>& audioOutput);
    // Where the user is looking: the word entry dialog while it is open, else the status bar.
    void showSpeechProblem(const QString& text);
    // Hides the window into the tray; where no tray holds the icon, minimises it instead, so
    // that it can still be found.
    void hideToTray();
    bool trayHoldsIcon() const;

    void ShowOpenMessages();
    void UpdateCaption();
    void TableAfterScroll();
    void TableAfterPost();
    void CheckEmpty();
    void SearchEditChange();
    void RandomBitBtnClick();
    void Last1Click();
    void NewExecute();
    void RedactExecute();
    void EnglishDBGridDblClick();
    void DeleteExecute();
    void DeleteAllExecute();
    void Information1Click();
    void HTMLPreview1Click();
    // The report program's window over this one, for one report.
    std::unique_ptr<ReportViewProcess> reportViewer();
    void AboutExecute();
    void OptionsExecute();
    void ApplicationEventsHint(const QString& hint);
    void HideWinExecute();
    void OpenExecute();
    void ImportExecute();
    void ExportExecute();
    void ExitExecute();

    void GridMouseWheelDown(QWheelEvent& event);
    void GridMouseWheelUp(QWheelEvent& event);
    void attachSearchEditChange();
    AdminFormRules::RecordCommands recordCommands() const;
    void setRecordCommands(const AdminFormRules::RecordCommands& commands);
    // Runs work with FNoModalDialog false, and sets it back also when work fails.
    void withModalDialog(const std::function<void()>& work);
    // Shows why a dictionary that can only be read takes no change; true when it did.
    bool refusedAsReadOnly();
    // Runs work; a failure of the store or the settings reaches the user in the program's error
    // box, as it would at the top of the event loop, which Qt cannot carry an exception to.
    void guarded(const std::function<void()>& work);
    void showFailure(const QString& message);
    // While the connection to the dictionary's server is lost: opens it anew once the server is
    // back, so that the words, the caption and other users' changes come back by themselves.
    void reconnectToServer();

    Ui::AdminForm ui;
    TScreenSaverDataModule& m_store;
    AdminFormDialogs m_dialogs;
    SystemTickClock m_systemClock;
    const TickClock& m_clock;

    // True while start-up runs and while the search field moves the cursor: the search field is
    // then left as the user typed it.
    bool FBusy = false;
    std::unique_ptr<TRegInfo> FRegInfo;
    QStringList FMessages;
    std::unique_ptr<TAppRegInfo> FAppRegInfo;
    bool FCloseAllowed = false;
    bool FNoModalDialog = true;

    NoteScheduler* m_noteScheduler = nullptr;
    TrayIcon* m_trayIcon = nullptr;
    ClipboardLookUp* m_clipboardLookUp = nullptr;
    TEditForm* m_editForm = nullptr;
    EditorVoice* m_voice = nullptr;
    WordListExchange* m_exchange = nullptr;
    // Runs only while the connection to the server is lost.
    QTimer* m_reconnectTimer = nullptr;

    bool m_showOnStart = true;
    TDataSource* m_dataSource = nullptr;
    QMetaObject::Connection m_searchEditChange;
    QMetaObject::Connection m_tableAfterScroll;
    QMetaObject::Connection m_tableAfterPost;
    bool m_wheelHandlersAttached = false;
    bool m_shownBefore = false;
    // True while FormActivate shows the messages, so that the activations the box causes do not
    // show them again or end the program under it.
    bool m_activating = false;
    // True while a delete runs: the caption waits for its end.
    bool m_captionHeld = false;
    bool m_closed = false;
};
