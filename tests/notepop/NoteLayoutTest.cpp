#include "notepop/NoteLayout.h"

#include <QPainter>
#include <climits>
#include <gtest/gtest.h>
#include <vector>

using namespace NoteLayout;

namespace
{

// A screen whose available area does not start at 0,0, as with a panel on the left and on top.
const QRect Available(40, 25, 1000, 700);

struct PlacementCase {
    const char* name;
    Corner corner;
    Axis axis;
    QPoint resting;
    QPoint start;
};

const int right = Available.x() + Available.width();   // first column right of the area
const int bottom = Available.y() + Available.height(); // first row below it
const int w = NoteSize.width();
const int h = NoteSize.height();

const std::vector<PlacementCase> placements{
    {"UpperLeftX", Corner::UpperLeft, Axis::X, {40, 25}, {40 - w, 25}},
    {"UpperLeftY", Corner::UpperLeft, Axis::Y, {40, 25}, {40, 25 - h}},
    {"UpperRightX", Corner::UpperRight, Axis::X, {right - w, 25}, {right, 25}},
    {"UpperRightY", Corner::UpperRight, Axis::Y, {right - w, 25}, {right - w, 25 - h}},
    {"DownLeftX", Corner::DownLeft, Axis::X, {40, bottom - h}, {40 - w, bottom - h}},
    {"DownLeftY", Corner::DownLeft, Axis::Y, {40, bottom - h}, {40, bottom}},
    {"DownRightX", Corner::DownRight, Axis::X, {right - w, bottom - h}, {right, bottom - h}},
    {"DownRightY", Corner::DownRight, Axis::Y, {right - w, bottom - h}, {right - w, bottom}},
};

// Pixels of area within tolerance of color in each channel.
int countNear(const QImage& image, const QRect& area, const QColor& color, int tolerance = 0)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            if (std::abs(qRed(p) - color.red()) <= tolerance &&
                std::abs(qGreen(p) - color.green()) <= tolerance &&
                std::abs(qBlue(p) - color.blue()) <= tolerance)
                ++count;
        }
    return count;
}

// Runs of rows of area that hold a pixel near color, top to bottom.
int bandsOf(const QImage& image, const QRect& area, const QColor& color, int tolerance)
{
    int bands = 0;
    bool inBand = false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const bool hit =
            countNear(image, QRect(area.left(), y, area.width(), 1), color, tolerance) > 0;
        if (hit && !inBand)
            ++bands;
        inBand = hit;
    }
    return bands;
}

// Colours far apart, so that every pixel tells which text it belongs to.
NotepopSettings distinctSettings()
{
    NotepopSettings settings;
    settings.NoteColor = 0xFFFFFF; // white
    settings.EnColor = 0x0000FF;   // red
    settings.TrColor = 0x00FF00;   // green
    settings.BgColor = 0xFF0000;   // blue
    settings.DurationInterval = 10;
    settings.DelayInterval = 5;
    return settings;
}

const QRect WholeNote(QPoint(0, 0), NoteSize);
// The rows below the rule under the transcription, where only the translation goes.
const QRect TranslationArea(0, 53, NoteSize.width(), NoteSize.height() - 53);
const QRect AboveTranslation(0, 0, NoteSize.width(), 53);

} // namespace

TEST(NoteLayoutTest, PlacementForEachCornerAndAxis)
{
    for (const PlacementCase& c : placements) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(restingPosition(Available, NoteSize, c.corner), c.resting);
        EXPECT_EQ(slideStart(Available, NoteSize, c.corner, c.axis), c.start);
        // Resting, the whole note is inside the area; at the start of its slide, none of it.
        EXPECT_TRUE(Available.contains(QRect(c.resting, NoteSize)));
        EXPECT_FALSE(Available.intersects(QRect(c.start, NoteSize)));
        // The slide runs along the axis only.
        if (c.axis == Axis::X) {
            EXPECT_EQ(c.start.y(), c.resting.y());
        } else {
            EXPECT_EQ(c.start.x(), c.resting.x());
        }
    }
}

