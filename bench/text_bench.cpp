// What drawing a line of the saver's words costs. With the default settings every line is drawn
// twice, a black shadow 5 pixels down and right and then the text, the word at 72 points
// (96 pixels, which Qt fills as a path) and the lines below at 48 (64 pixels, from Qt's glyph
// cache). For each line this prints:
//  - the CPU time, counting every thread of the process, of Qt's own drawText: Qt 6.4 hands the
//    pieces of each large fill to its global thread pool and waits for them;
//  - the same for drawPlainText, which fills the outline of large text on one pool thread, in one
//    piece, with the same pixels;
//  - how many pixels would differ from the two calls if the shadow and the text were both put
//    through one rasterisation of the line, blended as Qt blends: Qt's rasterisation is not the
//    same at every position, so the shadow's pixels cannot be taken from the text's.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/text_bench
#include "bench/Figures.h"
#include "support/LumoGraphics.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace
{

constexpr int Rounds = 9;
constexpr int DrawsPerRound = 20;
constexpr int ShadowOffset = 5;
constexpr quint32 Black = 0x000000;
constexpr quint32 Yellow = 0x00FFFF;

struct Line {
    const char* family;
    int points;
    QString text;
};

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The median CPU time of one call of draw, over all threads of the process.
template <typename Draw> double cpuMsPerDraw(const Draw& draw)
{
    std::vector<double> rounds;
    for (int round = 0; round < Rounds; ++round) {
        const double start = processCpuMs();
        for (int i = 0; i < DrawsPerRound; ++i)
            draw();
        rounds.push_back((processCpuMs() - start) / DrawsPerRound);
    }
    return Figures::median(std::move(rounds));
}

QImage noise(QSize size)
{
    QImage image = createBitmap(size);
    QRandomGenerator random(11);
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < 3 * image.width(); ++x)
            row[x] = uchar(random.bounded(256));
    }
    return image;
}

// Qt's rounded division by 255 of a product of two bytes.
unsigned byteMul(unsigned value, unsigned alpha)
{
    const unsigned t = value * alpha;
    return (t + (t >> 8) + 0x80) >> 8;
}

// Puts color through coverage, placed with its top-left corner at (x, y), the way Qt blends an
// opaque pen over the pixels a fill covers partly.
void blendThrough(QImage& target, const QImage& coverage, int x, int y, quint32 color)
{
    const unsigned channel[3] = {(color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF};
    for (int row = 0; row < coverage.height(); ++row) {
        const uchar* alpha = coverage.constScanLine(row);
        uchar* pixel = target.scanLine(y + row) + 3 * x;
        for (int column = 0; column < coverage.width(); ++column, pixel += 3) {
            const unsigned a = alpha[column];
            for (int c = 0; c < 3 && a != 0; ++c)
                pixel[c] = uchar(byteMul(channel[c], a) + byteMul(pixel[c], 255 - a));
        }
    }
}

struct Difference {
    int differing = 0;
    int touched = 0;
};

Difference oneRasterisation(const QImage& background, const QFont& font, const QString& text)
{
    // Far enough from the edges for the rasterisation's margin.
    const int x = 40;
    const int y = 40;
    QImage twice = background.copy();
    drawPlainText(twice, font, Black, x + ShadowOffset, y + ShadowOffset, text);
    drawPlainText(twice, font, Yellow, x, y, text);

    const QSize extent = textExtent(font, text);
    const int margin = extent.height() / 4;
    QImage coverage(extent + QSize(2 * margin, 2 * margin), QImage::Format_Alpha8);
    coverage.fill(0);
    coverage.setDotsPerMeterX(background.dotsPerMeterX());
    coverage.setDotsPerMeterY(background.dotsPerMeterY());
    {
        QPainter painter(&coverage);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(margin, margin + painter.fontMetrics().ascent(), text);
    }
    QImage once = background.copy();
    blendThrough(once, coverage, x + ShadowOffset - margin, y + ShadowOffset - margin, Black);
    blendThrough(once, coverage, x - margin, y - margin, Yellow);

    Difference result;
    for (int row = 0; row < once.height(); ++row) {
        for (int column = 0; column < once.width(); ++column) {
            const uchar* a = twice.constScanLine(row) + 3 * column;
            const uchar* b = once.constScanLine(row) + 3 * column;
            const uchar* clean = background.constScanLine(row) + 3 * column;
            result.touched += std::memcmp(a, clean, 3) != 0 || std::memcmp(b, clean, 3) != 0;
            result.differing += std::memcmp(a, b, 3) != 0;
        }
    }
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const std::vector<Line> lines{
        {"Arial", 72, QStringLiteral("Hospitality")},
        {"Lucida Sans Unicode", 48,
         QString::fromUtf8("[\u02CCh\u0252sp\u026A\u02C8t\u00E6l\u026Ati]")},
        {"Lucida Sans Unicode", 48, QString::fromUtf8("гостоприемство, хинка\u0301ли")},
    };
    QImage frame = createBitmap(QSize(1920, 1080));
    const QImage background = noise(QSize(1920, 300));
    std::printf("a line on a 1920x1080 frame, CPU of all threads per call, median of %d x %d:\n",
                Rounds, DrawsPerRound);
    for (const Line& line : lines) {
        QFont font(QString::fromLatin1(line.family));
        font.setPointSize(line.points);
        const double qts = cpuMsPerDraw([&] {
            QPainter painter(&frame);
            painter.setFont(font);
            painter.setPen(toQColor(Yellow));
            painter.drawText(100, 10 + painter.fontMetrics().ascent(), line.text);
        });
        const double ours =
            cpuMsPerDraw([&] { drawPlainText(frame, font, Yellow, 100, 10, line.text); });
        const Difference difference = oneRasterisation(background, font, line.text);
        std::printf("  %s %d pt \"%s\": drawText %.3f ms, drawPlainText %.3f ms; shadow and text "
                    "from one rasterisation: %d of %d touched pixels differ\n",
                    line.family, line.points, qPrintable(line.text), qts, ours,
                    difference.differing, difference.touched);
    }
    return 0;
}
