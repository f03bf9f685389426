#include "support/LumoGraphics.h"

#include "platform/DesktopSnapshot.h"
#include "platform/PrimaryScreen.h"
#include "support/JpegCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QRunnable>
#include <QSemaphore>
#include <QTextLayout>
#include <QThread>
#include <QThreadPool>
#include <cmath>
#include <cstring>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace
{

// 96 dots per inch; QImage's own default is 72.
constexpr int kDotsPerMeter = 3780;

// Background pictures beyond this many pixels are refused from their header, before anything is
// allocated for them: a 100-megapixel picture already takes 300 MB decoded, far more than any
// screen can show.
constexpr qint64 kMaxPicturePixels = 100'000'000;
// Qt's bitmap reader decodes to 4 bytes a pixel; this is its own safety net behind the check of
// the header above.
constexpr int kBitmapAllocationLimitMb = 400;
// A JPEG file is read whole into memory; even a 100-megapixel photo at the highest quality stays
// well below this.
constexpr qint64 kMaxJpegFileBytes = 256LL * 1024 * 1024;

void use96Dpi(QImage& image)
{
    if (image.dotsPerMeterX() != kDotsPerMeter)
        image.setDotsPerMeterX(kDotsPerMeter);
    if (image.dotsPerMeterY() != kDotsPerMeter)
        image.setDotsPerMeterY(kDotsPerMeter);
}

void ensureBgr888(QImage& bitmap)
{
    if (bitmap.format() != QImage::Format_BGR888)
        bitmap = bitmap.convertToFormat(QImage::Format_BGR888);
}

// The channels of a $00BBGGRR colour in the byte order of a Format_BGR888 pixel.
struct BgrBytes {
    unsigned channel[3];
};

BgrBytes bgrBytes(quint32 bbggrr)
{
    return {{(bbggrr >> 16) & 0xFF, (bbggrr >> 8) & 0xFF, bbggrr & 0xFF}};
}

// Fonts measured on this image come out at 96 dpi, the same as on every bitmap made here.
const QImage& measuringDevice()
{
    static const QImage device = createBitmap(QSize(1, 1));
    return device;
}

// Qt (as of 6.4) draws glyphs of more than 64 pixels as paths: it lays the text out and fills the
// outline of each run of glyphs in one colour. For such text this is that outline, laid out the
// same way at the same place, so that filling it gives the very pixels drawText gives. Nothing
// where Qt draws otherwise: smaller glyphs come from its glyph cache, several runs are several
// fills whose shared edge pixels blend twice, and lines under or through the text are fills of
// their own.
std::optional<QPainterPath> textOutline(const QFont& font, const QString& text, QPointF baseline)
{
    constexpr qreal largestCachedGlyph = 64;
    if (font.pointSizeF() * 96 / 72 <= largestCachedGlyph || font.underline() || font.overline() ||
        font.strikeOut())
        return std::nullopt;
    const QFont at96Dpi(font, &measuringDevice());
    QTextLayout layout(text, at96Dpi);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    if (layout.glyphRuns().size() != 1)
        return std::nullopt;
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    outline.addText(baseline, at96Dpi, text);
    // Glyphs that are pictures without outlines (colour emoji) Qt takes from its glyph cache.
    if (outline.isEmpty())
        return std::nullopt;
    return outline;
}

// Tells ThreadSanitizer of an order between two threads that Qt keeps where it cannot see: Qt's
// pool hands a task to its thread, and a QSemaphore hands the task's end back, under Qt's own
// locks, in code not built for the checker. handedOver on one thread comes before everything
// after takenOver of the same token on the other, as Qt guarantees; the checker then checks our
// side of the hand-over. Nothing in other builds.
#if defined(__SANITIZE_THREAD__)
void handedOver(void* token)
{
    __tsan_release(token);
}
void takenOver(void* token)
{
    __tsan_acquire(token);
}
#else
void handedOver(void*) {}
void takenOver(void*) {}
#endif

// Qt (as of 6.4) cuts each large fill into pieces, hands them to QThreadPool::globalInstance()
// and waits for them, unless the painting thread is one of that pool's own, a check inside Qt that
// no documentation promises. The outline of a 72-point word is thousands of spans and dozens of
// hand-offs, a third of the CPU of drawing it. Filled on a pool thread, it is one hand-off, and
// the pixels are the same: the pieces only split the spans. Only the outline goes there: text
// drawn on a pool thread would load a copy of its fonts for that thread, a megabyte or more.
class OutlineFill final : public QRunnable
{
public:
    OutlineFill(QImage& image, const QPainterPath& outline, const QColor& color, bool antialiased)
        : m_image(image), m_outline(outline), m_color(color), m_antialiased(antialiased)
    {
        // It lives on the stack of the thread that waits for it.
        setAutoDelete(false);
    }

    void fillInOnePiece()
    {
        QThreadPool* pool = QThreadPool::globalInstance();
        if (pool->contains(QThread::currentThread())) {
            fill();
            return;
        }
        handedOver(this);
        pool->start(this);
        m_done.acquire();
        takenOver(this);
    }

private:
    void run() override
    {
        takenOver(this);
        fill();
        handedOver(this);
        // The last use of this object: the waiting thread may end its life at once.
        m_done.release();
    }

    void fill()
    {
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::Antialiasing, m_antialiased);
        painter.fillPath(m_outline, m_color);
    }

    QImage& m_image;
    const QPainterPath& m_outline;
    const QColor m_color;
    const bool m_antialiased;
    QSemaphore m_done;
};

