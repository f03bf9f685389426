/*
 * Puts the main window's icon in the notification area and builds its menu from the window's Open,
 * About and Exit actions, with its own Start LM / Stop LM item. Activations of the icon arrive at
 * WMTrayNotify. The Start/Stop item turns ResidentMode over in the shared settings, relabels
 * itself and signals the change. The menu belongs to the window; the icon belongs to this object,
 * which is itself a child of the window.
 */
#include "editor/TrayIcon.h"

#include "editor/TAppRegInfo.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QStyle>
#include <QWidget>
#include <utility>

TrayIcon::TrayIcon(QWidget& window, const Commands& commands, TAppRegInfo& settings,
                   std::function<bool()> mayOpenMenu)
    : QObject(&window), m_settings(settings), m_mayOpenMenu(std::move(mayOpenMenu)),
      m_open(commands.open), TrayPopupMenu(new QMenu(&window))
{
    TrayPopupMenu->setObjectName(QStringLiteral("TrayPopupMenu"));
    TrayPopupMenu->addAction(commands.open);
    TrayPopupMenu->setDefaultAction(commands.open);
    TrayPopupMenu->addAction(commands.about);
    TrayPopupMenu->addSeparator();
    StartStopTMI = TrayPopupMenu->addAction(QString());
    StartStopTMI->setObjectName(QStringLiteral("StartStopTMI"));
    connect(StartStopTMI, &QAction::triggered, this, &TrayIcon::StartStopTMIClick);
    TrayPopupMenu->addSeparator();
    TrayPopupMenu->addAction(commands.exit);
    CreateTrayIcon(window);
    // The item was added without text at 295; its label and icon come from ResidentMode as it
    // stands at start.
    UpdateStartStopItem();
}

TrayIcon::~TrayIcon()
{
    m_icon->hide();
}

void TrayIcon::CreateTrayIcon(const QWidget& window)
{
    m_icon = new QSystemTrayIcon(window.windowIcon(), this);
    m_icon->setObjectName(QStringLiteral("TrayIcon"));
    m_icon->setToolTip(QString::fromLatin1(TAppRegInfo::ApplicationTitle));
    connect(m_icon, &QSystemTrayIcon::activated, this, &TrayIcon::WMTrayNotify);
    m_icon->show();
}

bool TrayIcon::holdsIcon()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::WMTrayNotify(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Context:
        // Asked on every right click; mayOpenMenu must hold a callable.
        if (m_mayOpenMenu())
            TrayPopupMenu->popup(QCursor::pos());
        break;
    case QSystemTrayIcon::DoubleClick:
        // Open looks for itself whether the window may come up now.
        m_open->trigger();
        break;
    default:
        break;
    }
}

void TrayIcon::StartStopTMIClick()
{
    // Kept with the other settings when the editor ends.
    m_settings.ResidentMode = !m_settings.ResidentMode;
    // Relabelled before the signal, so listeners find the menu already showing the new state.
    UpdateStartStopItem();
    Q_EMIT residentModeChanged();
}

void TrayIcon::UpdateStartStopItem()
{
    const bool on = m_settings.ResidentMode;
    StartStopTMI->setText(on ? tr("Stop LM") : tr("Start LM"));
    StartStopTMI->setIcon(
        TrayPopupMenu->style()->standardIcon(on ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
}
