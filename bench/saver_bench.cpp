// Measures the full-screen saver on the X server it runs on (start it under xvfb-run):
//  - start to first frame on the screen, beside a bare Qt window's start in the same run;
//  - CPU time over 30 s of a full-screen run with Speed 5, as a share of one core;
//  - peak memory (VmHWM) of that run.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/saver_bench DICT
#include "paint/TRegInfo.h"

#include "bench/Figures.h"
#include "bench/ScreenTiming.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int Rounds = 5;

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: saver_bench DICT\n");
        return 2;
    }
    const QString binDir = QCoreApplication::applicationDirPath();
    const QString saver = binDir + QStringLiteral("/../saver/wordglow");
    const QString bare = binDir + QStringLiteral("/bare_window");

    const ScreenTiming::OwnSettings ownSettings;
    TRegInfo settings(ProgramVariant::Saver);
    settings.DataFile = QDir().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
    settings.Wall = 0;
    settings.Speed = 5;
    settings.EnglishColor = 0x00FF00;
    settings.Save();

    std::vector<double> saverStart, bareStart;
    for (int round = 0; round < Rounds; ++round) {
        QProcess bareRun;
        bareStart.push_back(ScreenTiming::timeToColor(bare, {}, qRgb(0, 255, 0), bareRun, 30000));
        ScreenTiming::stop(bareRun);
        QProcess saverRun;
        saverStart.push_back(ScreenTiming::timeToColor(saver, {QStringLiteral("/s")},
                                                       qRgb(0, 255, 0), saverRun, 30000));
        ScreenTiming::stop(saverRun);
    }
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const double saverMedian = Figures::median(saverStart);
    const double bareMedian = Figures::median(bareStart);
    std::printf("start to first frame at %dx%d: wordglow %.0f ms, bare Qt window %.0f ms, ratio "
                "%.2f (median of %d)\n",
                screen.width(), screen.height(), saverMedian, bareMedian, saverMedian / bareMedian,
                Rounds);

    QProcess run;
    ScreenTiming::timeToColor(saver, {QStringLiteral("/s")}, qRgb(0, 255, 0), run, 30000);
    const double before = Figures::cpuSeconds(run.processId());
    QThread::sleep(30);
    const double used = Figures::cpuSeconds(run.processId()) - before;
    std::printf("full-screen run with Speed 5: %.2f s CPU in 30 s = %.2f%% of one core; "
                "peak memory %s\n",
                used, used / 30 * 100, qPrintable(Figures::peakMemory(run.processId())));
    ScreenTiming::stop(run);
    return 0;
}
