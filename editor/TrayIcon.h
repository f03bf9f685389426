#pragma once

#include <QObject>
#include <QSystemTrayIcon>
#include <functional>

class QAction;
class QMenu;
class QWidget;
class TAppRegInfo;

// The editor's icon in the notification area, with the application title as its tip, and its
// menu: Open (the default, also a double-click on the icon), About, Start LM / Stop LM, Exit.
// The menu is opened by hand, not handed to the icon, so that it stays shut while the main
// window holds it back.
class TrayIcon : public QObject
{
    Q_OBJECT

public:
    // The main window's commands that the menu offers.
    struct Commands {
        QAction* open = nullptr;
        QAction* about = nullptr;
        QAction* exit = nullptr;
    };

    // window: the main window, whose icon the tray shows and which the menu belongs to.
    // mayOpenMenu: false while the main window holds the menu back (a modal dialog is open).
    // Start LM / Stop LM turns settings.ResidentMode over.
    TrayIcon(QWidget& window, const Commands& commands, TAppRegInfo& settings,
             std::function<bool()> mayOpenMenu);
    // Takes the icon out of the notification area.
    ~TrayIcon() override;

    // Whether a notification area holds the icon; without one, hiding the window would lose it.
    static bool holdsIcon();

    // A mouse event on the icon: the right button opens the menu, a double-click opens the
    // window, anything else does nothing.
    void WMTrayNotify(QSystemTrayIcon::ActivationReason reason);
    // Start LM or Stop LM, as Resident Mode stands.
    void UpdateStartStopItem();
    // Start LM / Stop LM.
    void StartStopTMIClick();

    const QSystemTrayIcon& icon() const { return *m_icon; }
    QMenu& menu() const { return *TrayPopupMenu; }

Q_SIGNALS:
    // Resident Mode was turned over from the menu.
    void residentModeChanged();

private:
    void CreateTrayIcon(const QWidget& window);

    TAppRegInfo& m_settings;
    std::function<bool()> m_mayOpenMenu;
    QAction* m_open;
    QMenu* TrayPopupMenu;
    QAction* StartStopTMI = nullptr;
    QSystemTrayIcon* m_icon = nullptr;
};
