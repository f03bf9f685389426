// What keeps the editor at hand while the user works elsewhere: learning notes, the tray icon and
// the clipboard capture. They run on the main window's thread, exist only when the dictionary
// opened at start, and all stand still while FNoModalDialog is false, so that nothing moves the
// current word under an open dialog or between the delete question and the deletion.

#include "editor/TAdminForm.h"

#include "editor/TAppRegInfo.h"
#include "store/ScreenSaverDataModule.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
#include <QTimer>

namespace
{

// A learning note is due once per period; the timer only looks.
constexpr int LearnTimerInterval = 1000;

const char16_t* noteText(const QString& text)
{
    // QString keeps its characters zero-terminated and never hands out null.
    return reinterpret_cast<const char16_t*>(text.utf16());
}

} // namespace

void TAdminForm::createResidentParts()
{
    LearnTimer = new QTimer(this);
    LearnTimer->setObjectName(QStringLiteral("LearnTimer"));
    connect(LearnTimer, &QTimer::timeout, this, &TAdminForm::LearnTimerTimer);

    TrayPopupMenu = new QMenu(this);
    TrayPopupMenu->setObjectName(QStringLiteral("TrayPopupMenu"));
    TrayPopupMenu->addAction(ui.Open);
    TrayPopupMenu->setDefaultAction(ui.Open);
    TrayPopupMenu->addAction(ui.About);
    TrayPopupMenu->addSeparator();
    StartStopTMI = TrayPopupMenu->addAction(QString());
    StartStopTMI->setObjectName(QStringLiteral("StartStopTMI"));
    connect(StartStopTMI, &QAction::triggered, this, &TAdminForm::StartStopTMIClick);
    TrayPopupMenu->addSeparator();
    TrayPopupMenu->addAction(ui.Exit);
}

// Learning notes

void TAdminForm::RestartLearnTimer()
{
    FLastNoteTick = m_clock.ticks();
    LearnTimer->setInterval(LearnTimerInterval);
    if (FAppRegInfo->ResidentMode && m_dataSource)
        LearnTimer->start();
    else
        LearnTimer->stop();
}

void TAdminForm::LearnTimerTimer()
{
    // Unsigned 32-bit throughout, so that a period spanning the tick count's wrap still ends on
    // time.
    const quint32 now = m_clock.ticks();
    const quint32 elapsed = now - FLastNoteTick;
    const quint32 period = quint32(FAppRegInfo->SequenceInterval) * 1000u;
    if (elapsed <= period)
        return;
    // A new period starts whether or not a note comes of this one.
    FLastNoteTick = now;
    if (!FNoModalDialog || !m_notes.canShow())
        return;
    guarded([this] {
        if (!m_store.IsEmpty())
            ShowLearningNote();
    });
}

void TAdminForm::ShowLearningNote()
{
    TEnBgRecord record;
    m_store.ReadRandomRecord(record);
    // The previous note's texts go now; the library may read these until the next note.
    FNoteRecord = std::move(record);
    m_noteSettings = FAppRegInfo->toNotepopSettings();
    m_notes.showLearnForm(&m_noteSettings, noteText(FNoteRecord.English),
                          noteText(FNoteRecord.Bulgarian), noteText(FNoteRecord.Transcription),
                          FNoteRecord.Level);
    speakNoteWord();
}

void TAdminForm::StartStopTMIClick()
{
    // Kept with the other settings when the editor ends.
    FAppRegInfo->ResidentMode = !FAppRegInfo->ResidentMode;
    UpdateStartStopItem();
    RestartLearnTimer();
}

void TAdminForm::UpdateStartStopItem()
{
    const bool on = FAppRegInfo->ResidentMode;
    StartStopTMI->setText(on ? QStringLiteral("Stop LM") : QStringLiteral("Start LM"));
    StartStopTMI->setIcon(style()->standardIcon(on ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
}

// Tray icon

void TAdminForm::CreateTrayIcon()
{
    m_trayIcon = new QSystemTrayIcon(windowIcon(), this);
    m_trayIcon->setObjectName(QStringLiteral("TrayIcon"));
    m_trayIcon->setToolTip(QString::fromLatin1(TAppRegInfo::ApplicationTitle));
    // The menu is opened by hand, not handed to the icon, so that it stays shut while a dialog
    // is open.
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &TAdminForm::WMTrayNotify);
    m_trayIcon->show();
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        ui.StatusBar->showMessage(
            QStringLiteral("No notification area is running: Hide minimises the window."));
}

void TAdminForm::DestroyTrayIcon()
{
    if (!m_trayIcon)
        return;
    m_trayIcon->hide();
    delete m_trayIcon;
    m_trayIcon = nullptr;
}

bool TAdminForm::trayHoldsIcon() const
{
    return m_trayIcon && QSystemTrayIcon::isSystemTrayAvailable();
}

void TAdminForm::WMTrayNotify(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Context:
        if (FNoModalDialog)
            TrayPopupMenu->popup(QCursor::pos());
        break;
    case QSystemTrayIcon::DoubleClick:
        ui.Open->trigger();
        break;
    default:
        break;
    }
}

void TAdminForm::hideToTray()
{
    if (trayHoldsIcon())
        hide();
    else
        showMinimized();
}

void TAdminForm::showAtStart()
{
    if (m_showOnStart)
        show();
    else if (m_trayIcon && !QSystemTrayIcon::isSystemTrayAvailable())
        showMinimized();
}

// Clipboard capture

void TAdminForm::JoinClipboardViewers()
{
    m_clipboardViewer = connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                                &TAdminForm::WMDrawClipboard);
}

void TAdminForm::WMDrawClipboard()
{
    if (FBusy || !FNoModalDialog || !FAppRegInfo->CopyFromClipboard)
        return;
    const QClipboard& clipboard = *QGuiApplication::clipboard();
    // The editor's own copies are not look-ups.
    if (clipboard.ownsClipboard())
        return;
    const QMimeData* data = clipboard.mimeData();
    if (!data || !data->hasText())
        return;
    const QString text = data->text();
    // A program that ends takes its clipboard text with it, and that change comes empty.
    if (text.isEmpty())
        return;
    ui.SearchEdit->setText(text);
    // Once more for the same text, which the field does not report as a change.
    SearchEditChange();
    ComeForward();
}

void TAdminForm::ComeForward()
{
    if (!FNoModalDialog)
        return;
    // X11 lets a program bring its own window to the front; no second copy is needed for it.
    bringForward();
}