// Exactly the pixels under the glyphs are 255, all others 0: without antialiasing there are no
// partly covered pixels, so the result does not depend on what was there before and drawing the
// same text again gives the same pixels.
QImage glyphMask(const QFont& font, const QString& text, QSize extent)
{
    QImage mask(extent, QImage::Format_Grayscale8);
    mask.fill(0);
    use96Dpi(mask);
    QFont sharp(font);
    sharp.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoAntialias));
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(sharp);
    painter.setPen(Qt::white);
    painter.drawText(0, painter.fontMetrics().ascent(), text);
    return mask;
}

// The pixels of target under the set pixels of mask, placed at (x, y), take the pixels of patch;
// all other pixels stay. This is what patch AND mask, target AND NOT mask, target OR patch give.
void copyThroughMask(QImage& target, int x, int y, const QImage& patch, const QImage& mask)
{
    const QRect area = QRect(QPoint(x, y), patch.size()).intersected(target.rect());
    for (int row = area.top(); row <= area.bottom(); ++row) {
        const uchar* maskRow = mask.constScanLine(row - y);
        const uchar* patchRow = patch.constScanLine(row - y);
        uchar* targetRow = target.scanLine(row);
        for (int column = area.left(); column <= area.right(); ++column) {
            if (maskRow[column - x])
                std::memcpy(targetRow + 3 * column, patchRow + 3 * (column - x), 3);
        }
    }
}

QImage drawOnBlack(const QImage& picture, QSize screenSize, const QRect& rect)
{
    QImage bitmap = createBitmap(screenSize);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect, picture);
    return bitmap;
}

bool hasPixels(const QImage& picture)
{
    return !picture.isNull() && picture.width() > 0 && picture.height() > 0;
}

void openPictureFile(QFile& file)
{
    if (QFileInfo(file.fileName()).isDir())
        throw PictureError(
            file.fileName(),
            QCoreApplication::translate("LumoGraphics", "it is a folder, not a picture file"));
    if (!file.open(QIODevice::ReadOnly))
        throw PictureError(file.fileName(), file.errorString());
}

// Checks from the header alone, before anything is decoded, what Qt's bitmap reader lets pass: a
// size beyond our limit that is still within Qt's, and an uncompressed file that ends before its
// last row, whose missing rows Qt would leave undefined. Anything else wrong with the header is
// left to the reader.
void checkBitmapHeader(QFile& file)
{
    const QByteArray header = file.peek(54);
    if (header.size() < 54 || !header.startsWith("BM"))
        return;
    const auto u16 = [&](int offset) {
        return quint32(uchar(header[offset])) | quint32(uchar(header[offset + 1])) << 8;
    };
    const auto u32 = [&](int offset) { return u16(offset) | u16(offset + 2) << 16; };
    // The old OS/2 header (12 bytes) lays its fields out differently.
    if (u32(14) < 40)
        return;
    const qint64 width = qint32(u32(18));
    const qint64 height = qAbs(qint64(qint32(u32(22))));
    if (width * height > kMaxPicturePixels) {
        throw PictureError(file.fileName(),
                           oversizedPictureText(QSize(int(width), int(height)), kMaxPicturePixels));
    }
    const quint32 bitCount = u16(28);
    const quint32 compression = u32(30);
    const bool uncompressed = compression == 0 || compression == 3; // BI_RGB, BI_BITFIELDS
    if (!uncompressed || width <= 0 || bitCount == 0 || bitCount > 32)
        return;
    const qint64 rowBytes = (width * bitCount + 31) / 32 * 4;
    if (file.size() < qint64(u32(10)) + rowBytes * height) {
        throw PictureError(file.fileName(),
                           QCoreApplication::translate(
                               "LumoGraphics", "the file ends before its last row of pixels"));
    }
}

