/*
 * Checks the tick clocks against real time and against wraparound, and that the primary screen
 * reports a non-empty size and a positive colour depth.
 */
#include "platform/PrimaryScreen.h"
#include "platform/TickClock.h"

#include <gtest/gtest.h>

#include <unistd.h>

TEST(TickClockTest, SystemClockMovesForwardWithRealTime)
{
    const SystemTickClock clock;
    const quint32 before = clock.ticks();
    usleep(30000);
    // Unsigned difference: right even if the count wrapped in between.
    const quint32 elapsed = clock.ticks() - before;
    EXPECT_GE(elapsed, 30u);
    EXPECT_LT(elapsed, 60000u);
}

TEST(TickClockTest, ManualClockWrapsLikeTheSystemCount)
{
    ManualTickClock clock(0xFFFFFFF0u);
    const quint32 before = clock.ticks();
    // 0xFFFFFFF0 plus 0x20 passes 2^32 and lands on 0x10, the same wrap an unsigned 32-bit count
    // makes.
    clock.advance(0x20);
    EXPECT_EQ(clock.ticks(), 0x10u);
    EXPECT_EQ(clock.ticks() - before, 0x20u);
}

TEST(PrimaryScreenTest, PrimaryScreenHasASizeAndADepth)
{
    EXPECT_FALSE(PrimaryScreen::size().isEmpty());
    EXPECT_GT(PrimaryScreen::colorDepth(), 0);
}
