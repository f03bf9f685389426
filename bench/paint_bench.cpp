// Times the paint engine: ComposeFrame at 1920x1080 and 3840x2160 for each background with every
// shadow and with alpha colours off and on, a fade step, the clock, and the load of a 6000 x 4000
// JPEG for a 1920x1080 screen. Beside each figure: one memcpy of the frame, measured in the same
// run. Run it under xvfb-run so that the desktop snapshot is a real one.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/paint_bench DICT
#include "bench/Figures.h"
#include "paint/TPaintMachine.h"
#include "store/ScreenSaverDataModule.h"
#include "support/LumoGraphics.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace
{

constexpr int Rounds = 9;

double medianMs(const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < Rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return Figures::median(std::move(times));
}

double memcpyMs(QSize size)
{
    std::vector<char> from(size_t(size.width()) * size.height() * 3, 1);
    std::vector<char> to(from.size());
    return medianMs([&] { std::memcpy(to.data(), from.data(), from.size()); });
}

QString writePhoto(const QString& folder)
{
    QImage photo(6000, 4000, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient gradient(0, 0, 6000, 4000);
    gradient.setColorAt(0, QColor(20, 60, 120));
    gradient.setColorAt(1, QColor(220, 180, 90));
    painter.fillRect(photo.rect(), gradient);
    painter.end();
    const QString file = folder + QStringLiteral("/photo.jpg");
    photo.save(file, "JPG", 90);
    return file;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: paint_bench DICT\n");
        return 2;
    }
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const QString dictionary = QDir().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
    const QString photo = writePhoto(config.path());

    const double load = medianMs([&] { LoadPicture(photo, QSize(1920, 1080)); });
    std::printf("LoadPicture of a 6000x4000 JPEG for 1920x1080: %.1f ms\n", load);

    struct Wall {
        const char* name;
        int wall;
    };
    for (const QSize size : {QSize(1920, 1080), QSize(3840, 2160)}) {
        std::printf("\n%dx%d, one memcpy of the frame: %.2f ms\n", size.width(), size.height(),
                    memcpyMs(size));
        for (const Wall wall : {Wall{"black", 0}, Wall{"snapshot", 1}, Wall{"picture", 2}}) {
            for (const int shadow : {0, 1, 2}) {
                for (const bool alpha : {false, true}) {
                    TRegInfo settings(ProgramVariant::Saver);
                    settings.DataFile = dictionary;
                    settings.Wall = wall.wall;
                    settings.BackgroundFile = photo;
                    settings.Shadow = shadow;
                    settings.AlphaColors = alpha;
                    settings.BGDelay = 3;
                    settings.Speed = 5;
                    settings.Save();
                    TScreenSaverDataModule store(ProgramVariant::Saver);
                    TPaintMachine machine(
                        size.width(), size.height(), store,
                        PaintEnvironment{ProgramVariant::Saver, true, size, 0, nullptr, 0});
                    machine.ConnectDatabase();
                    // A frame with a message instead of a word would be timed as if it were one.
                    if (!machine.Messages.isEmpty()) {
                        std::fprintf(stderr, "paint_bench: %s\n",
                                     qPrintable(machine.Messages.join(QStringLiteral("; "))));
                        return 1;
                    }
                    const double compose = medianMs([&] { machine.ComposeFrame(); });
                    const double step = medianMs([&] { machine.DrawTranslationStep(7); });
                    const double clock = medianMs([&] { machine.DrawClock(); });
                    std::printf("  %-8s shadow %d alpha %-3s: ComposeFrame %6.2f ms, "
                                "DrawTranslationStep %5.2f ms, DrawClock %5.2f ms\n",
                                wall.name, shadow, alpha ? "on" : "off", compose, step, clock);
                }
            }
        }
    }
    return 0;
}