QImage loadBitmapFile(const QString& fileName)
{
    QFile file(fileName);
    openPictureFile(file);
    checkBitmapHeader(file);
    QImageReader reader(&file, "bmp");
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(kBitmapAllocationLimitMb);
    // Covers the old OS/2 header, whose 16-bit sizes can still claim four billion pixels.
    const QSize claimed = reader.size();
    if (claimed.isValid() && qint64(claimed.width()) * claimed.height() > kMaxPicturePixels)
        throw PictureError(fileName, oversizedPictureText(claimed, kMaxPicturePixels));
    const QImage picture = reader.read();
    if (picture.isNull())
        throw PictureError(fileName, reader.errorString());
    return picture.convertToFormat(QImage::Format_BGR888);
}

QImage loadJpegFile(const QString& fileName, QSize scaleDownTo)
{
    QFile file(fileName);
    openPictureFile(file);
    if (file.size() > kMaxJpegFileBytes) {
        throw PictureError(
            fileName, QCoreApplication::translate("LumoGraphics", "the file is larger than %1 MB")
                          .arg(kMaxJpegFileBytes / (1024 * 1024)));
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw PictureError(fileName, file.errorString());
    JpegDecodeOptions options;
    options.scaleDownTo = scaleDownTo;
    options.maxPixels = kMaxPicturePixels;
    try {
        return decodeJpeg(data, options);
    } catch (const JpegError& error) {
        throw PictureError(fileName, QString::fromUtf8(error.what()));
    }
}

// See ApplySystemPalette.
const QList<QRgb>& fixedPalette()
{
    static const QList<QRgb> palette = [] {
        QList<QRgb> entries;
        for (int red = 0; red < 6; ++red) {
            for (int green = 0; green < 6; ++green) {
                for (int blue = 0; blue < 6; ++blue)
                    entries.append(qRgb(red * 51, green * 51, blue * 51));
            }
        }
        // The greys between those of the cube; none of them falls on a multiple of 51.
        for (int step = 1; step <= 40; ++step) {
            const int grey = step * 255 / 41;
            entries.append(qRgb(grey, grey, grey));
        }
        return entries;
    }();
    return palette;
}

} // namespace

QColor toQColor(quint32 bbggrr)
{
    return QColor(int(bbggrr & 0xFF), int((bbggrr >> 8) & 0xFF), int((bbggrr >> 16) & 0xFF));
}

QImage createBitmap(QSize size)
{
    QImage bitmap(size, QImage::Format_BGR888);
    bitmap.fill(Qt::black);
    use96Dpi(bitmap);
    return bitmap;
}

QSize textExtent(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font, &measuringDevice());
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}

int lineHeight(const QFont& font)
{
    return QFontMetrics(font, &measuringDevice()).height();
}

void drawPlainText(QImage& image, const QFont& font, quint32 color, int x, int y,
                   const QString& text)
{
    use96Dpi(image);
    const QPoint baseline(x, y + QFontMetrics(font, &measuringDevice()).ascent());
    if (const std::optional<QPainterPath> outline = textOutline(font, text, baseline)) {
        OutlineFill(image, *outline, toQColor(color), !(font.styleStrategy() & QFont::NoAntialias))
            .fillInOnePiece();
        return;
    }
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(toQColor(color));
    painter.drawText(baseline, text);
}

QImage CreateBlackScreen(QSize screenSize)
{
    return createBitmap(screenSize);
}

std::optional<QImage> TakeDesktopSnapshot(quint64 daemonWindow)
{
    std::optional<QImage> snapshot = DesktopSnapshot::take(daemonWindow);
    if (snapshot)
        use96Dpi(*snapshot);
    return snapshot;
}

QImage StretchToScreen(const QImage& picture, QSize screenSize)
{
    if (!hasPixels(picture))
        return createBitmap(screenSize);
    return drawOnBlack(picture, screenSize, QRect(QPoint(0, 0), screenSize));
}

QImage TileToScreen(const QImage& picture, QSize screenSize)
{
    QImage bitmap = createBitmap(screenSize);
    if (!hasPixels(picture))
        return bitmap;
    QPainter painter(&bitmap);
    for (int top = 0; top < screenSize.height(); top += picture.height()) {
        for (int left = 0; left < screenSize.width(); left += picture.width())
            painter.drawImage(QPoint(left, top), picture);
    }
    return bitmap;
}

