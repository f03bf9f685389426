/*
 * Checks layOutWord, which places an English word, its transcription and translation lines within
 * a frame given by its width, top and bottom. request() builds a WordLayoutRequest with fixed
 * fonts and texts from a frame size and three point sizes, and the tests measure the result with
 * textExtent and lineHeight. They check that every line stays inside the width and between top and
 * bottom without overlap, that the sizes set are kept when everything fits, and that a translation
 * too long to fit shrinks before the word and the transcription do.
 */
#include "paint/WordLayout.h"
#include "support/LumoGraphics.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace
{

QFont font(const char* family, int size)
{
    QFont result{QString::fromLatin1(family)};
    result.setPointSize(size);
    return result;
}

// Full screen uses top 10, bottom 42 above the frame's edge, e.g. 768 - 42 = 726, and
// transcriptionTop 0, under which the transcription follows the word; the preview uses top 1,
// bottom 9 above the edge and a transcription pinned at 20.
WordLayoutRequest request(QSize frame, int englishSize, int transcriptionSize, int translationSize,
                          const QStringList& lines, bool fullScreen = true)
{
    WordLayoutRequest r;
    r.width = frame.width();
    r.top = fullScreen ? 10 : 1;
    // Above a clock of about 20 points and its margin.
    r.bottom = frame.height() - (fullScreen ? 42 : 9);
    r.transcriptionTop = fullScreen ? 0 : 20;
    r.english = font("Arial", englishSize);
    r.transcription = font("Lucida Sans Unicode", transcriptionSize);
    r.translation = font("Lucida Sans Unicode", translationSize);
    r.englishText = QStringLiteral("glow");
    r.transcriptionText = QStringLiteral("[ɡləʊ]");
    r.translationLines = lines;
    return r;
}

// Gives count distinct lines numbered from 1, so the many-line cases have real text to measure.
QStringList numberedLines(int count)
{
    QStringList lines;
    for (int k = 1; k <= count; ++k)
        lines << QStringLiteral("значение номер %1").arg(k);
    return lines;
}

} // namespace

