#include "editor/TAdminForm.h"

#include "editor/ClipboardLookUp.h"
#include "editor/EditorVoice.h"
#include "editor/EnglishGrid.h"
#include "editor/NoteScheduler.h"
#include "editor/ReportViewProcess.h"
#include "editor/TAboutForm.h"
#include "editor/TAppRegInfo.h"
#include "editor/TDataSource.h"
#include "editor/TEditForm.h"
#include "editor/TInformationForm.h"
#include "editor/TMessageForm.h"
#include "editor/TOptionsForm.h"
#include "editor/TrayIcon.h"
#include "editor/WordListExchange.h"
#include "paint/TRegInfo.h"
#include "platform/DataFolder.h"
#include "platform/WindowActivation.h"
#include "store/Random.h"
#include "store/Schema.h"
#include "store/ScreenSaverDataModule.h"
#include "support/DialogControls.h"
#include "support/MakeDoubleBuffered.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSessionManager>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <exception>
#include <memory>
#include <utility>

using namespace AdminFormRules;

namespace
{

// Time a window manager takes to frame a window that has just been shown.
constexpr int FrameSettleMs = 300;

// How often a lost connection to the dictionary's server is tried again.
constexpr int ReconnectIntervalMs = 2000;

QFont pixelFont(const QString& family, int pixels, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Only a shown window has a native window to bring forward.
void bringToFront(QWidget& window)
{
    if (QWindow* native = window.windowHandle())
        WindowActivation::bringToFront(*native);
}

} // namespace

TAdminForm::TAdminForm(TScreenSaverDataModule& store, const QStringList& parameters,
                       AdminFormEnvironment environment, QWidget* parent)
    : QMainWindow(parent), m_store(store), m_dialogs(std::move(environment.dialogs)),
      m_clock(environment.clock ? *environment.clock : m_systemClock)
{
    // The window's icon, which the tray shows too, lives in this static library; without the
    // call the linker leaves the pictures out and the icon is blank.
    Q_INIT_RESOURCE(editor);
    ui.setupUi(this);
    setDesignLook();
    connectHandlers();
    FormCreate(parameters, environment.notes);
    // Made once, after the window, and opened as often as needed.
    m_editForm = new TEditForm(m_store, this, m_dialogs);
    createVoice(environment.audioOutput);
    m_exchange = new WordListExchange(m_store, m_dialogs, *this);
}

TAdminForm::~TAdminForm()
{
    FormDestroy();
}

void TAdminForm::setDesignLook()
{
    // Pixel sizes, which a form file cannot hold.
    ui.SearchEdit->setFont(pixelFont(QStringLiteral("Lucida Sans Unicode"), 13));
    ui.TransDBEdit->setFont(pixelFont(QStringLiteral("Lucida Sans Unicode"), 13, true));
    QPalette maroon = ui.TransDBEdit->palette();
    maroon.setColor(QPalette::Text, QColor(0x80, 0, 0));
    ui.TransDBEdit->setPalette(maroon);
    ui.BulgarianDBMemo->setFont(pixelFont(QStringLiteral("Lucida Sans Unicode"), 13));
    configureEnglishGrid(*ui.EnglishDBGrid);

    const QStyle* look = style();
    ui.New->setIcon(look->standardIcon(QStyle::SP_FileIcon));
    ui.Redact->setIcon(look->standardIcon(QStyle::SP_FileDialogDetailedView));
    ui.Delete->setIcon(look->standardIcon(QStyle::SP_TrashIcon));
    ui.DeleteAll->setIcon(look->standardIcon(QStyle::SP_DialogDiscardButton));
    ui.Exit->setIcon(look->standardIcon(QStyle::SP_DialogCloseButton));
    // Small glyphs leave the captions room on the narrow buttons; Random, the narrowest, has
    // room for its caption alone.
    for (QToolButton* button : {ui.NewBitBtn, ui.RedactBitBtn, ui.DeleteBitBtn})
        button->setIconSize(QSize(12, 12));
    ui.NewBitBtn->setDefaultAction(ui.New);
    ui.RedactBitBtn->setDefaultAction(ui.Redact);
    ui.DeleteBitBtn->setDefaultAction(ui.Delete);
    // Open belongs to no menu of this window; the tray's menu offers it.
    addAction(ui.Open);
}

void TAdminForm::connectHandlers()
{
    connect(ui.New, &QAction::triggered, this, &TAdminForm::NewExecute);
    connect(ui.Redact, &QAction::triggered, this, &TAdminForm::RedactExecute);
    connect(ui.Delete, &QAction::triggered, this, &TAdminForm::DeleteExecute);
    connect(ui.DeleteAll, &QAction::triggered, this, &TAdminForm::DeleteAllExecute);
    connect(ui.HideWin, &QAction::triggered, this, &TAdminForm::HideWinExecute);
    connect(ui.Exit, &QAction::triggered, this, &TAdminForm::ExitExecute);
    connect(ui.Options, &QAction::triggered, this, &TAdminForm::OptionsExecute);
    connect(ui.About, &QAction::triggered, this, &TAdminForm::AboutExecute);
    connect(ui.Open, &QAction::triggered, this, &TAdminForm::OpenExecute);
    connect(ui.Import, &QAction::triggered, this, &TAdminForm::ImportExecute);
    connect(ui.Export, &QAction::triggered, this, &TAdminForm::ExportExecute);
    connect(ui.Last1, &QAction::triggered, this, &TAdminForm::Last1Click);
    connect(ui.Information1, &QAction::triggered, this, &TAdminForm::Information1Click);
    connect(ui.HTMLPreview1, &QAction::triggered, this, &TAdminForm::HTMLPreview1Click);
    connect(ui.RandomBitBtn, &QToolButton::clicked, this, &TAdminForm::RandomBitBtnClick);
    connect(ui.EnglishDBGrid, &QAbstractItemView::doubleClicked, this,
            &TAdminForm::EnglishDBGridDblClick);
    attachSearchEditChange();
#ifndef QT_NO_SESSIONMANAGER
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { WMQueryEndSession(); });
#endif
}