QImage CenterOnScreen(const QImage& picture, QSize screenSize)
{
    QImage bitmap = createBitmap(screenSize);
    if (!hasPixels(picture))
        return bitmap;
    // Integer division truncates toward zero: a picture one pixel larger than the screen is
    // placed at 0, not at -1.
    const QPoint topLeft((screenSize.width() - picture.width()) / 2,
                         (screenSize.height() - picture.height()) / 2);
    QPainter painter(&bitmap);
    painter.drawImage(topLeft, picture);
    return bitmap;
}

QImage FitCenterOnScreen(const QImage& picture, QSize screenSize)
{
    if (!hasPixels(picture) || screenSize.isEmpty())
        return createBitmap(screenSize);
    const double rw = double(picture.width()) / screenSize.width();
    const double rh = double(picture.height()) / screenSize.height();
    const int screenWidth = screenSize.width();
    const int screenHeight = screenSize.height();
    int left = 0, top = 0, right = screenWidth, bottom = screenHeight;
    if (rw > rh) {
        const int height = int(std::floor(picture.height() / rw));
        top = (screenHeight - height) / 2;
        bottom = (height + screenHeight) / 2;
    } else {
        const int width = int(std::floor(picture.width() / rh));
        left = (screenWidth - width) / 2;
        right = (width + screenWidth) / 2;
    }
    return drawOnBlack(picture, screenSize, QRect(left, top, right - left, bottom - top));
}

void AlphaPatch(QImage& bitmap, quint32 textColor)
{
    ensureBgr888(bitmap);
    const BgrBytes c = bgrBytes(textColor);
    const int width = bitmap.width();
    for (int row = 0; row < bitmap.height(); ++row) {
        uchar* pixel = bitmap.scanLine(row);
        for (int column = 0; column < width; ++column, pixel += 3) {
            for (int i = 0; i < 3; ++i)
                pixel[i] = uchar((pixel[i] + 2 * c.channel[i]) / 3);
        }
    }
}

void WeightedPatch(QImage& bitmap, quint32 textColor, quint16 backgroundWeight, quint16 textWeight)
{
    ensureBgr888(bitmap);
    const unsigned total = unsigned(backgroundWeight) + textWeight;
    if (total == 0)
        return;
    const BgrBytes c = bgrBytes(textColor);
    const unsigned textPart[3] = {textWeight * c.channel[0], textWeight * c.channel[1],
                                  textWeight * c.channel[2]};
    const int width = bitmap.width();
    for (int row = 0; row < bitmap.height(); ++row) {
        uchar* pixel = bitmap.scanLine(row);
        for (int column = 0; column < width; ++column, pixel += 3) {
            for (int i = 0; i < 3; ++i)
                pixel[i] = uchar((backgroundWeight * pixel[i] + textPart[i]) / total);
        }
    }
}

void MakeGrayscale(QImage& bitmap)
{
    if (!hasPixels(bitmap))
        return;
    JpegDecodeOptions options;
    options.grayscale = true;
    QImage grey = decodeJpeg(encodeJpeg(bitmap, 100), options);
    grey.setDotsPerMeterX(bitmap.dotsPerMeterX());
    grey.setDotsPerMeterY(bitmap.dotsPerMeterY());
    bitmap = grey;
}

void ShadowPatch(QImage& bitmap)
{
    MakeGrayscale(bitmap);
    if (bitmap.format() != QImage::Format_Grayscale8) {
        ensureBgr888(bitmap);
        return;
    }
    QImage shadow(bitmap.size(), QImage::Format_BGR888);
    shadow.setDotsPerMeterX(bitmap.dotsPerMeterX());
    shadow.setDotsPerMeterY(bitmap.dotsPerMeterY());
    const int width = bitmap.width();
    for (int row = 0; row < bitmap.height(); ++row) {
        const uchar* grey = bitmap.constScanLine(row);
        uchar* pixel = shadow.scanLine(row);
        for (int column = 0; column < width; ++column, pixel += 3) {
            const uchar half = uchar(grey[column] / 2);
            pixel[0] = pixel[1] = pixel[2] = half;
        }
    }
    bitmap = shadow;
}

void DrawPatchedTextW(const LumoCanvas& target, const QImage& source, int x, int y,
                      const QString& text, const PatchOperation& operation)
{
    const QSize extent = textExtent(target.font, text);
    if (extent.isEmpty())
        return;
    const QRect rect(QPoint(x, y), extent);
    // The patch always comes from the source, never from the target, so a second drawing at the
    // same place replaces the first instead of working on its result.
    QImage patch = source.copy(rect);
    if (patch.size() != extent)
        patch = createBitmap(extent);
    ensureBgr888(patch);
    operation(patch, target.color);
    ensureBgr888(patch);
    const QImage mask = glyphMask(target.font, text, extent);
    QImage& frame = *target.image;
    ensureBgr888(frame);
    copyThroughMask(frame, x, y, patch, mask);
}