// Whatever the window and the sizes, every line is there, inside the width and between the top
// and the bottom, one below the other without overlapping.
TEST(WordLayoutTest, EveryLineShowsWithoutOverlapInAnyWindow)
{
    struct Case {
        const char* name;
        QSize frame;
        int english, transcription, translation;
        QStringList lines;
        bool fullScreen = true;
    };
    // The cases run from the sizes as set to the largest sizes in a 300 x 200 window; "714 x 401"
    // holds an empty middle line, which keeps its row but is not measured.
    const std::vector<Case> cases{
        {"sizes as set, 1024 x 768", {1024, 768}, 72, 48, 48, {"светя", "блестя"}},
        {"a tall transcription", {1024, 768}, 72, 168, 24, {"светя", "блестя"}},
        {"twelve lines", {1024, 768}, 72, 48, 48, numberedLines(12)},
        {"nine lines at 1920 x 1080", {1920, 1080}, 72, 48, 48, numberedLines(9)},
        {"565 x 317", {565, 317}, 72, 48, 48, {"светя", "блестя", "грея"}},
        {"300 x 200", {300, 200}, 72, 48, 48, {"светя", "блестя", "грея"}},
        {"714 x 401", {714, 401}, 72, 48, 48, {"светя", "", "грея"}},
        {"the largest sizes in a small window", {300, 200}, 168, 168, 168, numberedLines(6)},
        {"preview", {168, 132}, 12, 8, 8, numberedLines(8), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WordLayoutRequest r =
            request(c.frame, c.english, c.transcription, c.translation, c.lines, c.fullScreen);
        const WordLayout layout = layOutWord(r);
        EXPECT_TRUE(layout.fits);
        // Even after shrinking, there must be one laid-out entry for each requested line, empty
        // ones included.
        ASSERT_EQ(layout.translation.size(), size_t(c.lines.size()));

        // Each line's rows, top to bottom: [top, bottom).
        struct Band {
            int top, bottom;
        };
        std::vector<Band> bands;
        // Checks that a line starts at x 0 or more and ends at most one pixel past the width, then
        // records its vertical band for the overlap check.
        const auto place = [&](const LaidOutLine& line, const QString& text, int height) {
            EXPECT_GE(line.x, 0) << text.toStdString();
            EXPECT_LE(line.x + textExtent(line.font, text).width(), c.frame.width() + 1)
                << text.toStdString();
            bands.push_back({line.y, line.y + height});
        };
        place(layout.english, r.englishText, lineHeight(layout.english.font));
        place(layout.transcription, r.transcriptionText, lineHeight(layout.transcription.font));
        // Empty lines draw nothing, so they add no band.
        for (size_t k = 0; k < layout.translation.size(); ++k)
            if (!c.lines[qsizetype(k)].isEmpty())
                place(layout.translation[k], c.lines[qsizetype(k)], layout.rowHeight);
        // Bands are pushed top to bottom, so the first must start at or below top, the last must
        // end at or above bottom, and neighbours may touch but not overlap.
        EXPECT_GE(bands.front().top, r.top);
        EXPECT_LE(bands.back().bottom, r.bottom);
        for (size_t i = 1; i < bands.size(); ++i)
            EXPECT_LE(bands[i - 1].bottom, bands[i].top) << "line " << i;
    }
}

// Where everything fits at the sizes set, the lines stand exactly where the full-screen and the
// preview layouts put them.
TEST(WordLayoutTest, WhereEverythingFitsTheLayoutIsTheOneOfTheSizesSet)
{
    struct Case {
        const char* name;
        QSize frame;
        bool fullScreen;
        int english, transcription, translation;
    };
    const std::vector<Case> cases{
        {"full screen", {1024, 768}, true, 72, 48, 48},
        {"full screen, small translation", {1920, 1080}, true, 60, 30, 20},
        {"preview", {300, 200}, false, 12, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines{"котка", "", "мачка"};
        const WordLayoutRequest r =
            request(c.frame, c.english, c.transcription, c.translation, lines, c.fullScreen);
        const WordLayout layout = layOutWord(r);
        EXPECT_EQ(layout.english.font.pointSize(), c.english);
        EXPECT_EQ(layout.english.y, r.top);
        // Full screen puts the transcription one English line below the word; the preview takes
        // transcriptionTop 20 as given.
        const int yT = c.fullScreen ? r.top + lineHeight(r.english) : 20;
        EXPECT_EQ(layout.transcription.font.pointSize(), c.transcription);
        EXPECT_EQ(layout.transcription.y, yT);
        const int L = lineHeight(r.translation);
        EXPECT_EQ(layout.rowHeight, L);
        EXPECT_EQ(layout.translation[0].font.pointSize(), c.translation);
        // The first translation line stands two translation rows below the transcription's top,
        // and the empty second line still takes a row, so the third is at yT + 4L; with L = 60
        // that is yT + 120 and yT + 240.
        EXPECT_EQ(layout.translation[0].y, yT + 2 * L);
        EXPECT_EQ(layout.translation[2].y, yT + 4 * L);
        // Lines are centred: x is half the width left over by the text, rounded down by integer
        // division.
        EXPECT_EQ(layout.translation[2].x,
                  (c.frame.width() - textExtent(r.translation, lines[2]).width()) / 2);
    }
}

// A translation that does not fit gives way before the word and its transcription do.
TEST(WordLayoutTest, ALongTranslationShrinksBeforeTheWord)
{
    // Ten lines at 48 points must force shrinking, and only the translation may give way, staying
    // at 24 points or more while the word keeps 72 and the transcription 48.
    const WordLayoutRequest r = request({1024, 768}, 72, 48, 48, numberedLines(10));
    const WordLayout layout = layOutWord(r);
    EXPECT_TRUE(layout.fits);
    EXPECT_EQ(layout.english.font.pointSize(), 72);
    EXPECT_EQ(layout.transcription.font.pointSize(), 48);
    EXPECT_LT(layout.translation[0].font.pointSize(), 48);
    EXPECT_GE(layout.translation[0].font.pointSize(), 24);
}
