/*
 * Checks LoadPicture, which takes a file name, a size to scale down to and a colour depth, and
 * returns an optional picture. The name decides whether the file is read as a bitmap, as a JPEG or
 * not at all. A picture that is read comes back as a 24-bit BGR image at 96 dpi. A file that
 * cannot be read raises a PictureError that names it. The inputs are written by Qt's own writers,
 * or built byte by byte, into a temporary folder that each test gets anew.
 */
#include "support/LumoGraphics.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace
{

// Red, green, blue and white quarters: easy to recognise after a lossy round trip or scaling.
QImage quarters(QSize size, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    // For an odd size the right and bottom halves are the larger: a width of 5 gives a half of 2,
    // so columns 2 to 4 count as right.
    const int halfWidth = size.width() / 2;
    const int halfHeight = size.height() / 2;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const bool right = x >= halfWidth;
            const bool bottom = y >= halfHeight;
            image.setPixelColor(
                x, y, bottom ? (right ? Qt::white : Qt::blue) : (right ? Qt::green : Qt::red));
        }
    }
    return image;
}

void expectQuarters(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    // Samples the centre of each quarter, away from the borders where JPEG blocks and scaling blur
    // the colours; each channel may be off by 12.
    const std::pair<QPoint, QColor> samples[] = {{{w / 4, h / 4}, Qt::red},
                                                 {{3 * w / 4, h / 4}, Qt::green},
                                                 {{w / 4, 3 * h / 4}, Qt::blue},
                                                 {{3 * w / 4, 3 * h / 4}, Qt::white}};
    for (const auto& [at, color] : samples) {
        const QColor got = image.pixelColor(at);
        EXPECT_NEAR(got.red(), color.red(), 12) << at.x() << "," << at.y();
        EXPECT_NEAR(got.green(), color.green(), 12) << at.x() << "," << at.y();
        EXPECT_NEAR(got.blue(), color.blue(), 12) << at.x() << "," << at.y();
    }
}

// Written by Qt's own image writers, so that the loader is not checked against itself.
QByteArray encoded(const QImage& image, const char* format, bool progressive = false)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(90);
    // Progressive writing only happens where the caller passes true; the large-JPEG test reads
    // both kinds.
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image)) << qPrintable(writer.errorString());
    return buffer.data();
}

