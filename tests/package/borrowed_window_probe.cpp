// Runs a screen saver command the way XScreenSaver does, inside a window of its own handed over
// in XSCREENSAVER_WINDOW, and tells whether a word in the default English colour (blue) appears in
// that window. The package test uses it on the installed saver.
//
//   borrowed_window_probe PROGRAM [ARGUMENT...]     exit status 0 when the word was drawn
#include "tests/e2e/X11Session.h"

#include <QApplication>
#include <QProcess>
#include <QWidget>
#include <cstdio>

using namespace X11Session;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    const QStringList command = QCoreApplication::arguments().mid(1);
    if (command.isEmpty()) {
        std::fputs("Usage: borrowed_window_probe PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }

    QWidget host;
    host.setWindowTitle(QStringLiteral("host"));
    host.setAttribute(Qt::WA_NativeWindow);
    host.resize(800, 600);
    host.show();
    waitFor([] { return !visibleWindows(QStringLiteral("host")).isEmpty(); }, 5000);

    QProcess saver;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XSCREENSAVER_WINDOW"),
                       QStringLiteral("0x%1").arg(host.winId(), 0, 16));
    saver.setProcessEnvironment(environment);
    saver.setProcessChannelMode(QProcess::ForwardedChannels);
    saver.start(command.first(), command.mid(1));

    const QRgb blue = qRgb(0, 0, 255);
    const bool drawn =
        waitFor([&] { return countColor(screenshot(host.winId()), blue) > 500; }, 20000);
    std::printf("%d blue pixels in the host window\n", countColor(screenshot(host.winId()), blue));
    saver.terminate();
    if (!saver.waitForFinished(5000))
        saver.kill();
    return drawn ? 0 : 1;
}
