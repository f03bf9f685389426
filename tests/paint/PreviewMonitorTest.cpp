/*
 * Checks the preview monitor's timing rules and its picture handling with small tables of cases.
 * The clock, word and fade tests give clockDue, wordDue and fadeStepDue tick counts in
 * milliseconds, some of them wrapping past 32 bits, and every expectation matches an unsigned
 * difference of the two counts. The picture tests build tiny images, make their exact magenta
 * surround transparent with transparentSurround, and check where copyFrameToMonitor puts a whole
 * frame or a changed rectangle on the monitor picture, shifted by MonitorScreenOffset.
 */
#include "paint/PreviewMonitor.h"

#include "paint/TPaintMachine.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace
{

// One row of the clock table: the current tick, the tick of the last clock redraw, whether the
// clock is shown at all, and the expected answer.
struct ClockCase {
    const char* name;
    quint32 now;
    quint32 clockTick;
    bool showTime;
    bool due;
};

TEST(PreviewMonitor, ClockIsRedrawnMoreThanHalfASecondAfterTheLastRedraw)
{
    // Across the wrap, 300 after 0xFFFFFF00 is 256 + 300 = 556 ms, past 500, so due; just before
    // it the gap is 0xF0 = 240 ms, so not yet.
    const ClockCase cases[] = {
        {"exactly 500 ms is not yet", 10500, 10000, true, false},
        {"501 ms", 10501, 10000, true, true},
        {"no clock shown", 20000, 10000, false, false},
        {"across the wrap of the tick count", 300, 0xFFFFFF00u, true, true},
        {"just before the wrap", 0xFFFFFFF0u, 0xFFFFFF00u, true, false},
    };
    for (const ClockCase& c : cases)
        EXPECT_EQ(clockDue(c.now, c.clockTick, c.showTime), c.due) << c.name;
}

// One row of the word table; speed is in seconds while the ticks are in milliseconds.
struct WordCase {
    const char* name;
    quint32 now;
    quint32 wordTick;
    qint32 speed;
    bool due;
};

TEST(PreviewMonitor, WordChangesMoreThanSpeedSecondsAfterTheLastOne)
{
    // 0x3E9 is 1001, and 0xFFFFFFFF is one tick before 0, so the gap is 1002 ms and due; 0x3E7
    // gives exactly 1000 ms, not yet. For the last case, 5 000 000 s is 5e9 ms, which wrapped to
    // 32 bits becomes 705 032 704, less than the 4 294 967 295 ms elapsed, so the expected false
    // shows the product is not wrapped.
    const WordCase cases[] = {
        {"one second exactly is not yet", 2000, 1000, 1, false},
        {"one second and a millisecond", 2001, 1000, 1, true},
        {"180 seconds", 180001, 0, 180, true},
        {"across the wrap", 0x000003E9u, 0xFFFFFFFFu, 1, true},
        {"across the wrap, not yet", 0x000003E7u, 0xFFFFFFFFu, 1, false},
        // A stored 0 or less changes the word at every tick.
        {"zero speed", 1, 0, 0, true},
        {"negative speed", 0, 0, -3, true},
        // Seconds times 1000 would wrap in 32 bits and come out as a short interval.
        {"a speed too long for 32-bit milliseconds", 0xFFFFFFFFu, 0, 5000000, false},
    };
    for (const WordCase& c : cases)
        EXPECT_EQ(wordDue(c.now, c.wordTick, c.speed), c.due) << c.name;
}

// One row of the fade table: milliseconds since the word, the step already drawn, BGDelay in
// seconds, and the step to draw or none.
struct FadeCase {
    const char* name;
    quint32 elapsed;
    int fadeStep;
    qint32 bgDelay;
    std::optional<int> step;
};

// The cases follow step = elapsed div (BGDelay * 1000 div 15), held at 14, returned only when
// above the step already drawn: a tick 1000 ms late gives 1000 div 200 = 5, skipping steps 2 to 4,
// and 60000 ms gives 300, held at 14. From -1, step 0 is due at once because 0 is above -1.
TEST(PreviewMonitor, FadeStepsComeEveryFifteenthOfTheDelay)
{
    // BGDelay 3: steps of 200 ms.
    const FadeCase cases[] = {
        {"before the first step", 199, 0, 3, std::nullopt},
        {"the first step", 200, 0, 3, 1},
        {"a step already drawn", 399, 1, 3, std::nullopt},
        {"a late tick skips to the current step", 1000, 1, 3, 5},
        {"the last step", 2800, 13, 3, 14},
        {"past the last step it is the last step", 60000, 2, 3, 14},
        {"nothing after the last step", 60000, 14, 3, std::nullopt},
        {"a word without a faded translation starts at -1", 0, -1, 3, 0},
        {"no delay, no fade", 5000, 0, 0, std::nullopt},
        {"a negative delay does not fade either", 5000, 0, -2, std::nullopt},
        // 180 s: steps of 12000 ms.
        {"the longest delay", 11999, 0, 180, std::nullopt},
        {"the longest delay, first step", 12000, 0, 180, 1},
        // 1 s: 1000 div 15 = 66 ms per step, so the 14th falls at 924 ms.
        {"rounded step length", 924, 13, 1, 14},
        {"rounded step length, not yet", 923, 13, 1, std::nullopt},
    };
    // Every case is measured from a non-zero word tick, so now is wordTick plus the case's elapsed
    // time.
    const quint32 wordTick = 1000;
    for (const FadeCase& c : cases)
        EXPECT_EQ(fadeStepDue(wordTick + c.elapsed, wordTick, c.fadeStep, c.bgDelay), c.step)
            << c.name;
}

// 0x00000100 minus 0xFFFFFF00 wraps to 0x200 = 512 ms, and 512 div 200 = 2.
TEST(PreviewMonitor, FadeStepCountsAcrossTheWrap)
{
    // 0x200 ms after the word, with 200 ms steps: step 2.
    EXPECT_EQ(fadeStepDue(0x00000100u, 0xFFFFFF00u, 0, 3), 2);
}

// Only exact magenta becomes transparent: a red or blue channel one step off stays opaque and
// keeps its colour.
TEST(PreviewMonitor, SurroundBecomesTransparentAndEverythingElseOpaque)
{
    // RGB888 has no alpha channel, so every alpha value checked below is made by
    // transparentSurround.
    QImage picture(4, 2, QImage::Format_RGB888);
    picture.setPixelColor(0, 0, QColor(255, 0, 255));
    picture.setPixelColor(1, 0, QColor(254, 0, 255)); // one step off magenta
    picture.setPixelColor(2, 0, QColor(0, 0, 0));
    picture.setPixelColor(3, 0, QColor(255, 255, 255));
    picture.setPixelColor(0, 1, QColor(10, 200, 30));
    picture.setPixelColor(1, 1, QColor(255, 0, 255));
    picture.setPixelColor(2, 1, QColor(255, 0, 254));
    picture.setPixelColor(3, 1, QColor(255, 0, 255));

    const QImage shown = transparentSurround(picture);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            // The expectation is derived from the source pixel, so all eight pixels are held to
            // the same rule.
            const bool surround = picture.pixelColor(x, y) == QColor(255, 0, 255);
            EXPECT_EQ(qAlpha(shown.pixel(x, y)), surround ? 0 : 255) << x << "," << y;
            if (!surround) {
                EXPECT_EQ(shown.pixelColor(x, y), picture.pixelColor(x, y)) << x << "," << y;
            }
        }
}

