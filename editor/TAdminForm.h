#pragma once

#include "editor/AdminFormDialogs.h"
#include "editor/AdminFormRules.h"
#include "ui_AdminForm.h"

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>

class QCloseEvent;
class QWheelEvent;
class TAppRegInfo;
class TDataSource;
class TRegInfo;
class TScreenSaverDataModule;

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
class TAdminForm : public QMainWindow
{
    Q_OBJECT

public:
    // parameters: the command line without the program; "startup" first starts hidden.
    TAdminForm(TScreenSaverDataModule& store, const QStringList& parameters,
               AdminFormDialogs dialogs = systemAdminFormDialogs(), QWidget* parent = nullptr);
    ~TAdminForm() override;

    // False when the program was started by the start-up entry: the window then stays hidden.
    bool showsOnStart() const { return m_showOnStart; }
    TRegInfo& regInfo() const { return *FRegInfo; }
    TAppRegInfo& appRegInfo() const { return *FAppRegInfo; }
    const QStringList& messages() const { return FMessages; }
    bool busy() const { return FBusy; }
    bool noModalDialog() const { return FNoModalDialog; }
    bool closeAllowed() const { return FCloseAllowed; }
    // Null until the dictionary is open.
    TDataSource* dataSource() const { return m_dataSource; }

    // Shows the window, restored and in front, as a second start of the program asks.
    void bringForward();

    void FormActivate();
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
    void AboutExecute();
    void OptionsExecute();
    void ApplicationEventsHint(const QString& hint);
    void HideWinExecute();
    void OpenExecute();
    void ExitExecute();
    // The session is about to end: let the close go ahead, whatever the close button does.
    void WMQueryEndSession();

Q_SIGNALS:
    // The program is to end: the window has closed, or it found no dictionary to work on.
    void endRequested();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setDesignLook();
    void connectHandlers();
    void FormCreate(const QStringList& parameters);
    void FormClose();
    void FormDestroy();
    void GridMouseWheelDown(QWheelEvent& event);
    void GridMouseWheelUp(QWheelEvent& event);
    void attachSearchEditChange();
    AdminFormRules::RecordCommands recordCommands() const;
    void setRecordCommands(const AdminFormRules::RecordCommands& commands);
    // Runs work with FNoModalDialog false, and sets it back also when work fails.
    void withModalDialog(const std::function<void()>& work);
    // Runs work; a failure of the store or the settings reaches the user in the program's error
    // box, as it would at the top of the event loop, which Qt cannot carry an exception to.
    void guarded(const std::function<void()>& work);
    void showFailure(const QString& message);

    Ui::AdminForm ui;
    TScreenSaverDataModule& m_store;
    AdminFormDialogs m_dialogs;

    // True while start-up runs and while the search field moves the cursor: the search field is
    // then left as the user typed it.
    bool FBusy = false;
    std::unique_ptr<TRegInfo> FRegInfo;
    QStringList FMessages;
    std::unique_ptr<TAppRegInfo> FAppRegInfo;
    bool FCloseAllowed = false;
    bool FNoModalDialog = true;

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
    bool m_closed = false;
};