void TAdminForm::attachSearchEditChange()
{
    m_searchEditChange =
        connect(ui.SearchEdit, &QLineEdit::textChanged, this, &TAdminForm::SearchEditChange);
}

void TAdminForm::FormCreate(const QStringList& parameters, const NoteLibrary& notes)
{
    m_showOnStart = !startsHidden(parameters);
    FCloseAllowed = false;
    FNoModalDialog = true;
    FRegInfo = std::make_unique<TRegInfo>(ProgramVariant::Editor);
    // Reads the editor's settings and places this window.
    FAppRegInfo = std::make_unique<TAppRegInfo>(this);
    FRegInfo->Load();
    Random::reseedFromClock();
    // Qt paints top-level windows through a back buffer of its own; painting this one straight
    // onto the screen would leave it blank on X11, so only its controls get the attribute set.
    MakeDoubleBuffered(this);

    // Indexing or numbering a large dictionary made by another program takes a while before the
    // window can come up: a wait window says so meanwhile.
    m_store.setLongWorkNotice([this](const QString& text) -> std::shared_ptr<void> {
        auto wait = std::make_shared<TMessageForm>(nullptr, text);
        wait->centreOn(*this);
        wait->showPainted();
        return wait;
    });
    const QString dataFile = DataFolder::resolve(FRegInfo->DataFile, FMessages);
    const qsizetype messagesBefore = FMessages.size();
    // Another program holding the dictionary locked keeps a change waiting: the pointer and the
    // status bar say so meanwhile, as nothing else on the screen moves.
    m_store.setLockWaitNotice([this](const QString& text) { return showWaiting(text); });
    // A server that went away is tried again every couple of seconds until it is back.
    m_reconnectTimer = new QTimer(this);
    m_reconnectTimer->setInterval(ReconnectIntervalMs);
    connect(m_reconnectTimer, &QTimer::timeout, this, &TAdminForm::reconnectToServer);
    m_store.setConnectionLostNotice([this] { m_reconnectTimer->start(); });
    m_store.OpenDatabase(dataFile, FMessages);
    if (!m_store.table().isOpen() && !m_store.OpenFailedOnALock()) {
        if (const auto problem = notADictionary(dataFile)) {
            // One message that names the file in place of the engine's words, and the end a
            // missing file has: there is nothing to show and nothing to store into.
            FMessages.erase(FMessages.begin() + messagesBefore, FMessages.end());
            FMessages.append(*problem);
            m_store.CloseDatabase();
        }
    }
    if (!m_store.table().isOpen()) {
        // Started hidden, the window never comes up to show why it cannot work; show it now and
        // end, so that no hidden copy stays behind holding the single-instance lock.
        if (!m_showOnStart)
            QTimer::singleShot(0, this, &TAdminForm::FormActivate);
        return;
    }

    FBusy = true;
    // While FBusy holds, so that whatever the clipboard holds from before the start is not
    // looked up.
    JoinClipboardViewers();
    m_dataSource = new TDataSource(m_store.table(), this);
    m_dataSource->setErrorHandler(
        [this](const std::exception& error) { showFailure(m_store.FailureMessage(error)); });
    m_dataSource->bindGrid(*ui.EnglishDBGrid);
    m_dataSource->bindEdit(*ui.TransDBEdit, EnglishTable::Field::TRANS);
    m_dataSource->bindMemo(*ui.BulgarianDBMemo, EnglishTable::Field::BULG);
    m_dataSource->bindNavigator(*ui.DBNavigator);

    m_tableAfterScroll =
        connect(&m_store.table(), &EnglishTable::afterScroll, this, &TAdminForm::TableAfterScroll);
    m_tableAfterPost =
        connect(&m_store.table(), &EnglishTable::afterPost, this, &TAdminForm::TableAfterPost);

    ui.New->setEnabled(true);
    setRecordCommands(commandsAtStart(m_store.IsEmpty()));
    guarded([this] { UpdateCaption(); });

    for (QObject* part : std::initializer_list<QObject*>{
             ui.EnglishDBGrid, ui.EnglishDBGrid->viewport(), ui.EnglishDBGrid->verticalScrollBar(),
             ui.EnglishDBGrid->horizontalScrollBar()})
        part->installEventFilter(this);
    m_wheelHandlersAttached = true;

    createTrayAndNotes(notes);
    // Beside what the tray said: the one change the editor made to the file by itself.
    if (const QString notice = m_store.OpeningNotice(); !notice.isEmpty()) {
        const QString said = ui.StatusBar->currentMessage();
        ui.StatusBar->showMessage(said.isEmpty() ? notice : said + QStringLiteral("  ") + notice);
    }
    FBusy = false;
}