TEST(PreviewMonitor, SurroundOfAnIndexedPictureIsFoundToo)
{
    // Below 16 bits per pixel the picture comes through the fixed palette first.
    QImage picture(3, 1, QImage::Format_RGB888);
    picture.setPixelColor(0, 0, QColor(255, 0, 255));
    picture.setPixelColor(1, 0, QColor(0, 0, 0));
    picture.setPixelColor(2, 0, QColor(255, 0, 255));
    // Mapping through the palette must still leave the magenta pixels matching the surround
    // colour.
    ApplySystemPalette(picture);
    const QImage shown = transparentSurround(picture);
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(1, 0)), 255);
    EXPECT_EQ(qAlpha(shown.pixel(2, 0)), 0);
}

// A whole preview frame in one colour; its BGR888 byte order differs from the monitor formats, so
// a colour with unequal red and blue, such as (40, 90, 160), shows whether colours come through
// the copy unchanged.
QImage filledFrame(const QColor& color)
{
    QImage frame(PreviewFrameSize, QImage::Format_BGR888);
    frame.fill(color);
    return frame;
}

// The 168 x 132 frame covers monitor columns 16 to 183 and rows 12 to 143; every pixel outside
// stays transparent.
TEST(PreviewMonitor, FrameLandsOnTheScreenAtSixteenTwelve)
{
    QImage monitor(200, 200, QImage::Format_ARGB32_Premultiplied);
    monitor.fill(Qt::transparent);
    const QImage frame = filledFrame(QColor(40, 90, 160));
    copyFrameToMonitor(monitor, frame, frame.rect());

    const QRect screen(MonitorScreenOffset, PreviewFrameSize);
    EXPECT_EQ(screen, QRect(16, 12, 168, 132));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const QColor expected = screen.contains(x, y) ? QColor(40, 90, 160) : Qt::transparent;
            ASSERT_EQ(monitor.pixelColor(x, y), expected) << x << "," << y;
        }
}

