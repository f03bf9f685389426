/*
 * Checks the dialog helpers against worked values: how a proposed interval clamps the delay, how
 * stored $00BBGGRR colours map to QColor and back, how the colour button's glyph is sized, filled
 * and framed, and how keptInside moves a window frame into a screen area.
 */
#include "support/DialogControls.h"

#include "support/LumoGraphics.h"

#include <gtest/gtest.h>

namespace
{

struct IntervalCase {
    const char* name;
    int proposed;
    int delayPosition;
    std::optional<DelayRange> expected;
};

TEST(DialogControls, DelayStaysAtOrBelowTheInterval)
{
    // In each expected pair the second value is the proposed interval and the first is the delay
    // kept at or below it: 3 with delay 4 gives {3, 3}, and 6 gives {4, 6}. An interval of zero or
    // less gives no range.
    const IntervalCase cases[] = {
        {"down below the delay pulls the delay along", 3, 4, DelayRange{3, 3}},
        {"down to the delay leaves it", 4, 4, DelayRange{4, 4}},
        {"up only raises the maximum", 6, 4, DelayRange{4, 6}},
        {"the top of the range", 180, 0, DelayRange{0, 180}},
        {"the first interval", 1, 0, DelayRange{0, 1}},
        {"zero changes nothing", 0, 4, std::nullopt},
        {"below zero changes nothing", -1, 4, std::nullopt},
    };
    for (const IntervalCase& c : cases)
        EXPECT_EQ(delayWithinInterval(c.proposed, c.delayPosition), c.expected) << c.name;
}

TEST(DialogControls, TColorRoundTripKeepsChannelsApart)
{
    // Red lands in the low byte: 0x12, 0x34, 0x56 becomes 0x563412.
    EXPECT_EQ(toTColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
    EXPECT_EQ(toTColor(toQColor(0x00A0B0C0)), 0x00A0B0C0u);
    // The top byte of a stored value is not part of the colour.
    EXPECT_EQ(toTColor(toQColor(0x7F0000FF)), 0x0000FFu);
}

TEST(DialogControls, ColorGlyphIsEightPixelsSmallerFilledAndFramed)
{
    const QColor pen(10, 20, 30);
    const QImage glyph = colorGlyph(QSize(21, 21), 0x00FF8000, pen); // $00BBGGRR: blue-ish
    ASSERT_EQ(glyph.size(), QSize(13, 13));
    // Read as $00BBGGRR, 0x00FF8000 is blue FF, green 80 and red 00.
    const QColor fill(0x00, 0x80, 0xFF);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x) {
            // The one-pixel frame runs along rows and columns 0 and 12, and everything inside them
            // is the fill.
            const bool edge = x == 0 || y == 0 || x == 12 || y == 12;
            EXPECT_EQ(glyph.pixelColor(x, y), edge ? pen : fill) << x << "," << y;
        }
}

TEST(DialogControls, ColorGlyphFollowsTheButtonSize)
{
    // 30 × 25 less 8 each way gives 22 × 17.
    EXPECT_EQ(colorGlyph(QSize(30, 25), 0, Qt::black).size(), QSize(22, 17));
}

} // namespace

TEST(DialogControls, AWindowIsMovedIntoTheAreaAsLittleAsPossible)
{
    const QRect area(0, 0, 1024, 740);
    const struct {
        const char* name;
        QRect frame;
        QPoint expected;
    } cases[] = {
        {"inside stays", {100, 50, 300, 200}, {100, 50}},
        {"above the top comes down", {100, -21, 300, 200}, {100, 0}},
        {"left of the screen comes right", {-40, 100, 300, 200}, {0, 100}},
        {"past the bottom right comes back", {900, 700, 300, 200}, {724, 540}},
        {"larger than the area keeps its corner inside", {-10, -10, 1100, 800}, {0, 0}},
    };
    // Past the bottom right, the frame comes back to 1024 − 300 = 724 and 740 − 200 = 540.
    for (const auto& c : cases)
        EXPECT_EQ(keptInside(c.frame, area), c.expected) << c.name;
}