std::shared_ptr<void> TAdminForm::showWaiting(const QString& text)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ui.StatusBar->showMessage(text);
    // Painted at once: the wait keeps the event loop from painting until it is over.
    ui.StatusBar->repaint();
    const bool inDialog = m_editForm && m_editForm->isVisible();
    if (inDialog) {
        m_editForm->showStatus(text);
        m_editForm->repaint();
    }
    return std::shared_ptr<void>(nullptr, [this, inDialog](void*) {
        QApplication::restoreOverrideCursor();
        ui.StatusBar->clearMessage();
        if (inDialog && m_editForm)
            m_editForm->showStatus(QString());
    });
}

std::optional<QString> TAdminForm::notADictionary(const QString& path) const
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray header = file.read(16);
    const qint64 size = file.size();
    file.close();
    return notADictionaryMessage(path, size, header,
                                 Schema::holdsTableEnglish(m_store.connectionName(), path));
}

void TAdminForm::JoinClipboardViewers()
{
    m_clipboardLookUp = new ClipboardLookUp(
        *FAppRegInfo, [this] { return FBusy; }, [this] { return FNoModalDialog; }, this);
    connect(m_clipboardLookUp, &ClipboardLookUp::lookUpRequested, this,
            &TAdminForm::lookUpCopiedText);
    connect(m_clipboardLookUp, &ClipboardLookUp::forwardRequested, this, &TAdminForm::bringForward);
}

