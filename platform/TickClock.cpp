#include "platform/TickClock.h"

#include <ctime>

quint32 SystemTickClock::ticks() const
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const quint64 ms = quint64(now.tv_sec) * 1000u + quint64(now.tv_nsec) / 1000000u;
    return quint32(ms); // the cut to 32 bits is the point: callers must survive the wrap
}
