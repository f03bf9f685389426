#include <QApplication>
#include <gtest/gtest.h>

// End-to-end tests drive the real programs on a real X server (Xvfb): they need the xcb
// platform, for host windows of their own and for screenshots.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The tests check the English texts, also where the desktop speaks Bulgarian; the programs
    // they start inherit the choice. Tests of the translation choose their language themselves.
    qputenv("LANGUAGE", "en");
    // The editor's reports run a web engine, whose sandbox does not start for root, as CI runs.
    // The editor sets this itself when it runs as root; the tests say so for any user, so that
    // every run takes the same path.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // A desktop names its session bus. With none named, the D-Bus library tries to start one for
    // the display (dbus-launch, absent on these machines) and keeps a buffer from the failed try,
    // which the leak check of the sanitizer round reports in every program with a window. The
    // programs are given a bus address with no bus behind it: as before, nothing answers there
    // (the tray icon docks by XEmbed either way), and the library makes no such try.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/lumo-tests-have-no-session-bus");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