void TAdminForm::createTrayAndNotes(const NoteLibrary& notes)
{
    const auto noModalDialog = [this] { return FNoModalDialog; };
    m_trayIcon = new TrayIcon(*this, {.open = ui.Open, .about = ui.About, .exit = ui.Exit},
                              *FAppRegInfo, noModalDialog);
    if (!TrayIcon::holdsIcon())
        ui.StatusBar->showMessage(
            tr("No notification area is running: Hide minimises the window."));
    m_noteScheduler = new NoteScheduler(m_store, *FAppRegInfo, notes, m_clock, noModalDialog, this);
    connect(m_noteScheduler, &NoteScheduler::failed, this, &TAdminForm::showFailure);
    connect(m_trayIcon, &TrayIcon::residentModeChanged, m_noteScheduler,
            &NoteScheduler::RestartLearnTimer);
    m_noteScheduler->RestartLearnTimer();
}

void TAdminForm::createVoice(const std::function<std::unique_ptr<AudioOutput>()>& audioOutput)
{
    // The engine loads only when a word is first spoken or transcribed.
    m_voice = new EditorVoice(
        {.pronounce = ui.Pronounce, .speakNotes = ui.SpeakNotes}, *FAppRegInfo,
        [this] {
            const EnglishTable& table = m_store.table();
            return table.isOpen() ? table.fieldValue(EnglishTable::Field::ENAME).toString()
                                  : QString();
        },
        audioOutput ? audioOutput() : systemAudioOutput(), this);
    connect(m_voice, &EditorVoice::problem, this, &TAdminForm::showSpeechProblem);
    m_editForm->setTranscriber(
        [this](const QString& english) { return m_voice->transcription(english); });
    ui.EnglishDBGrid->addAction(ui.Pronounce);
    ui.EnglishDBGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    if (m_noteScheduler)
        connect(m_noteScheduler, &NoteScheduler::noteShown, m_voice, &EditorVoice::noteShown);
}

void TAdminForm::showSpeechProblem(const QString& text)
{
    if (m_editForm->isVisible())
        m_editForm->showStatus(text);
    else
        ui.StatusBar->showMessage(text);
}

void TAdminForm::lookUpCopiedText(const QString& text)
{
    ui.SearchEdit->setText(text);
    // Once more for the same text, which the field does not report as a change.
    SearchEditChange();
    if (!m_store.table().isOpen() || !m_store.table().hasCurrent())
        return;
    const QString word = m_store.table().fieldValue(EnglishTable::Field::ENAME).toString();
    if (startsInWordOrder(word, text))
        return;
    // No word begins with the copy and the cursor stayed where it was: the field shows the word
    // the grid and the translation show, not a text they do not belong to, and the status bar
    // says why nothing moved.
    guarded([this] { UpdateCaption(); });
    ui.StatusBar->showMessage(copyNotFoundText(text));
}

void TAdminForm::FormActivate()
{
    if (m_activating)
        return;
    m_activating = true;
    const auto done = qScopeGuard([this] { m_activating = false; });
    ShowOpenMessages();
    // A server that went away after the start is waited for (ConnectionLost() starts the tries).
    if (!m_store.ConnectionLost() && !m_store.Connected())
        Q_EMIT endRequested(1);
}

