/*
 * Checks the drawing helpers pixel by pixel. The patch operations either mix a background with a
 * text colour or turn it into a halved grey. The backgrounds are built from a picture for a given
 * screen size. Text is measured at 96 dpi and centred, with the font shrunk until it fits. Masked
 * text is drawn onto a frame, with the patch taken from a separate source image. The palette is a
 * fixed table of 256 colours, and plain text must match Qt's own drawing. Noise with fixed seeds
 * gives every pixel a value that shows where it came from.
 */
#include "support/LumoGraphics.h"
#include "platform/PrimaryScreen.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QThreadPool>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace
{

using Bgr = std::array<int, 3>;

// The three bytes of a Format_BGR888 pixel, blue first.
Bgr bytesAt(const QImage& image, int x, int y)
{
    // The image must hold three bytes a pixel. isUniform converts to that format first; the other
    // callers pass images that the helpers, as asserted, give back in Format_BGR888.
    const uchar* pixel = image.constScanLine(y) + 3 * x;
    return {pixel[0], pixel[1], pixel[2]};
}

QImage filled(QSize size, QColor color, QImage::Format format = QImage::Format_BGR888)
{
    QImage image(size, format);
    image.fill(color);
    return image;
}

// Reproducible noise, so that every pixel tells where it came from.
QImage noise(QSize size, quint32 seed)
{
    // Writes three bytes a pixel straight into each row, which relies on createBitmap giving a
    // three-byte format; the row padding is left untouched.
    QImage image = createBitmap(size);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int i = 0; i < 3 * size.width(); ++i)
            row[i] = uchar(random.bounded(256));
    }
    return image;
}

// Every pixel of image is color.
bool isUniform(const QImage& image, const QRect& area, QColor color)
{
    // Converting first lets images of any format, palette ones included, be compared byte by byte.
    const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
    const Bgr want{color.blue(), color.green(), color.red()};
    // The area is inclusive at both ends, as QRect's right() and bottom() are, and an empty area
    // gives true.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (bytesAt(bgr, x, y) != want)
                return false;
        }
    }
    return true;
}

// Drawn here on its own, the way the glyphs are meant to be found: white on black, no
// antialiasing, at 96 dpi.
QImage referenceMask(const QFont& font, const QString& text)
{
    const QSize extent = textExtent(font, text);
    QImage mask(extent, QImage::Format_Grayscale8);
    mask.fill(0);
    // 3780 dots a metre is 96 dpi (3780 × 0.0254 ≈ 96), so the glyphs come out at the size the
    // helpers draw them.
    mask.setDotsPerMeterX(3780);
    mask.setDotsPerMeterY(3780);
    QFont sharp(font);
    // Without antialiasing each mask pixel is 0 or 255, so a pixel is either under a glyph or not.
    sharp.setStyleStrategy(QFont::NoAntialias);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(sharp);
    painter.setPen(Qt::white);
    // drawText takes the baseline, so adding the ascent puts the top of the line at row 0.
    painter.drawText(0, QFontMetrics(sharp, &mask).ascent(), text);
    return mask;
}

} // namespace

// ---- Pixel operations -------------------------------------------------------------------------

TEST(LumoGraphicsTest, PixelOperationsComputeEachChannelApart)
{
    // Alpha gives (background + 2 × text) / 3 in each channel, truncated. Background red 10 with
    // text red 200 gives 410 / 3 = 136, and blue 30 with 50 gives 130 / 3 = 43. Weighted a to b
    // gives (background × a + text × b) / (a + b). For 21 to 1, white over black gives 5355 / 22 =
    // 243. For 3 to 1, green 50 with 128 gives 278 / 4 = 69.
    struct Case {
        const char* name;
        QColor background;
        QImage::Format format;
        std::function<void(QImage&)> operation;
        Bgr expected;
        // The shadow goes through a quality-100 JPEG: its integer DCT may round a value by one.
        int tolerance;
    };
    // Text colours are $00BBGGRR: 0x0032'64C8 is red 200, green 100, blue 50.
    const std::vector<Case> cases{
        {"alpha, black text on white",
         Qt::white,
         QImage::Format_BGR888,
         [](QImage& b) { AlphaPatch(b, 0x000000); },
         {85, 85, 85},
         0},
        {"alpha, white text on black",
         Qt::black,
         QImage::Format_BGR888,
         [](QImage& b) { AlphaPatch(b, 0xFFFFFF); },
         {170, 170, 170},
         0},
        {"alpha keeps the channels apart",
         QColor(10, 20, 30),
         QImage::Format_BGR888,
         [](QImage& b) { AlphaPatch(b, 0x003264C8); },
         {43, 73, 136},
         0},
        {"alpha on a 32-bit bitmap",
         QColor(10, 20, 30),
         QImage::Format_RGB32,
         [](QImage& b) { AlphaPatch(b, 0x003264C8); },
         {43, 73, 136},
         0},
        {"weighted 21 to 1, black text on white",
         Qt::white,
         QImage::Format_BGR888,
         [](QImage& b) { WeightedPatch(b, 0x000000, 21, 1); },
         {243, 243, 243},
         0},
        {"weighted 3 to 1 keeps the channels apart",
         QColor(100, 50, 0),
         QImage::Format_BGR888,
         [](QImage& b) { WeightedPatch(b, 0x00FF8000, 3, 1); },
         {63, 69, 75},
         0},
        {"weighted 0 to 0 changes nothing",
         QColor(10, 20, 30),
         QImage::Format_BGR888,
         [](QImage& b) { WeightedPatch(b, 0xFFFFFF, 0, 0); },
         {30, 20, 10},
         0},
        {"weighted, largest weights do not overflow",
         Qt::white,
         QImage::Format_BGR888,
         [](QImage& b) { WeightedPatch(b, 0xFFFFFF, 65535, 65535); },
         {255, 255, 255},
         0},
        {"shadow of white",
         Qt::white,
         QImage::Format_BGR888,
         [](QImage& b) { ShadowPatch(b); },
         {127, 127, 127},
         1},
        // Luminance of red: 0.299 x 255 = 76, halved.
        {"shadow of pure red",
         QColor(255, 0, 0),
         QImage::Format_BGR888,
         [](QImage& b) { ShadowPatch(b); },
         {38, 38, 38},
         1},
        {"shadow of a 32-bit bitmap",
         QColor(255, 0, 0),
         QImage::Format_ARGB32,
         [](QImage& b) { ShadowPatch(b); },
         {38, 38, 38},
         1},
    };
    // Weights of 65535 each add up to 131070, past 16 bits, and white must still come out 255.
    // Weights of 0 and 0 must leave the background as it was.
    for (const Case& c : cases) {
        // An odd width, so that the padding at the end of each row is in play.
        QImage bitmap = filled(QSize(7, 3), c.background, c.format);
        c.operation(bitmap);
        // Every operation leaves a Format_BGR888 bitmap of the same size, whether it was given
        // RGB32, ARGB32 or BGR888.
        ASSERT_EQ(bitmap.format(), QImage::Format_BGR888) << c.name;
        ASSERT_EQ(bitmap.size(), QSize(7, 3)) << c.name;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 7; ++x) {
                // Each row holds 7 × 3 = 21 bytes of pixels before its padding, and bytesAt reads
                // every row through its own scan line, so a row shifted by the padding would show
                // here.
                const Bgr got = bytesAt(bitmap, x, y);
                for (int i = 0; i < 3; ++i)
                    EXPECT_NEAR(got[i], c.expected[i], c.tolerance) << c.name << " channel " << i;
            }
        }
    }
}

