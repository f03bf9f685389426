// The saver in the root window beside XScreenSaver's own text hack, on the X server it runs on
// (start it with bench/saver-beside-fontglide, or under xvfb-run at 1920x1080):
//  - CPU over 30 s and peak memory of `wordglow --root` with default settings and of
//    `fontglide -root`, the two taking turns on the same display;
//  - where the saver's memory goes: its frame, its background, the desktop snapshot, the window's
//    back buffer, Qt and the libraries (a bare Qt window less its back buffer), the rest;
//  - how soon the full-screen saver's window goes after a key, with the heaviest settings.
//
//   root_bench DICT [FONTGLIDE]
#include "paint/TRegInfo.h"

#include "bench/Figures.h"
#include "bench/ScreenTiming.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

#include <X11/Xlib.h>

namespace
{

// The two programs take turns, so that whatever else the machine does weighs on both alike.
constexpr int Turns = 3;
constexpr int SecondsPerTurn = 10;
constexpr int SettleMs = 2000;
constexpr int InputRounds = 10;

struct RunFigures {
    double cpuSeconds = 0;
    double seconds = 0;
    double peakMb = 0;
    double cpuShare() const { return seconds > 0 ? cpuSeconds / seconds : 0; } // of one core
    void add(const RunFigures& turn)
    {
        cpuSeconds += turn.cpuSeconds;
        seconds += turn.seconds;
        peakMb = std::max(peakMb, turn.peakMb);
    }
};

// Runs program for the settle time and the measured time; its CPU over the measured time and
// its peak memory over the whole run.
RunFigures measure(const QString& program, const QStringList& arguments, int seconds)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        std::fprintf(stderr, "%s does not start\n", qPrintable(program));
        return {};
    }
    QThread::msleep(SettleMs);
    const double before = Figures::cpuSeconds(process.processId());
    QThread::sleep(unsigned(seconds));
    RunFigures figures;
    figures.cpuSeconds = Figures::cpuSeconds(process.processId()) - before;
    figures.seconds = seconds;
    figures.peakMb = Figures::peakMegabytes(process.processId());
    ScreenTiming::stop(process);
    return figures;
}

double megabytes(const QImage& image)
{
    return double(image.sizeInBytes()) / (1024 * 1024);
}

::Display* display()
{
    return qApp->nativeInterface<QNativeInterface::QX11Application>()->display();
}

int ignoreErrors(::Display*, XErrorEvent*)
{
    return 0;
}

bool viewable(::Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display(), window, &attributes) &&
           attributes.map_state == IsViewable;
}

// The first viewable window titled title, or 0.
::Window findWindow(const QString& title)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')});
    search.waitForFinished();
    return ::Window(
        QString::fromLatin1(search.readAllStandardOutput()).section('\n', 0, 0).toULong());
}