void TAdminForm::ShowOpenMessages()
{
    if (FMessages.isEmpty())
        return;
    // Emptied before the box opens: whatever comes up while it is open finds nothing to repeat.
    const QString text = openMessagesText(FMessages);
    FMessages.clear();
    m_dialogs.showError(this, tr("Error"), text);
}

void TAdminForm::UpdateCaption()
{
    const EnglishTable& table = m_store.table();
    setWindowTitle(captionText(table.rowCount(), table.recNo()));
    if (FBusy)
        return;
    // The search field follows the cursor without searching: its handler is off while the word
    // goes in.
    disconnect(m_searchEditChange);
    const auto reattach = qScopeGuard([this] { attachSearchEditChange(); });
    const QString word = table.fieldValue(EnglishTable::Field::ENAME).toString();
    if (ui.SearchEdit->text() != word)
        ui.SearchEdit->setText(word);
}

void TAdminForm::TableAfterScroll()
{
    if (m_captionHeld)
        return;
    guarded([this] { UpdateCaption(); });
}

void TAdminForm::TableAfterPost()
{
    guarded([this] {
        setRecordCommands(commandsAfterPost(recordCommands(), m_store.IsEmpty()));
        UpdateCaption();
    });
}

void TAdminForm::CheckEmpty()
{
    setRecordCommands(commandsAfterCheckEmpty(recordCommands(), m_store.IsEmpty()));
}

AdminFormRules::RecordCommands TAdminForm::recordCommands() const
{
    return {.redact = ui.Redact->isEnabled(),
            .remove = ui.Delete->isEnabled(),
            .removeAll = ui.DeleteAll->isEnabled(),
            .random = ui.RandomBitBtn->isEnabled()};
}

void TAdminForm::setRecordCommands(const AdminFormRules::RecordCommands& commands)
{
    ui.Redact->setEnabled(commands.redact);
    ui.Delete->setEnabled(commands.remove);
    ui.DeleteAll->setEnabled(commands.removeAll);
    ui.RandomBitBtn->setEnabled(commands.random);
}

void TAdminForm::SearchEditChange()
{
    // A dictionary that did not open has nothing to search; every keystroke would only bring
    // up the same error again.
    if (!m_store.table().isOpen())
        return;
    guarded([this] {
        FBusy = true;
        const auto idle = qScopeGuard([this] { FBusy = false; });
        m_store.LocateWord(ui.SearchEdit->text());
    });
}

void TAdminForm::RandomBitBtnClick()
{
    guarded([this] { m_store.LocateRandomRecord(m_store.table()); });
}

void TAdminForm::Last1Click()
{
    guarded([this] {
        const QString word = m_store.GetLastFilledWord();
        m_dialogs.showInformation(this, tr("Information"), lastFilledMessage(word));
    });
}

void TAdminForm::withModalDialog(const std::function<void()>& work)
{
    // Back to what it was, not to true: an error box may open inside another dialog's bracket.
    const bool before = std::exchange(FNoModalDialog, false);
    const auto restore = qScopeGuard([this, before] { FNoModalDialog = before; });
    work();
}

bool TAdminForm::refusedAsReadOnly()
{
    // Said before any dialog opens, so that nobody types a word that cannot be stored.
    if (!m_store.ReadOnly())
        return false;
    showFailure(m_store.ReadOnlyMessage());
    return true;
}

void TAdminForm::NewExecute()
{
    if (refusedAsReadOnly())
        return;
    guarded([this] { withModalDialog([this] { m_editForm->ShowData(TEditForm::NewMode); }); });
}

void TAdminForm::RedactExecute()
{
    if (refusedAsReadOnly())
        return;
    guarded([this] { withModalDialog([this] { m_editForm->ShowData(TEditForm::EditMode); }); });
}

void TAdminForm::EnglishDBGridDblClick()
{
    if (ui.Redact->isEnabled())
        ui.Redact->trigger();
}

