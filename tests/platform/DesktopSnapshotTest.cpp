// The desktop snapshot on the display the tests have; the daemon's kept picture and the X
// server's own screen are checked end to end under Xvfb.

#include "platform/DesktopSnapshot.h"
#include "platform/PrimaryScreen.h"

#include <gtest/gtest.h>

TEST(DesktopSnapshotTest, TheScreenAtItsSizeInBlueGreenRedBytesOrNothing)
{
    // 0: no daemon; 1: a window that carries no kept picture, where the screen stands in.
    for (const quint64 daemonWindow : {quint64(0), quint64(1)}) {
        SCOPED_TRACE(daemonWindow);
        const std::optional<QImage> snapshot = DesktopSnapshot::take(daemonWindow);
        if (!snapshot)
            GTEST_SKIP() << "this platform cannot take a snapshot";
        EXPECT_EQ(snapshot->size(), PrimaryScreen::size());
        EXPECT_EQ(snapshot->format(), QImage::Format_BGR888);
    }
}