// Milliseconds from a key pressed at a random moment of a full-screen run until its window is
// no longer on the screen; the key is sent by xdotool, whose start is counted in.
std::vector<double> closingTimes(const QString& saver)
{
    XSetErrorHandler(ignoreErrors);
    std::vector<double> times;
    for (int round = 0; round < InputRounds; ++round) {
        QProcess run;
        run.start(saver, {QStringLiteral("/s")});
        ::Window window = 0;
        QElapsedTimer waited;
        waited.start();
        while (!window && waited.elapsed() < 20000)
            window = findWindow(QStringLiteral("Lumo Vocabulary Screen Saver"));
        if (!window) {
            std::fprintf(stderr, "the saver showed no window\n");
            ScreenTiming::stop(run);
            continue;
        }
        QThread::msleep(200 + QRandomGenerator::global()->bounded(2000));
        QElapsedTimer timer;
        timer.start();
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("a")});
        while (viewable(window) && timer.elapsed() < 10000)
            QThread::usleep(500);
        times.push_back(timer.nsecsElapsed() / 1e6);
        run.waitForFinished(10000);
        ScreenTiming::stop(run);
    }
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: root_bench DICT [FONTGLIDE]\n");
        return 2;
    }
    const QString binDir = QCoreApplication::applicationDirPath();
    const QString saver = binDir + QStringLiteral("/../saver/wordglow");
    const QString bare = binDir + QStringLiteral("/bare_window");
    const QString fontglide = argc == 3 ? QString::fromLocal8Bit(argv[2])
                                        : QStringLiteral("/usr/libexec/xscreensaver/fontglide");
    const QSize screen = QGuiApplication::primaryScreen()->size();

    const ScreenTiming::OwnSettings ownSettings;
    // Default settings but for the dictionary.
    TRegInfo settings(ProgramVariant::Saver);
    settings.DataFile = QDir().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
    settings.Save();

    const bool haveFontglide = QFileInfo(fontglide).isExecutable();
    RunFigures ours;
    RunFigures theirs;
    for (int turn = 0; turn < Turns; ++turn) {
        ours.add(measure(saver, {QStringLiteral("--root")}, SecondsPerTurn));
        if (haveFontglide)
            theirs.add(measure(fontglide, {QStringLiteral("-root")}, SecondsPerTurn));
    }
    std::printf("at %dx%d, %d s each in %d turns of %d s, taking turns on this display:\n",
                screen.width(), screen.height(), Turns * SecondsPerTurn, Turns, SecondsPerTurn);
    std::printf("  wordglow --root (default settings): %.2f%% of one core, peak memory %.1f MB\n",
                ours.cpuShare() * 100, ours.peakMb);
    if (haveFontglide) {
        std::printf(
            "  fontglide -root:                    %.2f%% of one core, peak memory %.1f MB\n",
            theirs.cpuShare() * 100, theirs.peakMb);
        const double ratio = theirs.cpuShare() > 0 ? ours.cpuShare() / theirs.cpuShare() : 0.0;
        Figures::goal(QStringLiteral("saver CPU beside fontglide, default settings, %1x%2")
                          .arg(screen.width())
                          .arg(screen.height()),
                      QStringLiteral("%1x").arg(ratio, 0, 'f', 2), QStringLiteral("at most 0.5x"),
                      ratio <= 0.5);
    } else {
        std::printf("  fontglide: %s not found (Debian package xscreensaver-data-extra)\n",
                    qPrintable(fontglide));
    }
    Figures::goal(
        QStringLiteral("saver peak memory, %1x%2").arg(screen.width()).arg(screen.height()),
        QStringLiteral("%1 MB").arg(ours.peakMb, 0, 'f', 1), QStringLiteral("at most 40 MB"),
        ours.peakMb <= 40);

    // The pictures the engine keeps are 24-bit at the window's size. A bare Qt window of the
    // same size stands for Qt and the libraries, less the back buffer Qt keeps for it, which the
    // saver does without: its frame is put on the window as it is.
    const QImage frame(screen, QImage::Format_BGR888);
    const QImage backBuffer(screen, QImage::Format_RGB32);
    const RunFigures bareWindow = measure(bare, {}, 1);
    const double qtAndLibraries = bareWindow.peakMb - megabytes(backBuffer);
    const double rest = ours.peakMb - qtAndLibraries - 2 * megabytes(frame);
    std::printf("where wordglow's %.1f MB go:\n"
                "  frame %.1f MB, background %.1f MB (the desktop snapshot is read into it, no "
                "copy kept),\n"
                "  window back buffer none (a bare Qt window keeps %.1f MB of its %.1f MB peak "
                "for one),\n"
                "  Qt and the libraries %.1f MB, the rest (fonts, dictionary, worker) %.1f MB\n",
                ours.peakMb, megabytes(frame), megabytes(frame), megabytes(backBuffer),
                bareWindow.peakMb, qtAndLibraries, rest);

    TRegInfo heavy(ProgramVariant::Saver);
    heavy.Load();
    heavy.EnglishSize = heavy.TranscriptionSize = heavy.BulgarianSize = 168;
    heavy.Shadow = 2;
    heavy.AlphaColors = true;
    heavy.Speed = 1;
    heavy.BGDelay = 1;
    heavy.ShowTime = true;
    heavy.Save();
    const std::vector<double> closing = closingTimes(saver);
    if (!closing.empty())
        std::printf(
            "key to full-screen window gone (168-point fonts, real shadows, alpha, Speed 1, "
            "BGDelay 1): median %.0f ms, slowest %.0f ms of %zu\n",
            Figures::median(closing), Figures::percentile(closing, 1), closing.size());
    return 0;
}