void TAdminForm::DeleteExecute()
{
    if (refusedAsReadOnly())
        return;
    guarded([this] {
        withModalDialog([this] {
            const QString word = m_store.table().fieldValue(EnglishTable::Field::ENAME).toString();
            if (!m_dialogs.confirm(this, tr("Confirm"), deleteQuestion(word),
                                   AdminFormDialogs::DefaultButton::Yes))
                return;
            const auto wait = std::make_unique<TMessageForm>(nullptr, waitText());
            wait->centreOn(*this);
            // The user's input waits: a second delete must not start inside this one.
            wait->showPainted();
            {
                // The caption counts the words once the grid can show the change too, not while
                // the deleted word is still on the screen.
                const QScopedValueRollback holdCaption(m_captionHeld, true);
                m_store.DeleteCurrent();
            }
            UpdateCaption();
            CheckEmpty();
        });
    });
}

void TAdminForm::DeleteAllExecute()
{
    if (refusedAsReadOnly())
        return;
    if (!m_dialogs.confirm(this, deleteAllTitle(), deleteAllQuestion(),
                           AdminFormDialogs::DefaultButton::No))
        return;
    ui.SearchEdit->clear();
    guarded([this] {
        m_store.DeleteAll();
        UpdateCaption();
        CheckEmpty();
    });
}

void TAdminForm::Information1Click()
{
    guarded([this] {
        withModalDialog([this] {
            const auto viewer = reportViewer();
            TInformationForm(m_store, FRegInfo->DataFile, *viewer).ShowStatistics();
        });
    });
}

void TAdminForm::HTMLPreview1Click()
{
    guarded([this] {
        withModalDialog([this] {
            const auto viewer = reportViewer();
            TInformationForm(m_store, FRegInfo->DataFile, *viewer).ShowListing();
        });
    });
}

std::unique_ptr<ReportViewProcess> TAdminForm::reportViewer()
{
    // The report's window stands over this one, as a dialog of the editor would.
    return std::make_unique<ReportViewProcess>(reportViewProgram(), quint64(winId()));
}

void TAdminForm::AboutExecute()
{
    guarded([this] {
        withModalDialog([this] {
            TAboutForm about(m_store, m_clock, m_dialogs, this);
            about.exec();
        });
    });
}

void TAdminForm::OptionsExecute()
{
    guarded([this] {
        withModalDialog([this] {
            TOptionsForm options(*FAppRegInfo, this, m_dialogs.chooseColor);
            options.exec();
        });
    });
    // Whatever the dialog ended with, the tray's item and the notes follow the settings.
    if (m_trayIcon)
        m_trayIcon->UpdateStartStopItem();
    if (m_noteScheduler)
        m_noteScheduler->RestartLearnTimer();
}

void TAdminForm::ApplicationEventsHint(const QString& hint)
{
    ui.StatusBar->showMessage(hint);
}

void TAdminForm::HideWinExecute()
{
    hideToTray();
}

void TAdminForm::OpenExecute()
{
    if (!FNoModalDialog)
        return;
    bringForward();
}

void TAdminForm::ImportExecute()
{
    // Not inside another dialog, and not from the file dialog of an import or export under way.
    if (!FNoModalDialog || !m_store.table().isOpen() || refusedAsReadOnly())
        return;
    guarded([this] {
        withModalDialog([this] {
            if (!m_exchange->importWords())
                return;
            UpdateCaption();
            // The table was read afresh, as at the start: a dictionary that was empty offers
            // every record command once words came in.
            setRecordCommands(commandsAtStart(m_store.IsEmpty()));
        });
    });
}

void TAdminForm::ExportExecute()
{
    if (!FNoModalDialog || !m_store.table().isOpen())
        return;
    guarded([this] { withModalDialog([this] { m_exchange->exportWords(); }); });
}

void TAdminForm::hideToTray()
{
    if (trayHoldsIcon())
        hide();
    else
        showMinimized();
}

bool TAdminForm::trayHoldsIcon() const
{
    return m_trayIcon && TrayIcon::holdsIcon();
}

