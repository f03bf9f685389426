// The tray icon and its menu on their own, over a window of the test, with the commands the
// main window would hand them. These tests run without a notification area.

#include "editor/TrayIcon.h"
#include "tests/editor/AdminFormFixture.h"

#include <QMenu>
#include <QStyle>

namespace
{

// Fixture that builds the tray over a plain QWidget, handing it three bare actions as its Open,
// About and Exit commands, and its own settings record.
class TrayIconTest : public TempEnvTest
{
protected:
    TrayIconTest()
    {
        // Gives the window a standard icon so the tray has a real icon to take over, which the
        // first test compares by cache key.
        m_window.setWindowIcon(m_window.style()->standardIcon(QStyle::SP_ComputerIcon));
    }

    // Builds a fresh tray on each call, replacing any earlier one; the lambda reads m_mayOpenMenu
    // at call time, so a test can change that flag after create() and the tray sees the new value.
    TrayIcon& create()
    {
        m_tray = std::make_unique<TrayIcon>(
            m_window, TrayIcon::Commands{.open = &m_open, .about = &m_about, .exit = &m_exit},
            m_settings, [this] { return m_mayOpenMenu; });
        return *m_tray;
    }

    // Looks the item up by object name on each call, so create() must have run first or m_tray is
    // null.
    QAction& startStopItem() { return *control<QAction>(m_tray->menu(), "StartStopTMI"); }
    // Renders the item's icon at 16 pixels so its states can be compared as images; QImage
    // equality compares pixels.
    QImage startStopPicture() { return startStopItem().icon().pixmap(16).toImage(); }

    QWidget m_window;
    QAction m_open{QStringLiteral("Open")};
    QAction m_about{QStringLiteral("About")};
    QAction m_exit{QStringLiteral("Exit")};
    TAppRegInfo m_settings;
    bool m_mayOpenMenu = true;
    // Declared last so it is destroyed first, while the window, actions and settings it was given
    // still exist.
    std::unique_ptr<TrayIcon> m_tray;
};

TEST_F(TrayIconTest, IconCarriesTheTitleAndItsMenuTheItemsInOrder)
{
    TrayIcon& tray = create();
    EXPECT_EQ(tray.icon().toolTip(), QStringLiteral("Lumo Vocabulary 2007"));
    // Equal cache keys show the tray took the window's icon data itself.
    EXPECT_EQ(tray.icon().icon().cacheKey(), m_window.windowIcon().cacheKey());
    EXPECT_TRUE(tray.icon().isVisible());
    EXPECT_FALSE(TrayIcon::holdsIcon()) << "no notification area runs here";

    // Separators are written as "-" so the expected list shows where they fall between the items.
    QStringList items;
    for (const QAction* item : tray.menu().actions())
        items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(items, (QStringList{QStringLiteral("Open"), QStringLiteral("About"),
                                  QStringLiteral("-"), QStringLiteral("Start LM"),
                                  QStringLiteral("-"), QStringLiteral("Exit")}));
    EXPECT_EQ(tray.menu().defaultAction(), &m_open);
    EXPECT_EQ(tray.menu().parentWidget(), &m_window);
}

TEST_F(TrayIconTest, StartLmTurnsResidentModeOverAndTheItemFollows)
{
    TrayIcon& tray = create();
    int changes = 0;
    // Counting the signal lets the test tell a click in the menu from an update made elsewhere.
    QObject::connect(&tray, &TrayIcon::residentModeChanged, [&changes] { ++changes; });
    const QImage startPicture = startStopPicture();
    ASSERT_FALSE(startPicture.isNull());

    startStopItem().trigger();
    EXPECT_TRUE(m_settings.ResidentMode);
    EXPECT_EQ(startStopItem().text(), QStringLiteral("Stop LM"));
    EXPECT_NE(startStopPicture(), startPicture);
    EXPECT_EQ(changes, 1);

    startStopItem().trigger();
    EXPECT_FALSE(m_settings.ResidentMode);
    EXPECT_EQ(startStopItem().text(), QStringLiteral("Start LM"));
    EXPECT_EQ(startStopPicture(), startPicture);
    EXPECT_EQ(changes, 2);

    // Changed elsewhere (the options dialog), the item follows when told.
    m_settings.ResidentMode = true;
    tray.UpdateStartStopItem();
    EXPECT_EQ(startStopItem().text(), QStringLiteral("Stop LM"));
    EXPECT_EQ(changes, 2) << "only the menu's own click reports a change";
}

TEST_F(TrayIconTest, StartsWithTheItemAsResidentModeStands)
{
    m_settings.ResidentMode = true;
    create();
    EXPECT_EQ(startStopItem().text(), QStringLiteral("Stop LM"));
}

TEST_F(TrayIconTest, MouseEventsOnTheIcon)
{
    // Each case pairs an activation reason and the menu permission with whether the menu should
    // then be visible and how often Open fires.
    struct Case {
        const char* name;
        QSystemTrayIcon::ActivationReason reason;
        bool mayOpenMenu;
        bool menuOpens;
        int opens;
    };
    const Case cases[] = {
        {"right button", QSystemTrayIcon::Context, true, true, 0},
        {"right button while held back", QSystemTrayIcon::Context, false, false, 0},
        // Open itself decides whether the window may come up while a dialog is open.
        {"double-click", QSystemTrayIcon::DoubleClick, true, false, 1},
        {"double-click while held back", QSystemTrayIcon::DoubleClick, false, false, 1},
        {"single click", QSystemTrayIcon::Trigger, true, false, 0},
        {"middle button", QSystemTrayIcon::MiddleClick, true, false, 0},
    };
    TrayIcon& tray = create();
    int opens = 0;
    QObject::connect(&m_open, &QAction::triggered, [&opens] { ++opens; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter is reset here and the menu closed at the end of each pass, so no case
        // inherits the state of the one before.
        opens = 0;
        m_mayOpenMenu = c.mayOpenMenu;
        // The reason is handed to WMTrayNotify directly, since without a notification area nothing
        // delivers activations.
        tray.WMTrayNotify(c.reason);
        EXPECT_EQ(tray.menu().isVisible(), c.menuOpens);
        EXPECT_EQ(opens, c.opens);
        tray.menu().close();
    }
}

} // namespace