TEST(LumoGraphicsTest, WeightsOneAndTwoAreTheAlphaPatch)
{
    // An odd width again, with noise, so that every channel of every pixel differs.
    const QImage background = noise(QSize(33, 17), 7);
    for (quint32 color : {0x000000u, 0xFFFFFFu, 0x0080FF10u, 0x00123456u}) {
        QImage alpha = background;
        QImage weighted = background;
        AlphaPatch(alpha, color);
        // Weights of 1 to 2 give (background + 2 × text) / 3, the alpha formula, so the two
        // results must match byte for byte.
        WeightedPatch(weighted, color, 1, 2);
        EXPECT_EQ(alpha, weighted) << std::hex << color;
        // Guards against both operations leaving the image unchanged.
        EXPECT_NE(alpha, background);
    }
}

TEST(LumoGraphicsTest, GrayscaleIsTheLuminanceOfEachPixel)
{
    // Smooth colour ramps, the kind of background the shadow falls on.
    QImage bitmap = createBitmap(QSize(90, 70));
    for (int y = 0; y < 70; ++y) {
        for (int x = 0; x < 90; ++x)
            bitmap.setPixelColor(x, y, QColor(x * 255 / 89, y * 255 / 69, 255 - x * 2));
    }
    QImage grey = bitmap;
    // Changes the image in place to one 8-bit channel.
    MakeGrayscale(grey);
    ASSERT_EQ(grey.format(), QImage::Format_Grayscale8);
    ASSERT_EQ(grey.size(), bitmap.size());
    QImage shadow = bitmap;
    ShadowPatch(shadow);
    for (int y = 0; y < 70; ++y) {
        for (int x = 0; x < 90; ++x) {
            const QColor c = bitmap.pixelColor(x, y);
            // The weights 0.299, 0.587 and 0.114 are those of ITU-R BT.601.
            const double luminance = 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
            const int value = grey.constScanLine(y)[x];
            // Quality 100 leaves only the rounding of the DCT.
            EXPECT_NEAR(value, luminance, 1.5) << x << "," << y;
            // The shadow is that grey halved by integer division in all three channels, so it must
            // match exactly: a grey of 127 gives 63.
            EXPECT_EQ(bytesAt(shadow, x, y), (Bgr{value / 2, value / 2, value / 2}))
                << x << "," << y;
        }
    }
}

// ---- Backgrounds ------------------------------------------------------------------------------

TEST(LumoGraphicsTest, BlackScreenIsBlackAt96Dpi)
{
    const QImage black = CreateBlackScreen(QSize(64, 48));
    EXPECT_EQ(black.size(), QSize(64, 48));
    EXPECT_EQ(black.format(), QImage::Format_BGR888);
    EXPECT_EQ(black.logicalDpiX(), 96);
    EXPECT_EQ(black.logicalDpiY(), 96);
    EXPECT_TRUE(isUniform(black, black.rect(), Qt::black));
}

TEST(LumoGraphicsTest, DesktopSnapshotIsAScreenSizedBitmapOrNothing)
{
    const std::optional<QImage> snapshot = TakeDesktopSnapshot();
    if (!snapshot)
        GTEST_SKIP() << "this platform cannot take a snapshot; the caller then uses black";
    // A snapshot, when there is one, covers the whole primary screen.
    EXPECT_EQ(snapshot->size(), PrimaryScreen::size());
    EXPECT_EQ(snapshot->format(), QImage::Format_BGR888);
}