// A Windows bitmap header (BITMAPFILEHEADER and BITMAPINFOHEADER, 24 bits a pixel) with no pixel
// data behind it.
QByteArray bitmapHeader(qint32 width, qint32 height)
{
    // 14 bytes of file header and 40 of info header; every field not set below stays zero.
    QByteArray bytes(54, '\0');
    // Little-endian, as the format stores it: 54 is written as 36 00 00 00.
    const auto put32 = [&](int offset, qint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    // Both the file size and the offset of the pixel data say 54, so the header ends exactly where
    // the pixels would begin.
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    // One plane at offset 26 and 24 bits a pixel at offset 28.
    bytes[26] = 1;
    bytes[28] = 24;
    return bytes;
}

// A real small JPEG whose frame header is changed to claim the given size.
QByteArray jpegClaiming(quint16 width, quint16 height)
{
    QByteArray bytes = encoded(quarters(QSize(16, 16)), "jpeg");
    // The first FF C0 marker starts the baseline frame header; EXPECT_GT fails the test if the
    // writer wrote none.
    const qsizetype frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    EXPECT_GT(frame, 0);
    // Marker, length (2), precision (1), then height and width, big-endian.
    bytes[frame + 5] = char(height >> 8);
    bytes[frame + 6] = char(height & 0xFF);
    bytes[frame + 7] = char(width >> 8);
    bytes[frame + 8] = char(width & 0xFF);
    return bytes;
}

class LumoGraphicsPictureTest : public ::testing::Test
{
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        // Names with folders, such as Urlaub/Sommer.Jpg, need those folders made first.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
        // The QFile closes when it goes out of scope, so the bytes are on disk before any loader
        // opens the path.
        file.write(bytes);
        return path;
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    // Removed with its contents when the fixture is destroyed, so each test starts in an empty
    // folder.
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(LumoGraphicsPictureTest, TheNameDecidesHowAFileIsRead)
{
    const QImage picture = quarters(QSize(64, 48));
    const QByteArray bmp = encoded(picture, "bmp");
    const QByteArray jpeg = encoded(picture, "jpeg");
    struct Case {
        const char* name;
        const QByteArray& bytes;
    };
    // A file read the wrong way would fail: BMP and JPEG data do not pass for each other.
    const std::vector<Case> cases{
        {"photo.bmp", bmp},     {"PHOTO.BMP", bmp},   {"photo.jpg", jpeg},
        {"photo.jpeg", jpeg},   {"Photo.JPEG", jpeg}, {"Urlaub/Sommer.Jpg", jpeg},
        {"photo.jpg.bmp", bmp}, {"a.jpgx", jpeg},     {"pictures.bmp.d/photo", bmp},
    };
    // The cases show what the name decides. A name with .bmp anywhere in it, in any case, is read
    // as a bitmap, even after .jpg or in a folder name. A name with .jpg or .jpeg is read as a
    // JPEG, even with letters after it, as in a.jpgx.
    for (const Case& c : cases) {
        const QString file = write(c.name, c.bytes);
        std::optional<QImage> loaded;
        ASSERT_NO_THROW(loaded = LoadPicture(file, QSize(1024, 768), 32)) << c.name;
        ASSERT_TRUE(loaded) << c.name;
        EXPECT_EQ(loaded->size(), picture.size()) << c.name;
        // Both kinds of file come back in the same three-byte format and at the size they were
        // written.
        EXPECT_EQ(loaded->format(), QImage::Format_BGR888) << c.name;
        EXPECT_EQ(loaded->logicalDpiY(), 96) << c.name;
        SCOPED_TRACE(c.name);
        expectQuarters(*loaded);
    }
}

TEST_F(LumoGraphicsPictureTest, OtherNamesGiveNothingWithoutAnError)
{
    // Nothing is opened for them: these files do not even exist.
    for (const char* name : {"notes.txt", "photo.png", "photo.jp", "", "bmp", "jpeg"}) {
        std::optional<QImage> loaded;
        // path() only names a file in the temporary folder and does not create it. A loader that
        // tried to open one would fail here rather than give nothing.
        ASSERT_NO_THROW(loaded = LoadPicture(path(name), QSize(1024, 768), 32)) << name;
        EXPECT_FALSE(loaded) << name;
    }
    // An empty name also gives nothing.
    EXPECT_FALSE(LoadPicture(QString(), QSize(1024, 768), 32));
}

TEST_F(LumoGraphicsPictureTest, BrokenAndHostileFilesRaiseAnErrorNamingTheFile)
{
    QByteArray jpeg = encoded(quarters(QSize(200, 150)), "jpeg");
    QByteArray garbage(4000, '\0');
    // Seeded, so that the garbage bytes are the same on every run.
    QRandomGenerator random(17);
    for (char& byte : garbage)
        byte = char(random.bounded(256));
    // Folders named like pictures pass the name check and must fail when opened.
    QDir(path("")).mkpath("folder.jpg");
    QDir(path("")).mkpath("folder.bmp");

    struct Case {
        QString file;
        // Part of the reason; empty where the wording is the library's own.
        QString reason;
    };
    const std::vector<Case> cases{
        {write("cut.jpg", jpeg.left(jpeg.size() / 2)), "Premature end"},
        {write("empty.jpg", QByteArray()), ""},
        {write("empty.bmp", QByteArray()), ""},
        {write("garbage.jpg", garbage), ""},
        {write("garbage.bmp", garbage), ""},
        {write("cut.bmp", encoded(quarters(QSize(64, 48)), "bmp").left(2000)), "ends before"},
        {write("flat.bmp", bitmapHeader(0, 10)), ""},
        {write("huge.bmp", bitmapHeader(100000, 100000)), "100000 x 100000"},
        // Small enough for Qt's reader to accept the header, too large for a background.
        {write("big.bmp", bitmapHeader(12000, 12000)), "12000 x 12000"},
        {write("huge.jpg", jpegClaiming(65000, 65000)), "65000 x 65000"},
        {path("folder.jpg"), "folder"},
        {path("folder.bmp"), "folder"},
        {path("missing.jpg"), ""},
        {path("missing.bmp"), ""},
    };
    for (const Case& c : cases) {
        try {
            // Reaching the next line means the load did not throw.
            LoadPicture(c.file, QSize(1024, 768), 32);
            ADD_FAILURE() << "no error for " << qPrintable(c.file);
        } catch (const PictureError& error) {
            const QString message = QString::fromUtf8(error.what());
            // The message must hold the full path as it was passed in, and the reason part where
            // one is expected.
            EXPECT_TRUE(message.contains(c.file)) << qPrintable(message);
            EXPECT_TRUE(message.contains(c.reason)) << qPrintable(message);
            // Some reason follows the name.
            EXPECT_GT(message.size(), c.file.size() + 30) << qPrintable(message);
        }
    }
}

TEST_F(LumoGraphicsPictureTest, UnreadableFileRaisesAnError)
{
    // Root can open a file without permission bits, so the check below would not apply.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const QString file = write("locked.jpg", encoded(quarters(QSize(16, 16)), "jpeg"));
    // With no permission bits at all, opening for reading fails for any other user.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions()));
    EXPECT_THROW(LoadPicture(file, QSize(1024, 768), 32), PictureError);
}

TEST_F(LumoGraphicsPictureTest, LargeJpegsAreDecodedSmallerButStillCoverTheScreen)
{
    const QImage picture = quarters(QSize(2400, 1800));
    struct Case {
        const char* name;
        QSize scaleDownTo;
        QSize expected;
    };
    // The decoded size is the picture divided by 8, 4, 2 or 1, using the largest divisor whose
    // result still covers scaleDownTo both ways. For 320 × 240, an eighth (300 × 225) is too
    // small, so a quarter is used: 600 × 450. For 1280 × 1024, half is only 1200 wide, so the full
    // size is kept.
    const std::vector<Case> cases{
        {"eight times the screen", QSize(300, 225), QSize(300, 225)},
        {"over seven times the screen", QSize(320, 240), QSize(600, 450)},
        {"twice the screen", QSize(1200, 900), QSize(1200, 900)},
        {"under twice the screen", QSize(1280, 1024), QSize(2400, 1800)},
        {"no scaling asked for", QSize(), QSize(2400, 1800)},
    };
    // Baseline and progressive JPEGs must both be scaled in the same steps.
    for (bool progressive : {false, true}) {
        const QString file = write(progressive ? "progressive.jpg" : "large.jpg",
                                   encoded(picture, "jpeg", progressive));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::optional<QImage> loaded = LoadPicture(file, c.scaleDownTo, 32);
            ASSERT_TRUE(loaded);
            EXPECT_EQ(loaded->size(), c.expected) << progressive;
            expectQuarters(*loaded);
        }
    }
}

TEST_F(LumoGraphicsPictureTest, GreyJpegsLoadAsColourBitmaps)
{
    QImage grey(QSize(40, 30), QImage::Format_Grayscale8);
    grey.fill(QColor(90, 90, 90));
    const QString file = write("grey.jpg", encoded(grey, "jpeg"));
    const std::optional<QImage> loaded = LoadPicture(file, QSize(1024, 768), 32);
    ASSERT_TRUE(loaded);
    // A one-channel JPEG comes back as three equal channels; lossy coding may move the grey of 90
    // by up to 2.
    EXPECT_EQ(loaded->format(), QImage::Format_BGR888);
    const QColor got = loaded->pixelColor(20, 15);
    EXPECT_NEAR(got.red(), 90, 2);
    EXPECT_EQ(got.red(), got.green());
    EXPECT_EQ(got.red(), got.blue());
}

TEST_F(LumoGraphicsPictureTest, BelowSixteenBitsPicturesGetThePalette)
{
    const QString file = write("photo.bmp", encoded(quarters(QSize(64, 48)), "bmp"));
    // At a depth of 8 bits the picture is mapped to a 256-colour palette.
    const std::optional<QImage> loaded = LoadPicture(file, QSize(1024, 768), 8);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->format(), QImage::Format_Indexed8);
    EXPECT_EQ(loaded->colorCount(), 256);
    // The quarters' colours are in the palette.
    expectQuarters(*loaded);
}
