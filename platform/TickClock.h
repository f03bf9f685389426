#pragma once

#include <QtGlobal>
#include <atomic>

// Milliseconds of a monotonic clock cut to unsigned 32 bits. The count wraps after about 49.7
// days, so callers only ever take differences of two readings as unsigned 32-bit values.
class TickClock
{
public:
    virtual ~TickClock() = default;
    virtual quint32 ticks() const = 0;
};

class SystemTickClock final : public TickClock
{
public:
    quint32 ticks() const override;
};

// A clock that moves only when told to, so that timing decisions, the wrap past 2^32 included,
// can be checked step by step. One thread may move it while another reads it.
class ManualTickClock final : public TickClock
{
public:
    explicit ManualTickClock(quint32 start = 0) : m_now(start) {}
    quint32 ticks() const override { return m_now; }
    void set(quint32 now) { m_now = now; }
    void advance(quint32 ms) { m_now += ms; }

private:
    std::atomic<quint32> m_now;
};