TEST(LumoGraphicsTest, StretchCoversTheWholeScreen)
{
    QImage picture = filled(QSize(2, 1), Qt::red);
    picture.setPixelColor(1, 0, Qt::blue);
    const QImage bitmap = StretchToScreen(picture, QSize(100, 80));
    ASSERT_EQ(bitmap.size(), QSize(100, 80));
    EXPECT_EQ(bitmap.format(), QImage::Format_BGR888);
    for (int y : {0, 40, 79}) {
        // A 2 × 1 picture stretched to 100 × 80 keeps red at the left edge and blue at the right,
        // checked on rows 0, 40 and 79.
        EXPECT_EQ(bitmap.pixelColor(0, y), QColor(Qt::red)) << y;
        EXPECT_EQ(bitmap.pixelColor(99, y), QColor(Qt::blue)) << y;
    }
    // A single-colour picture must give that colour everywhere, with no black left at any edge.
    EXPECT_TRUE(isUniform(StretchToScreen(filled(QSize(3, 5), Qt::green), QSize(100, 80)),
                          QRect(0, 0, 100, 80), Qt::green));
}

TEST(LumoGraphicsTest, TilesRepeatThePictureAndAreCutAtTheEdges)
{
    // Every pixel of the picture tells its own position.
    QImage picture = createBitmap(QSize(300, 200));
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 300; ++x)
            picture.setPixelColor(x, y, QColor(x % 256, y, x / 256 * 100));
    }
    const QSize screen(1024, 768);
    const QImage bitmap = TileToScreen(picture, screen);
    ASSERT_EQ(bitmap.size(), screen);
    int wrong = 0;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            // Every screen pixel is checked against x mod 300 and y mod 200, so a shifted or
            // scaled tile shows up as a nonzero count.
            if (bytesAt(bitmap, x, y) != bytesAt(picture, x % 300, y % 200))
                ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    // The last column starts at 900 and the last row at 600; both are cut.
    EXPECT_EQ(bytesAt(bitmap, 1023, 767), bytesAt(picture, 123, 167));
    // The first pixel of the last tile is the picture's first pixel, and the pixel just before it
    // is the picture's last.
    EXPECT_EQ(bytesAt(bitmap, 900, 600), bytesAt(picture, 0, 0));
    EXPECT_EQ(bytesAt(bitmap, 899, 599), bytesAt(picture, 299, 199));
}

