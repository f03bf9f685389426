/*
 * Times a program's start from outside by polling screenshots of the primary screen until a pixel
 * of a chosen colour appears. It then stops the program by asking it to end, or by force.
 * OwnSettings points the configuration and runtime folders at a private temporary folder, for this
 * process and for the programs it starts, which inherit its environment.
 */
#include "bench/ScreenTiming.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cstdio>

namespace ScreenTiming
{

bool screenShows(QRgb color)
{
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
    // Only every second row is checked, which halves the work; an area of the colour two rows tall
    // is still found.
    for (int y = 0; y < screen.height(); y += 2) {
        const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        // RGB32 pixels are 0xffRRGGBB, so masking with 0xFFFFFF compares the colour alone.
        for (int x = 0; x < screen.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (color & 0xFFFFFF))
                return true;
    }
    return false;
}

double timeToColor(const QString& program, const QStringList& arguments, QRgb color,
                   QProcess& process, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The timer starts before the process does, so process startup counts.
    process.start(program, arguments);
    while (!screenShows(color)) {
        if (timer.elapsed() > timeoutMs) {
            std::fprintf(stderr, "%s showed nothing within %d ms\n", qPrintable(program),
                         timeoutMs);
            return -1;
        }
        // The 2 ms sleep plus each grab's own time sets the resolution.
        QThread::msleep(2);
    }
    return timer.nsecsElapsed() / 1e6;
}

void stop(QProcess& process)
{
    process.terminate();
    // The program gets 10 s to end after terminate, then is killed; the last wait reaps it.
    if (!process.waitForFinished(10000))
        process.kill();
    process.waitForFinished();
}

OwnSettings::OwnSettings()
{
    qputenv("XDG_CONFIG_HOME", m_folder.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", m_folder.path().toLocal8Bit());
    // Owner-only access, as a runtime folder requires.
    QFile::setPermissions(m_folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace ScreenTiming