void DrawWeightedPatchedTextW(const LumoCanvas& target, const QImage& source, int x, int y,
                              const QString& text, WeightedPatchOperation operation,
                              quint16 backgroundWeight, quint16 textWeight)
{
    DrawPatchedTextW(target, source, x, y, text, [&](QImage& patch, quint32 textColor) {
        operation(patch, textColor, backgroundWeight, textWeight);
    });
}

int ScreenColorDepth()
{
    return PrimaryScreen::colorDepth();
}

void DrawRealShadowW(const LumoCanvas& target, const QImage& source, int x, int y,
                     const QString& text, int colorDepth)
{
    if (colorDepth < 16) {
        drawPlainText(*target.image, target.font, 0x000000, x, y, text);
        return;
    }
    DrawPatchedTextW(target, source, x, y, text,
                     [](QImage& patch, quint32) { ShadowPatch(patch); });
}

void DrawAlphaTextW(const LumoCanvas& target, const QImage& source, int x, int y,
                    const QString& text, int colorDepth)
{
    if (colorDepth < 16) {
        drawPlainText(*target.image, target.font, target.color, x, y, text);
        return;
    }
    DrawPatchedTextW(target, source, x, y, text, AlphaPatch);
}

void DrawWeightedTextW(const LumoCanvas& target, const QImage& source, int x, int y,
                       const QString& text, quint16 backgroundWeight, quint16 textWeight,
                       int colorDepth)
{
    if (colorDepth < 16) {
        drawPlainText(*target.image, target.font, target.color, x, y, text);
        return;
    }
    DrawWeightedPatchedTextW(target, source, x, y, text, WeightedPatch, backgroundWeight,
                             textWeight);
}

int CenterTextXW(LumoCanvas& canvas, const QString& text, ProgramVariant variant)
{
    return CenterTextXW(canvas.font, canvas.image->width(), text, variant);
}

int CenterTextXW(QFont& lineFont, int width, const QString& text, ProgramVariant variant)
{
    const int reserve = variant == ProgramVariant::Editor ? 2 : 0;
    QFont font = lineFont;
    const auto leftAt = [&](int size) {
        font.setPointSize(size);
        // Integer division truncates toward zero: a text one pixel too wide gives 0 and stays.
        return (width - textExtent(font, text).width() - reserve) / 2;
    };
    const int start = lineFont.pointSize();
    if (const int left = leftAt(start); start <= 1 || left >= 0)
        return left;
    // The size one point at a time would stop at is the largest that fits, as a text is no
    // narrower at a larger size. Measuring every point made a huge font take seconds; steps
    // that double find a size that fits, then halving narrows down to the largest one.
    int tooWide = start;
    int fits = start;
    for (int step = 1;; step *= 2) {
        fits = std::max(1, tooWide - step);
        if (fits == 1 || leftAt(fits) >= 0)
            break;
        tooWide = fits;
    }
    if (fits == 1 && leftAt(1) < 0) {
        lineFont.setPointSize(1);
        return leftAt(1);
    }
    while (tooWide - fits > 1) {
        const int middle = fits + (tooWide - fits) / 2;
        if (leftAt(middle) >= 0)
            fits = middle;
        else
            tooWide = middle;
    }
    lineFont.setPointSize(fits);
    return leftAt(fits);
}

PictureError::PictureError(const QString& fileName, const QString& reason)
    : std::runtime_error(
          QCoreApplication::translate("LumoGraphics", "Cannot load the picture \"%1\": %2")
              .arg(fileName, reason)
              .toStdString())
{
}

std::optional<QImage> LoadPicture(const QString& fileName, QSize scaleDownTo, int colorDepth)
{
    // The lower-cased name is only for this test: file names on Linux tell case apart.
    const QString lowerName = fileName.toLower();
    QImage picture;
    if (lowerName.contains(QLatin1String(".bmp")))
        picture = loadBitmapFile(fileName);
    else if (lowerName.contains(QLatin1String(".jpg")) ||
             lowerName.contains(QLatin1String(".jpeg")))
        picture = loadJpegFile(fileName, scaleDownTo);
    else
        return std::nullopt;
    if (!hasPixels(picture))
        return std::nullopt;
    use96Dpi(picture);
    if (colorDepth < 16)
        ApplySystemPalette(picture);
    return picture;
}

void ApplySystemPalette(QImage& bitmap)
{
    if (bitmap.isNull())
        return;
    bitmap = bitmap.convertToFormat(QImage::Format_Indexed8, fixedPalette());
}