// The rectangle at (30, 40), 20 x 10, must land at (46, 52) and nowhere else; pixel (0, 0) of the
// frame differs from the monitor, so copying the whole frame would show at (16, 12).
TEST(PreviewMonitor, ChangedRectangleIsCopiedToTheSamePlaceOnTheScreen)
{
    QImage monitor(200, 200, QImage::Format_ARGB32_Premultiplied);
    monitor.fill(Qt::black);
    QImage frame = filledFrame(QColor(0, 0, 0));
    const QRect changed(30, 40, 20, 10);
    for (int y = 0; y < changed.height(); ++y)
        for (int x = 0; x < changed.width(); ++x)
            frame.setPixelColor(changed.left() + x, changed.top() + y, QColor(250, 250, 0));
    // Elsewhere the frame differs from the monitor, which a copy of too much would show.
    frame.setPixelColor(0, 0, QColor(1, 2, 3));

    copyFrameToMonitor(monitor, frame, changed);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const bool inside = changed.translated(16, 12).contains(x, y);
            ASSERT_EQ(monitor.pixelColor(x, y), inside ? QColor(250, 250, 0) : QColor(Qt::black))
                << x << "," << y;
        }
}

// The frame is magenta like the surround, yet its pixels come out opaque, so the copy sets alpha
// on what it copies rather than testing colours again; corners (16, 12) and (183, 143) are opaque,
// the pixels just outside are not.
TEST(PreviewMonitor, FramePixelsInTheSurroundColourStayVisible)
{
    QImage monitor(200, 200, QImage::Format_RGB888);
    monitor.fill(QColor(255, 0, 255));
    QImage shown = transparentSurround(monitor);
    copyFrameToMonitor(shown, filledFrame(QColor(255, 0, 255)), QRect(0, 0, 168, 132));
    EXPECT_EQ(qAlpha(shown.pixel(16, 12)), 255);
    EXPECT_EQ(qAlpha(shown.pixel(183, 143)), 255);
    EXPECT_EQ(qAlpha(shown.pixel(15, 12)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(184, 144)), 0);
}

// The rectangle from (160, 120), 100 x 100, is cut to the frame's columns 160 to 167 and rows 120
// to 131, which land at monitor columns 176 to 183 and rows 132 to 143; column 184 and row 144
// stay untouched.
TEST(PreviewMonitor, RectangleBeyondTheFrameIsCut)
{
    QImage monitor(200, 200, QImage::Format_ARGB32_Premultiplied);
    monitor.fill(Qt::transparent);
    copyFrameToMonitor(monitor, filledFrame(Qt::white), QRect(160, 120, 100, 100));
    EXPECT_EQ(monitor.pixelColor(183, 143), QColor(Qt::white));
    EXPECT_EQ(qAlpha(monitor.pixel(184, 143)), 0);
    EXPECT_EQ(qAlpha(monitor.pixel(183, 144)), 0);
}

} // namespace