void TAdminForm::showAtStart()
{
    if (m_showOnStart)
        show();
    else if (m_trayIcon && !TrayIcon::holdsIcon())
        showMinimized();
}

void TAdminForm::bringForward()
{
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    bringToFront(*this);
    // A dialog open over the window stays in front of it.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this)
        bringToFront(*modal);
}

void TAdminForm::ExitExecute()
{
    FCloseAllowed = true;
    close();
}

void TAdminForm::WMQueryEndSession()
{
    FCloseAllowed = true;
}

bool TAdminForm::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::StatusTip:
        ApplicationEventsHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    case QEvent::WindowActivate:
        // After the activation is through: the messages come in a modal box of their own.
        QMetaObject::invokeMethod(this, &TAdminForm::FormActivate, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

void TAdminForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Where no window manager activates windows, coming up for the first time counts as the
    // first activation.
    if (!m_shownBefore) {
        m_shownBefore = true;
        QMetaObject::invokeMethod(this, &TAdminForm::FormActivate, Qt::QueuedConnection);
        // Once the window manager has put its frame around the window, the whole of it is
        // brought onto the screen.
        QTimer::singleShot(FrameSettleMs, this, [this] { keepFrameOnScreen(*this); });
    }
}

void TAdminForm::closeEvent(QCloseEvent* event)
{
    const CloseDecision decision = closeQuery(FAppRegInfo->HideOrClose, FCloseAllowed);
    if (decision.hide)
        hideToTray();
    if (!decision.accept) {
        event->ignore();
        return;
    }
    event->accept();
    FormClose();
    Q_EMIT endRequested(0);
}

void TAdminForm::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    disconnect(m_tableAfterScroll);
    disconnect(m_tableAfterPost);
    m_store.CloseDatabase();
    // The bounds stored at the end are the normal ones, not those of a minimised or maximised
    // window.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

void TAdminForm::FormDestroy()
{
    try {
        FAppRegInfo->storeOnExit();
    } catch (const std::exception& error) {
        showFailure(QString::fromUtf8(error.what()));
    }
    // The icon leaves the notification area and the clipboard is no longer watched.
    delete m_trayIcon;
    m_trayIcon = nullptr;
    delete m_clipboardLookUp;
    m_clipboardLookUp = nullptr;
}

bool TAdminForm::eventFilter(QObject* watched, QEvent* event)
{
    if (m_wheelHandlersAttached && event->type() == QEvent::Wheel) {
        auto& wheel = *static_cast<QWheelEvent*>(event);
        if (wheel.angleDelta().y() < 0)
            GridMouseWheelDown(wheel);
        else
            GridMouseWheelUp(wheel);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// The wheel neither scrolls the grid nor moves the cursor: a word the user reads must not slip
// away under an idle hand on the mouse.
void TAdminForm::GridMouseWheelDown(QWheelEvent& event)
{
    event.accept();
}

void TAdminForm::GridMouseWheelUp(QWheelEvent& event)
{
    event.accept();
}

void TAdminForm::guarded(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& error) {
        showFailure(m_store.FailureMessage(error));
    }
}

void TAdminForm::reconnectToServer()
{
    // Not under a dialog, whose word a fresh reading could move: a change made there connects
    // by itself.
    if (!FNoModalDialog || (m_store.ConnectionLost() && !m_store.Reconnect()))
        return;
    m_reconnectTimer->stop();
    guarded([this] {
        UpdateCaption();
        CheckEmpty();
    });
    ui.StatusBar->showMessage(tr("Connected to the dictionary %1 again.").arg(m_store.filePath()));
}

void TAdminForm::showFailure(const QString& message)
{
    // The box is a modal dialog like any other: no note and no look-up while it waits.
    withModalDialog([this, &message] {
        m_dialogs.showError(this, QString::fromLatin1(TAppRegInfo::ApplicationTitle), message);
    });
}
