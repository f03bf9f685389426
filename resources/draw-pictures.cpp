// Draws the pictures of the saver's properties dialog into this folder: the monitor of the
// preview, the program picture and the button glyphs; and into icons/ the program's icon for
// desktop menus, at every size the icon theme asks for. They are kept as PNG files so that the
// build does not depend on this program; run it again by hand after changing a picture:
//
//   g++ -std=c++20 -fPIC draw-pictures.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/draw
//   QT_QPA_PLATFORM=offscreen /tmp/draw
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace
{

constexpr QRgb Magenta = qRgb(255, 0, 255);

// The monitor is drawn smoothly onto a transparent canvas; then every pixel that is at least
// half covered becomes opaque and the rest becomes the magenta that the dialog leaves out. So no
// edge pixel is a blend of the monitor with magenta, which would show as a pink fringe.
QImage flattenOnMagenta(const QImage& drawn)
{
    QImage result(drawn.size(), QImage::Format_RGB888);
    const QImage plain = drawn.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb p = plain.pixel(x, y);
            result.setPixel(x, y, qAlpha(p) >= 128 ? qRgb(qRed(p), qGreen(p), qBlue(p)) : Magenta);
        }
    return result;
}

void drawMonitor()
{
    QImage canvas(200, 200, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);

    // Foot and neck.
    QLinearGradient foot(0, 176, 0, 196);
    foot.setColorAt(0, QColor(120, 124, 132));
    foot.setColorAt(1, QColor(52, 54, 60));
    p.setPen(QPen(QColor(40, 42, 46), 1));
    p.setBrush(foot);
    p.drawRoundedRect(QRectF(46.5, 180.5, 107, 14), 7, 7);
    QLinearGradient neck(86, 0, 114, 0);
    neck.setColorAt(0, QColor(70, 72, 78));
    neck.setColorAt(0.5, QColor(150, 154, 162));
    neck.setColorAt(1, QColor(70, 72, 78));
    p.setBrush(neck);
    QPainterPath stem;
    stem.moveTo(89.5, 160);
    stem.lineTo(110.5, 160);
    stem.lineTo(114.5, 183.5);
    stem.lineTo(85.5, 183.5);
    stem.closeSubpath();
    p.drawPath(stem);

    // Bezel: silver, darker toward the bottom, with a thin dark rim.
    QLinearGradient bezel(0, 2, 0, 164);
    bezel.setColorAt(0, QColor(214, 218, 224));
    bezel.setColorAt(0.5, QColor(176, 180, 188));
    bezel.setColorAt(1, QColor(120, 124, 132));
    p.setPen(QPen(QColor(48, 50, 56), 1.2));
    p.setBrush(bezel);
    p.drawRoundedRect(QRectF(5.5, 1.5, 189, 162), 7, 7);

    // A sunken edge around the screen.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(64, 66, 72));
    p.drawRect(QRectF(14, 10, 172, 136));
    p.setBrush(QColor(232, 234, 238));
    p.drawRect(QRectF(15, 145, 171, 1));
    p.drawRect(QRectF(185, 11, 1, 135));

    // Power light and buttons.
    p.setBrush(QColor(40, 200, 70));
    p.drawEllipse(QPointF(178, 154), 2.2, 2.2);
    p.setBrush(QColor(96, 100, 108));
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(146 + 8 * i, 152.5, 5, 3), 1, 1);
    p.setPen(QColor(92, 96, 104));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(20, 148, 80, 12), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("LUMO"));
    p.end();

    QImage monitor = flattenOnMagenta(canvas);
    // The screen the preview frame covers: exactly black, exactly where the dialog draws.
    QPainter screen(&monitor);
    screen.fillRect(QRect(16, 12, 168, 132), Qt::black);
    screen.end();
    monitor.save(QStringLiteral("monitor.png"));
}

// The program picture: a small dark-blue card with an English and a Cyrillic letter.
QImage programPicture(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal s = size / 32.0;
    QLinearGradient card(0, 0, 0, size);
    card.setColorAt(0, QColor(54, 112, 214));
    card.setColorAt(1, QColor(18, 40, 110));
    p.setPen(QPen(QColor(10, 22, 70), s));
    p.setBrush(card);
    p.drawRoundedRect(QRectF(1.5 * s, 1.5 * s, 29 * s, 29 * s), 6 * s, 6 * s);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(int(17 * s));
    p.setFont(font);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRectF(3 * s, 2 * s, 16 * s, 20 * s), Qt::AlignCenter, QStringLiteral("L"));
    p.setPen(QColor(255, 214, 64));
    p.drawText(QRectF(13 * s, 10 * s, 16 * s, 20 * s), Qt::AlignCenter, QStringLiteral("\u0431"));
    return image;
}

// A check mark: green when the button can be pressed, grey when it cannot.
QImage checkGlyph(const QColor& color, const QColor& outline)
{
    QImage image(18, 18, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath mark;
    mark.moveTo(2.5, 9.5);
    mark.lineTo(7, 14);
    mark.lineTo(15.5, 4);
    p.setPen(QPen(outline, 4.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(mark);
    p.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(mark);
    return image;
}

QImage crossGlyph()
{
    QImage image(18, 18, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (const auto& [pen, width] :
         {std::pair{QColor(110, 0, 0), 4.2}, {QColor(220, 30, 30), 2.4}}) {
        p.setPen(QPen(pen, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4.5, 4.5), QPointF(13.5, 13.5));
        p.drawLine(QPointF(13.5, 4.5), QPointF(4.5, 13.5));
    }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    drawMonitor();
    programPicture(32).save(QStringLiteral("lumo.png"));
    programPicture(64).save(QStringLiteral("lumo-64.png"));
    checkGlyph(QColor(20, 150, 40), QColor(0, 70, 10)).save(QStringLiteral("ok.png"));
    checkGlyph(QColor(170, 170, 170), QColor(120, 120, 120))
        .save(QStringLiteral("ok-disabled.png"));
    crossGlyph().save(QStringLiteral("cancel.png"));
    // Drawn at each size rather than scaled from one, so that the small ones stay sharp.
    QDir().mkpath(QStringLiteral("icons"));
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        programPicture(size).save(QStringLiteral("icons/lumo-vocabulary-%1.png").arg(size));
    return 0;
}