TEST(LumoGraphicsTest, CentringTruncatesTowardZero)
{
    struct Case {
        const char* name;
        QSize picture;
        QPoint topLeft; // where the picture's pixel (0, 0) lands, possibly outside
    };
    const QSize screen(1024, 768);
    // (1024 − 100) / 2 = 462 and (768 − 50) / 2 = 359. For 1025, −1 / 2 is 0, not −1. For 1030 ×
    // 771, −6 / 2 = −3 and −3 / 2 = −1.
    const std::vector<Case> cases{
        {"smaller", QSize(100, 50), QPoint(462, 359)},
        {"smaller by an odd amount", QSize(101, 51), QPoint(461, 358)},
        {"one pixel larger", QSize(1025, 769), QPoint(0, 0)},
        {"larger", QSize(1030, 771), QPoint(-3, -1)},
        {"same size", screen, QPoint(0, 0)},
    };
    for (const Case& c : cases) {
        const QImage picture = noise(c.picture, 11);
        const QImage bitmap = CenterOnScreen(picture, screen);
        ASSERT_EQ(bitmap.size(), screen) << c.name;
        int wrong = 0;
        for (int y = 0; y < screen.height(); ++y) {
            for (int x = 0; x < screen.width(); ++x) {
                // Screen pixels that the picture does not reach must be black.
                const QPoint inPicture = QPoint(x, y) - c.topLeft;
                const Bgr want = picture.rect().contains(inPicture)
                                     ? bytesAt(picture, inPicture.x(), inPicture.y())
                                     : Bgr{0, 0, 0};
                if (bytesAt(bitmap, x, y) != want)
                    ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

TEST(LumoGraphicsTest, FitCenterKeepsTheAspectWithFlooredSizes)
{
    struct Case {
        const char* name;
        QSize picture;
        QSize screen;
        QRect expected; // the picture's rectangle; everything else is black
    };
    const std::vector<Case> cases{
        // rw = 0.390625, rh = 0.1302: fills the width, height Floor(100 / rw) = 256.
        {"wide picture", QSize(400, 100), QSize(1024, 768), QRect(0, 256, 1024, 256)},
        // rh = 0.78125: fills the height, width Floor(300 / rh) = 384.
        {"tall picture", QSize(300, 600), QSize(1024, 768), QRect(320, 0, 384, 768)},
        // Height Floor(255.75) = 255; top (767 - 255) div 2 = 256, bottom (255 + 767) div 2 = 511.
        {"odd screen", QSize(400, 100), QSize(1023, 767), QRect(0, 256, 1023, 255)},
        {"same aspect fills the height", QSize(512, 384), QSize(1024, 768), QRect(0, 0, 1024, 768)},
        {"larger than the screen", QSize(4000, 1000), QSize(1024, 768), QRect(0, 256, 1024, 256)},
    };
    // The left of a rectangle that fills the height follows from centring: (1024 − 384) / 2 = 320
    // for the tall picture.
    for (const Case& c : cases) {
        const QImage bitmap = FitCenterOnScreen(filled(c.picture, Qt::white), c.screen);
        ASSERT_EQ(bitmap.size(), c.screen) << c.name;
        const QRect& r = c.expected;
        EXPECT_TRUE(isUniform(bitmap, r, Qt::white)) << c.name;
        // Black right up to the rectangle's edges.
        const QRect screenRect(QPoint(0, 0), c.screen);
        // The bands above, below, left and right of the rectangle. A band may be empty where the
        // rectangle touches an edge, and intersecting keeps each band on the screen.
        for (const QRect& outside :
             {QRect(0, 0, c.screen.width(), r.top()),
              QRect(0, r.bottom() + 1, c.screen.width(), c.screen.height() - r.bottom() - 1),
              QRect(0, r.top(), r.left(), r.height()),
              QRect(r.right() + 1, r.top(), c.screen.width() - r.right() - 1, r.height())}) {
            EXPECT_TRUE(isUniform(bitmap, outside.intersected(screenRect), Qt::black)) << c.name;
        }
    }
}

TEST(LumoGraphicsTest, APictureWithoutPixelsGivesBlack)
{
    const QSize screen(64, 48);
    // A null image and one of width zero both count as having no pixels.
    for (const QImage& empty : {QImage(), QImage(QSize(0, 10), QImage::Format_BGR888)}) {
        for (const QImage& bitmap :
             {StretchToScreen(empty, screen), TileToScreen(empty, screen),
              CenterOnScreen(empty, screen), FitCenterOnScreen(empty, screen)}) {
            ASSERT_EQ(bitmap.size(), screen);
            EXPECT_TRUE(isUniform(bitmap, bitmap.rect(), Qt::black));
        }
    }
}

// ---- Fonts and centring -----------------------------------------------------------------------

TEST(LumoGraphicsTest, PointsAreMeasuredAndDrawnAt96Dpi)
{
    // 72 points at 96 dpi are 96 pixels, whatever the X server or the image says.
    const QFont points("Arial", 72);
    QFont pixels("Arial");
    pixels.setPixelSize(96);
    // 72 pt × 96 / 72 = 96 px, so a font given in points and one given as 96 pixels must measure
    // "Mg" alike.
    EXPECT_EQ(textExtent(points, "Mg"), textExtent(pixels, "Mg"));

    // Drawn on an image left at QImage's 72 dpi, the text is as large as on one of ours.
    QImage plain(QSize(200, 150), QImage::Format_BGR888);
    plain.fill(Qt::black);
    QImage ours = createBitmap(QSize(200, 150));
    drawPlainText(plain, points, 0xFFFFFF, 0, 0, "H");
    drawPlainText(ours, points, 0xFFFFFF, 0, 0, "H");
    // The helper ignores the image's own resolution, so both images must end up byte for byte
    // equal.
    EXPECT_EQ(plain.convertToFormat(QImage::Format_BGR888), ours);
    // Guards against both draws leaving no pixel.
    EXPECT_FALSE(isUniform(ours, ours.rect(), Qt::black));
}

namespace
{

struct SizedText {
    QFont font;
    QString text;
};

// A font and a text that measure exactly width pixels.
std::optional<SizedText> textOfWidth(int width)
{
    // Narrow letters added to the Ws reach widths that fall between two counts of W.
    const QString fillers[] = {"", "i", "l", "ii", "r", "il", "t", "f"};
    // Tries 21 sizes, 12 counts and 8 fillers, and returns the first text that measures exactly
    // width.
    for (int size = 10; size <= 30; ++size) {
        const QFont font("Arial", size);
        for (int count = 1; count <= 12; ++count) {
            for (const QString& filler : fillers) {
                const QString text = QString(count, QChar('W')) + filler;
                if (textExtent(font, text).width() == width)
                    return SizedText{font, text};
            }
        }
    }
    return std::nullopt;
}

} // namespace

TEST(LumoGraphicsTest, CentringShrinksOnlyWhatDoesNotFit)
{
    struct Case {
        ProgramVariant variant;
        int textWidth;
        int expectedX; // for texts that fit
        bool shrinks;
    };
    // Saver: (100 − 60) / 2 = 20. A width of 101 gives −1 / 2 = 0, so the text still fits; 102
    // gives −2 / 2 = −1, so the font shrinks. The editor subtracts 2 more: (100 − 60 − 2) / 2 =
    // 19, 99 gives 0, and 100 gives −1 and shrinks.
    const std::vector<Case> cases{
        {ProgramVariant::Saver, 60, 20, false},
        {ProgramVariant::Saver, 99, 0, false},
        {ProgramVariant::Saver, 100, 0, false},
        {ProgramVariant::Saver, 101, 0, false}, // -1 div 2 is 0
        {ProgramVariant::Saver, 102, 0, true},
        {ProgramVariant::Editor, 60, 19, false},
        {ProgramVariant::Editor, 98, 0, false},
        {ProgramVariant::Editor, 99, 0, false},
        {ProgramVariant::Editor, 100, 0, true}, // the editor keeps two more pixels free
    };
    QImage bitmap = createBitmap(QSize(100, 40));
    for (const Case& c : cases) {
        const std::optional<SizedText> sized = textOfWidth(c.textWidth);
        ASSERT_TRUE(sized) << "no text measures " << c.textWidth;
        // CenterTextXW changes canvas.font in place, so the size is recorded before the call.
        LumoCanvas canvas{&bitmap, sized->font, 0xFFFFFF};
        const int before = canvas.font.pointSize();
        const int x = CenterTextXW(canvas, sized->text, c.variant);
        const int reserve = c.variant == ProgramVariant::Editor ? 2 : 0;
        const auto position = [&](const QFont& font) {
            // The centring formula with the editor's reserve, applied to any font, to check the
            // position and the size that was chosen.
            return (100 - textExtent(font, sized->text).width() - reserve) / 2;
        };
        if (!c.shrinks) {
            EXPECT_EQ(x, c.expectedX) << c.textWidth;
            EXPECT_EQ(canvas.font.pointSize(), before) << c.textWidth;
            continue;
        }
        EXPECT_LT(canvas.font.pointSize(), before) << c.textWidth;
        EXPECT_GE(x, 0) << c.textWidth;
        EXPECT_EQ(x, position(canvas.font)) << c.textWidth;
        // It stopped at the first size that fits.
        QFont larger = canvas.font;
        larger.setPointSize(canvas.font.pointSize() + 1);
        // One point larger would not fit, so the shrinking stopped at the largest size that fits.
        EXPECT_LT(position(larger), 0) << c.textWidth;
    }
}

// The size is found in a few measures, and it is the one that lowering the font one point at a
// time finds, from small sizes to absurd ones.
TEST(LumoGraphicsTest, ShrinkingFindsWhatOnePointAtATimeWouldFind)
{
    // The plain search: lower the font one point at a time until the text fits or the size reaches
    // 1, returning the size and the centred x.
    const auto onePointAtATime = [](const QImage& bitmap, QFont font, const QString& text) {
        for (;;) {
            const int x = (bitmap.width() - textExtent(font, text).width()) / 2;
            // At 1 point it stops even when the text still does not fit, which leaves x negative.
            if (x >= 0 || font.pointSize() <= 1)
                return std::pair(font.pointSize(), x);
            font.setPointSize(font.pointSize() - 1);
        }
    };
    struct Case {
        int width;
        int size;
        QString text;
    };
    // Sizes from 12 to 2000 points, widths from 5 to 1920 pixels, and texts that fit at once as
    // well as ones that need many steps.
    const std::vector<Case> cases{
        {1024, 72, "encyclopaedia"},
        {1024, 300, "There are no records in the Database"},
        {168, 12, "lexicographically"},
        {640, 2000, "word"},
        {100, 48, "a b"},
        {1920, 168, "antidisestablishmentarianism"},
        {5, 40, "WWWW"},
    };
    for (const Case& c : cases) {
        QImage bitmap = createBitmap(QSize(c.width, 40));
        LumoCanvas canvas{&bitmap, QFont("Arial", c.size), 0xFFFFFF};
        const int x = CenterTextXW(canvas, c.text, ProgramVariant::Saver);
        const auto [size, left] = onePointAtATime(bitmap, QFont("Arial", c.size), c.text);
        EXPECT_EQ(canvas.font.pointSize(), size) << c.text.toStdString() << " at " << c.size;
        EXPECT_EQ(x, left) << c.text.toStdString() << " at " << c.size;
    }
}

TEST(LumoGraphicsTest, ShrinkingCarriesOverAndStopsAtOnePoint)
{
    QImage bitmap = createBitmap(QSize(200, 40));
    LumoCanvas canvas{&bitmap, QFont("Arial", 40), 0xFFFFFF};
    // The first line shrinks the canvas font, and that size stays on the canvas.
    CenterTextXW(canvas, "A rather long first line", ProgramVariant::Saver);
    const int shrunk = canvas.font.pointSize();
    EXPECT_LT(shrunk, 40);
    // A short following line is centred with the reduced font, which does not grow back.
    const int x = CenterTextXW(canvas, "ok", ProgramVariant::Saver);
    EXPECT_EQ(canvas.font.pointSize(), shrunk);
    // The short line is centred with the shrunk font and, in the saver, no reserve.
    EXPECT_EQ(x, (200 - textExtent(canvas.font, "ok").width()) / 2);

    QImage narrow = createBitmap(QSize(3, 10));
    LumoCanvas tight{&narrow, QFont("Arial", 20), 0xFFFFFF};
    // 200 Ws never fit in 3 pixels, so shrinking ends at 1 point and the returned x is negative.
    const int left = CenterTextXW(tight, QString(200, QChar('W')), ProgramVariant::Editor);
    EXPECT_EQ(tight.font.pointSize(), 1);
    EXPECT_LT(left, 0);
}

// ---- Masked text drawing ----------------------------------------------------------------------

namespace
{

struct MaskedScene {
    // Different seeds make the source and the frame differ almost everywhere.
    QImage source = noise(QSize(240, 90), 3);
    // What is already on the frame: not the source, so that the two can be told apart.
    QImage frame = noise(QSize(240, 90), 5);
    QFont font = QFont("Lucida Sans Unicode", 30);
    quint32 color = 0x0020C0F0;
    // A Cyrillic word, a space and the descender of g, so that the mask reaches below the baseline
    // and takes letters outside ASCII.
    QString text = QStringLiteral("Жълт Wg");
};

// Checks frame against before, pixel by pixel: under the glyphs of the text placed at (x, y) the
// pixel must be that of processed (the source's patch after the operation), elsewhere unchanged.
void expectOnlyGlyphPixelsChanged(const MaskedScene& scene, const QImage& before,
                                  const QImage& frame, int x, int y, const QImage& processed)
{
    const QImage mask = referenceMask(scene.font, scene.text);
    int glyphPixels = 0;
    int wrong = 0;
    for (int py = 0; py < frame.height(); ++py) {
        for (int px = 0; px < frame.width(); ++px) {
            // In text coordinates: the mask and the processed patch both have their origin at (x,
            // y).
            const QPoint inText(px - x, py - y);
            const bool glyph =
                mask.rect().contains(inText) && mask.constScanLine(inText.y())[inText.x()] != 0;
            // Only frame pixels are visited, so glyph pixels that fall off the frame are never
            // compared.
            const Bgr want =
                glyph ? bytesAt(processed, inText.x(), inText.y()) : bytesAt(before, px, py);
            glyphPixels += glyph;
            if (bytesAt(frame, px, py) != want)
                ++wrong;
        }
    }
    // At least 100 glyph pixels, so the check cannot pass with nothing drawn.
    EXPECT_GT(glyphPixels, 100);
    EXPECT_EQ(wrong, 0);
}

} // namespace

TEST(LumoGraphicsTest, ReferenceMaskHoldsOnlyWholePixels)
{
    const MaskedScene scene;
    const QImage mask = referenceMask(scene.font, scene.text);
    int set = 0;
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            const int value = mask.constScanLine(y)[x];
            // Any grey value would mean an antialiased edge, and then the glyph test in the
            // comparison would not be a plain yes or no.
            ASSERT_TRUE(value == 0 || value == 255) << x << "," << y;
            set += value != 0;
        }
    }
    EXPECT_GT(set, 100);
}

TEST(LumoGraphicsTest, AlphaTextChangesExactlyTheGlyphPixels)
{
    const MaskedScene scene;
    struct Case {
        const char* name;
        QPoint at;
    };
    // Negative positions and positions near the far corner put parts of the text off the frame.
    const std::vector<Case> cases{
        {"inside", QPoint(13, 21)},
        {"over the left and top edges", QPoint(-25, -9)},
        {"over the right and bottom edges", QPoint(190, 55)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage frame = scene.frame;
        LumoCanvas canvas{&frame, scene.font, scene.color};
        DrawAlphaTextW(canvas, scene.source, c.at.x(), c.at.y(), scene.text, 32);
        // The source patch at the text's own position and extent, after the same operation the
        // drawing is to apply there.
        QImage processed = scene.source.copy(QRect(c.at, textExtent(scene.font, scene.text)));
        AlphaPatch(processed, scene.color);
        expectOnlyGlyphPixelsChanged(scene, scene.frame, frame, c.at.x(), c.at.y(), processed);
    }
}

TEST(LumoGraphicsTest, RealShadowTakesTheGreyOfTheTextSizedPatch)
{
    const MaskedScene scene;
    QImage frame = scene.frame;
    LumoCanvas canvas{&frame, scene.font, scene.color};
    // Off the 8-pixel grid of the JPEG blocks: a patch taken from elsewhere or at another size
    // would come back with other rounding.
    const QPoint at(13, 21);
    DrawRealShadowW(canvas, scene.source, at.x(), at.y(), scene.text, 24);
    QImage processed = scene.source.copy(QRect(at, textExtent(scene.font, scene.text)));
    ShadowPatch(processed);
    expectOnlyGlyphPixelsChanged(scene, scene.frame, frame, at.x(), at.y(), processed);
    // The shadow leaves the canvas colour as it was.
    EXPECT_EQ(canvas.color, scene.color);
}

TEST(LumoGraphicsTest, WeightedTextDrawnTwiceIsDrawnOnce)
{
    const MaskedScene scene;
    // Weight pairs as background to text; 1 to 5 leans toward the text colour.
    for (const auto& [background, text] : {std::pair<quint16, quint16>{14, 1}, {3, 2}, {1, 5}}) {
        QImage once = scene.frame;
        QImage twice = scene.frame;
        LumoCanvas onceCanvas{&once, scene.font, scene.color};
        LumoCanvas twiceCanvas{&twice, scene.font, scene.color};
        DrawWeightedTextW(onceCanvas, scene.source, 13, 21, scene.text, background, text, 32);
        DrawWeightedTextW(twiceCanvas, scene.source, 13, 21, scene.text, background, text, 32);
        // The patch comes from the source, not from the frame, so a second draw computes the same
        // values again. A patch read from the frame would already hold the colour after the first
        // draw.
        DrawWeightedTextW(twiceCanvas, scene.source, 13, 21, scene.text, background, text, 32);
        // Guards against both frames being unchanged, which would also make them equal.
        EXPECT_NE(once, scene.frame);
        EXPECT_EQ(once, twice) << background << ":" << text;

        QImage processed =
            scene.source.copy(QRect(QPoint(13, 21), textExtent(scene.font, scene.text)));
        WeightedPatch(processed, scene.color, background, text);
        expectOnlyGlyphPixelsChanged(scene, scene.frame, once, 13, 21, processed);
    }
}

TEST(LumoGraphicsTest, WeightedOneToTwoIsTheAlphaText)
{
    const MaskedScene scene;
    QImage alpha = scene.frame;
    QImage weighted = scene.frame;
    LumoCanvas alphaCanvas{&alpha, scene.font, scene.color};
    LumoCanvas weightedCanvas{&weighted, scene.font, scene.color};
    DrawAlphaTextW(alphaCanvas, scene.source, 4, 8, scene.text, 16);
    // Weights of 1 to 2 are the alpha formula, so the two frames must match.
    DrawWeightedTextW(weightedCanvas, scene.source, 4, 8, scene.text, 1, 2, 16);
    EXPECT_NE(alpha, scene.frame);
    EXPECT_EQ(alpha, weighted);
}

TEST(LumoGraphicsTest, CallersChooseThePatchOperation)
{
    const MaskedScene scene;
    QImage frame = scene.frame;
    LumoCanvas canvas{&frame, scene.font, scene.color};
    quint32 seenColor = 0;
    // The callback receives the text-sized patch and the canvas colour; whatever it writes reaches
    // the frame only under the glyphs.
    DrawPatchedTextW(canvas, scene.source, 13, 21, scene.text, [&](QImage& patch, quint32 color) {
        seenColor = color;
        patch.fill(Qt::magenta);
    });
    EXPECT_EQ(seenColor, scene.color);
    const QImage magenta = filled(textExtent(scene.font, scene.text), Qt::magenta);
    expectOnlyGlyphPixelsChanged(scene, scene.frame, frame, 13, 21, magenta);
}

TEST(LumoGraphicsTest, BelowSixteenBitsTheEffectsArePlainText)
{
    const MaskedScene scene;
    struct Case {
        const char* name;
        std::function<void(LumoCanvas&, int depth)> draw;
        // The colour the plain text must have: the canvas colour for alpha and weighted, black for
        // the shadow.
        quint32 plainColor;
    };
    const std::vector<Case> cases{
        {"alpha",
         [&](LumoCanvas& c, int d) { DrawAlphaTextW(c, scene.source, 9, 9, scene.text, d); },
         scene.color},
        {"weighted",
         [&](LumoCanvas& c, int d) {
             DrawWeightedTextW(c, scene.source, 9, 9, scene.text, 14, 1, d);
         },
         scene.color},
        {"real shadow",
         [&](LumoCanvas& c, int d) { DrawRealShadowW(c, scene.source, 9, 9, scene.text, d); },
         0x000000},
    };
    for (const Case& c : cases) {
        // At depths of 1, 4, 8 and 15 each effect draws plain text instead.
        for (int depth : {1, 4, 8, 15}) {
            QImage frame = scene.frame;
            LumoCanvas canvas{&frame, scene.font, scene.color};
            c.draw(canvas, depth);
            QImage plain = scene.frame;
            drawPlainText(plain, scene.font, c.plainColor, 9, 9, scene.text);
            EXPECT_NE(plain, scene.frame);
            EXPECT_EQ(frame, plain) << c.name << " at " << depth;
            // The canvas colour is the same afterwards, the shadow's black included.
            EXPECT_EQ(canvas.color, scene.color) << c.name;
        }
        // From 16 bits on, the effect is computed: not the plain text.
        QImage frame = scene.frame;
        LumoCanvas canvas{&frame, scene.font, scene.color};
        // At 16 bits the effect is computed, so it must differ from the plain text.
        c.draw(canvas, 16);
        QImage plain = scene.frame;
        drawPlainText(plain, scene.font, c.plainColor, 9, 9, scene.text);
        EXPECT_NE(frame, plain) << c.name;
    }
}

TEST(LumoGraphicsTest, EmptyTextDrawsNothing)
{
    const MaskedScene scene;
    QImage frame = scene.frame;
    LumoCanvas canvas{&frame, scene.font, scene.color};
    // Empty text must leave every pixel of the frame as it was, for both the alpha and the shadow
    // drawing.
    DrawAlphaTextW(canvas, scene.source, 5, 5, QString(), 32);
    DrawRealShadowW(canvas, scene.source, 5, 5, QString(), 32);
    EXPECT_EQ(frame, scene.frame);
}

// ---- Palette ----------------------------------------------------------------------------------

TEST(LumoGraphicsTest, SystemPaletteIsAFixedTableOf256Colours)
{
    QImage bitmap = createBitmap(QSize(6, 1));
    const QColor colors[] = {Qt::black, Qt::white, Qt::red,
                             Qt::green, Qt::blue,  QColor(102, 153, 204)};
    for (int x = 0; x < 6; ++x)
        bitmap.setPixelColor(x, 0, colors[x]);
    QImage other = filled(QSize(2, 2), QColor(17, 200, 90));
    // Converts each image in place to 8-bit indices into the table.
    ApplySystemPalette(bitmap);
    ApplySystemPalette(other);
    ASSERT_EQ(bitmap.format(), QImage::Format_Indexed8);
    EXPECT_EQ(bitmap.colorCount(), 256);
    // Two images with no colour in common get the same table, so the table does not depend on the
    // pixels.
    EXPECT_EQ(bitmap.colorTable(), other.colorTable());
    // Colours of the table come through unchanged.
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(bitmap.pixelColor(x, 0), colors[x]) << x;
}

// drawPlainText leaves exactly the pixels Qt's own drawText leaves at the same place, whether it
// draws large text through its outline, filled on one of Qt's pool threads, or lets Qt draw it:
// in the glyph cache's sizes and above, with and without antialiasing, with text of one run and
// of several (a Cyrillic word in a face without Cyrillic takes another face), and underlined.
TEST(LumoGraphicsTest, PlainTextHasThePixelsOfQtsOwnDrawing)
{
    const struct {
        const char* family;
        const char* text;
        bool underline;
    } lines[] = {
        {"Arial", "Hospitality", false},
        {"Arial", "fluffy offline, AV", false},
        {"Arial", "Underlined", true},
        {"Lucida Sans Unicode", "[\u02CCh\u0252sp\u026A\u02C8t\u00E6l\u026Ati]", false},
        {"Lucida Sans Unicode", "хинка\u0301ли, гостоприемство", false},
        {"Arial", "Hx хинка\u0301ли [\u02C8w\u025C\u02D0d]", false},
    };
    const QImage background = noise(QSize(1500, 260), 5);
    for (const auto& line : lines) {
        for (const int size : {20, 48, 49, 72, 100}) {
            for (const bool antialiased : {true, false}) {
                QFont font(line.family, size);
                font.setUnderline(line.underline);
                if (!antialiased)
                    font.setStyleStrategy(QFont::NoAntialias);
                const QString text = QString::fromUtf8(line.text);
                QImage ours = background.copy();
                // 0x00FFFF in $00BBGGRR is red 255, green 255 and blue 0: the yellow given to Qt's
                // pen below.
                drawPlainText(ours, font, 0x00FFFF, 13, 7, text);
                QImage qts = background.copy();
                QPainter painter(&qts);
                painter.setFont(font);
                painter.setPen(QColor(255, 255, 0));
                // drawText takes a baseline, so adding the ascent makes y 7 the top of the line,
                // as drawPlainText takes it.
                painter.drawText(13, 7 + painter.fontMetrics().ascent(), text);
                painter.end();
                EXPECT_TRUE(ours == qts)
                    << line.text << " at " << size << " pt, antialiased " << antialiased;
            }
        }
    }
}

// Called from one of the pool threads the large text is filled on, drawPlainText fills it there
// rather than wait for a thread of the pool.
TEST(LumoGraphicsTest, PlainTextCanBeDrawnOnAPoolThread)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    // With one pool thread, busy running this task, a drawPlainText that queued its fill on the
    // pool and waited would never finish. The 30-second tryAcquire turns that into a failure
    // instead of a hang.
    pool->setMaxThreadCount(1);
    const QFont font("Arial", 72);
    QImage onPool = createBitmap(QSize(700, 130));
    QSemaphore done;
    pool->start([&] {
        drawPlainText(onPool, font, 0xFFFFFF, 0, 0, QStringLiteral("Hospitality"));
        done.release();
    });
    const bool finished = done.tryAcquire(1, 30000);
    // Restored before the ASSERT, which returns on failure and would otherwise leave the pool at
    // one thread for later tests.
    pool->setMaxThreadCount(threads);
    ASSERT_TRUE(finished) << "the pool's only thread waited for itself";
    QImage here = createBitmap(onPool.size());
    drawPlainText(here, font, 0xFFFFFF, 0, 0, QStringLiteral("Hospitality"));
    // Text filled on the pool thread must match the same text filled from this thread.
    EXPECT_TRUE(onPool == here);
    EXPECT_FALSE(isUniform(here, here.rect(), Qt::black));
}

// A stress mark over a Bulgarian vowel (U+0301, in thousands of the starter words) sits on its
// letter: inside the letter's column and inside the line, below the line's top, not a line up.
TEST(LumoGraphicsTest, CombiningMarksSitOnTheirLetterInTheUnicodeFace)
{
    const struct {
        const char* word;
        int markedLetter; // index of the letter the mark follows, in the word without it
    } cases[] = {{"ка\u0301", 1}, {"хинка\u0301ли", 4}, {"ма\u0301йка", 1}};
    for (const int size : {8, 12, 48}) {
        const QFont font("Lucida Sans Unicode", size);
        for (const auto& c : cases) {
            const QString word = QString::fromUtf8(c.word);
            // The word without its mark, drawn at the same place, so that the mark's pixels are
            // the only difference.
            const QString bare = QString(word).remove(QChar(0x301));
            const auto drawn = [&](const QString& text) {
                QImage image = createBitmap(QSize(400, 120));
                drawPlainText(image, font, 0xFFFFFF, 10, 20, text);
                return image;
            };
            const QImage marked = drawn(word);
            const QImage plain = drawn(bare);
            QRect mark;
            // Unites every pixel that differs into one bounding rectangle around the mark.
            for (int y = 0; y < marked.height(); ++y)
                for (int x = 0; x < marked.width(); ++x)
                    if (marked.pixel(x, y) != plain.pixel(x, y))
                        mark |= QRect(x, y, 1, 1);
            ASSERT_FALSE(mark.isEmpty()) << c.word << " at " << size << ": no mark drawn";
            // The letter's column runs from the width of the letters before it to the width that
            // includes it, offset by the x of 10. One pixel of slack is allowed on each side.
            const int left = 10 + textExtent(font, bare.left(c.markedLetter)).width();
            const int right = 10 + textExtent(font, bare.left(c.markedLetter + 1)).width();
            EXPECT_GE(mark.left(), left - 1) << c.word << " at " << size;
            EXPECT_LE(mark.right(), right + 1) << c.word << " at " << size;
            // The line's box starts at y 20.
            EXPECT_GE(mark.top(), 20) << c.word << " at " << size;
            // The mark must also end above the bottom of the line, at 20 plus the line's height.
            EXPECT_LT(mark.bottom(), 20 + textExtent(font, bare).height()) << c.word;
        }
    }
}