TEST(NoteLayoutTest, SettingsNumbersOutOfRangeGiveTheFirstCornerAndAxis)
{
    EXPECT_EQ(cornerOf(0), Corner::UpperLeft);
    EXPECT_EQ(cornerOf(1), Corner::UpperRight);
    EXPECT_EQ(cornerOf(2), Corner::DownLeft);
    EXPECT_EQ(cornerOf(3), Corner::DownRight);
    EXPECT_EQ(cornerOf(4), Corner::UpperLeft);
    EXPECT_EQ(cornerOf(-1), Corner::UpperLeft);
    EXPECT_EQ(axisOf(0), Axis::X);
    EXPECT_EQ(axisOf(1), Axis::Y);
    EXPECT_EQ(axisOf(2), Axis::X);
    EXPECT_EQ(axisOf(-1), Axis::X);
}

TEST(NoteLayoutTest, ColoursAreReadAsBlueGreenRed)
{
    EXPECT_EQ(colorOf(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(colorOf(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(colorOf(0x123456), QColor(0x56, 0x34, 0x12));
    // The top byte is no part of the colour.
    EXPECT_EQ(colorOf(qint32(0x7F00FF00)), QColor(0, 255, 0));
    EXPECT_EQ(colorOf(-1), QColor(255, 255, 255));
}

TEST(NoteLayoutTest, TranslationSplitsAtEveryKindOfBreakAndDropsBlankLines)
{
    EXPECT_EQ(translationLines(QStringLiteral("едно\r\nдве\rтри\nчетири")),
              QStringList({"едно", "две", "три", "четири"}));
    EXPECT_EQ(translationLines(QStringLiteral("  едно \r\n\r\n \t\r\nдве\r\n")),
              QStringList({"едно", "две"}));
    EXPECT_TRUE(translationLines(QString()).isEmpty());
}

TEST(NoteLayoutTest, TimingInMillisecondsWithTheDelayNeverBeyondTheDuration)
{
    NotepopSettings settings;
    settings.DurationInterval = 10;
    settings.DelayInterval = 5;
    NoteTiming timing = timingOf(settings, 1000);
    EXPECT_EQ(timing.duration, 10000);
    EXPECT_EQ(timing.delay, 5000);
    timing = timingOf(settings, 20);
    EXPECT_EQ(timing.duration, 200);
    EXPECT_EQ(timing.delay, 100);

    settings.DelayInterval = 20;
    EXPECT_EQ(timingOf(settings, 1000).delay, 10000);

    settings.DurationInterval = -3;
    settings.DelayInterval = -1;
    timing = timingOf(settings, 1000);
    EXPECT_EQ(timing.duration, 0);
    EXPECT_EQ(timing.delay, 0);

    // More seconds than a timer can count in milliseconds wait as long as a timer can.
    settings.DurationInterval = INT_MAX;
    settings.DelayInterval = INT_MAX;
    timing = timingOf(settings, 1000);
    EXPECT_EQ(timing.duration, INT_MAX);
    EXPECT_EQ(timing.delay, INT_MAX);
}

TEST(NoteLayoutTest, TranslationShowsFromTheDelayOn)
{
    const NoteTiming timing{5000, 10000};
    EXPECT_FALSE(translationShownAt(0, timing));
    EXPECT_FALSE(translationShownAt(4999, timing));
    EXPECT_TRUE(translationShownAt(5000, timing));
    EXPECT_TRUE(translationShownAt(9000, timing));
    EXPECT_TRUE(translationShownAt(0, NoteTiming{0, 10000}));
}

TEST(NoteLayoutTest, PaintedNoteShowsTheWordAtOnceAndTheTranslationAfterTheDelay)
{
    const NotepopSettings settings = distinctSettings();
    const NoteLook look = lookOf(settings);
    const NoteTiming timing = timingOf(settings, 1000);
    const NoteText text{QStringLiteral("house"), QStringLiteral("къща\r\nдом"),
                        QStringLiteral("haʊs"), 3};

    const QImage early = renderNote(text, look, translationShownAt(timing.delay - 1, timing));
    const QImage late = renderNote(text, look, translationShownAt(timing.delay + 1, timing));
    ASSERT_EQ(early.size(), NoteSize);

    for (const QImage* image : {&early, &late}) {
        // The note colour behind everything, the word in its colour, the transcription in its.
        EXPECT_EQ(QColor(image->pixel(NoteSize.width() / 2, NoteSize.height() - 3)), look.note);
        EXPECT_GT(countNear(*image, AboveTranslation, look.english), 20);
        EXPECT_GT(countNear(*image, AboveTranslation, look.transcription, 40), 10);
        // Nothing of the translation above its rows.
        EXPECT_EQ(countNear(*image, AboveTranslation, look.bulgarian, 60), 0);
    }
    EXPECT_EQ(countNear(early, TranslationArea, look.bulgarian, 60), 0);
    EXPECT_GT(countNear(late, TranslationArea, look.bulgarian, 60), 20);
    // Apart from the translation, the two are the same picture.
    EXPECT_EQ(early.copy(AboveTranslation), late.copy(AboveTranslation));
}

TEST(NoteLayoutTest, EveryTranslationLineHasARowOfItsOwn)
{
    const NoteLook look = lookOf(distinctSettings());
    // Letters without ascenders or descenders leave clear rows between the lines.
    const NoteText text{QStringLiteral("sea"), QStringLiteral("ааа\r\nооо\r\nссс"), QString(), 0};
    EXPECT_EQ(bandsOf(renderNote(text, look, true), TranslationArea, look.bulgarian, 60), 3);
    const NoteText one{QStringLiteral("sea"), QStringLiteral("ааа ооо ссс"), QString(), 0};
    EXPECT_EQ(bandsOf(renderNote(one, look, true), TranslationArea, look.bulgarian, 60), 1);
}

TEST(NoteLayoutTest, ManyLinesStayInsideTheNote)
{
    const NoteLook look = lookOf(distinctSettings());
    QStringList lines;
    for (int i = 0; i < 20; ++i)
        lines << QStringLiteral("ред %1").arg(i);
    const NoteText text{QStringLiteral("row"), lines.join(QStringLiteral("\r\n")), QString(), 0};
    const QImage image = renderNote(text, look, true);
    // The rim stays whole: the last rows and columns hold no translation.
    EXPECT_EQ(
        countNear(image, QRect(0, NoteSize.height() - 2, NoteSize.width(), 2), look.bulgarian, 60),
        0);
    EXPECT_GT(countNear(image, TranslationArea, look.bulgarian, 60), 0);
}

TEST(NoteLayoutTest, LongestWordFitsBesideTheLevel)
{
    const NoteLook look = lookOf(distinctSettings());
    const NoteText text{QString(30, QLatin1Char('W')), QString(), QString(), 9};
    const QImage image = renderNote(text, look, false);
    EXPECT_GT(countNear(image, AboveTranslation, look.english), 20);
    // The level owns the right end of the row.
    EXPECT_EQ(countNear(image, QRect(NoteSize.width() - 22, 0, 22, 30), look.english, 60), 0);
}

TEST(NoteLayoutTest, LevelIsDrawn)
{
    const NoteLook look = lookOf(distinctSettings());
    NoteText text{QStringLiteral("go"), QString(), QString(), 1};
    const QImage one = renderNote(text, look, false);
    text.level = 8;
    const QImage eight = renderNote(text, look, false);
    const QRect levelArea(NoteSize.width() - 22, 0, 22, 30);
    EXPECT_NE(one.copy(levelArea), eight.copy(levelArea));
}

TEST(NoteLayoutTest, PaintsOnlyTheNotesRectangle)
{
    QImage canvas(NoteSize + QSize(20, 20), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    const NotepopSettings settings = distinctSettings();
    {
        QPainter painter(&canvas);
        paintNote(painter, NoteText{QStringLiteral("a"), QStringLiteral("б"), QString(), 0},
                  lookOf(settings), true);
    }
    EXPECT_EQ(countNear(canvas, QRect(0, NoteSize.height(), canvas.width(), 20), Qt::black),
              canvas.width() * 20);
    EXPECT_EQ(countNear(canvas, QRect(NoteSize.width(), 0, 20, canvas.height()), Qt::black),
              20 * canvas.height());
}
