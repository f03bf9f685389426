#include "platform/TerminationSignal.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

TEST(TerminationSignalTest, ASignalBecomesOneRequestOnTheEventLoop)
{
    TerminationSignal termination;
    int requests = 0;
    QObject::connect(&termination, &TerminationSignal::terminationRequested,
                     [&requests] { ++requests; });
    std::raise(SIGTERM);
    std::raise(SIGTERM);
    EXPECT_EQ(requests, 0) << "not from inside the handler";
    QCoreApplication::processEvents();
    EXPECT_EQ(requests, 1);
}

// The handler runs between any two instructions of the program, also between a failed call and
// the reading of its errno, so it must leave errno as it found it. Its own write fails once the
// pipe to the event loop is full, which signals that nobody reads yet make it.
TEST(TerminationSignalTest, TheHandlerLeavesErrnoAsItFoundIt)
{
    TerminationSignal termination;
    constexpr int MoreThanThePipeHolds = 70000;
    for (int sent = 0; sent < MoreThanThePipeHolds; ++sent) {
        errno = EDOM;
        std::raise(SIGTERM);
        ASSERT_EQ(errno, EDOM) << "after " << sent << " signals";
    }
}
