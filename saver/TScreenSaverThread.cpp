#include "saver/TScreenSaverThread.h"

#include "paint/TPaintMachine.h"

#include <QMetaObject>
#include <chrono>
#include <memory>

quint16 fadeStepLength(qint32 bgDelay)
{
    // The product wraps like the 32-bit arithmetic the value was made for, instead of
    // overflowing into undefined behaviour on a hostile setting.
    const qint32 total = qint32(quint32(bgDelay) * 1000u);
    return quint16(total / 15);
}

bool MainThreadHandOver::run(const std::function<void()>& job)
{
    if (isClosed())
        return false;
    // Called on the main thread itself there is nobody to hand over to: waiting would never end.
    if (QThread::currentThread() == m_context->thread()) {
        job();
        return true;
    }
    auto done = std::make_shared<bool>(false);
    quint64 generation = 0;
    {
        std::lock_guard lock(m_mutex);
        generation = m_generation;
    }
    // The job is queued to the context object: if that is gone, Qt drops the call.
    QMetaObject::invokeMethod(
        m_context,
        [this, job, done, generation] {
            if (!runsJobsOf(generation))
                return;
            job();
            {
                std::lock_guard lock(m_mutex);
                *done = true;
            }
            m_changed.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return *done || m_closed; });
    return *done;
}

void MainThreadHandOver::pause(int ms)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_closed; });
}

void MainThreadHandOver::close()
{
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_changed.notify_all();
}

void MainThreadHandOver::reopen()
{
    std::lock_guard lock(m_mutex);
    m_closed = false;
    ++m_generation;
}

bool MainThreadHandOver::runsJobsOf(quint64 generation) const
{
    std::lock_guard lock(m_mutex);
    return !m_closed && m_generation == generation;
}

bool MainThreadHandOver::isClosed() const
{
    std::lock_guard lock(m_mutex);
    return m_closed;
}

TScreenSaverThread::TScreenSaverThread(TPaintMachine& machine, SaverJobs& jobs,
                                       MainThreadHandOver& handOver, const TickClock& clock,
                                       Start start)
    : StepLength(fadeStepLength(machine.Settings.BGDelay)), m_machine(machine), m_jobs(jobs),
      m_handOver(handOver), m_clock(clock), m_start(start)
{
}

void TScreenSaverThread::run()
{
    if (m_start == Start::Fresh) {
        m_machine.ClockTick = m_clock.ticks();
        m_machine.WordTick = m_machine.ClockTick;
        m_handOver.run([this] { m_jobs.ConnectDatabase(); });
        m_handOver.run([this] { m_jobs.ShowNextWord(); });
    }
    while (!isInterruptionRequested() && !m_handOver.isClosed()) {
        int pause = PollMs;
        if (Running) {
            cycle(m_clock.ticks());
            pause = qBound(PollMs, int(idleTime(m_clock.ticks())), MaxPauseMs);
        }
        m_handOver.pause(pause);
    }
}

quint32 TScreenSaverThread::idleTime(quint32 now) const
{
    // Milliseconds until a check can first come out differently: a poll before then would only
    // find that nothing is due.
    const auto until = [now](quint32 due) { return qint32(due - now) > 0 ? due - now : 0u; };
    quint32 idle = until(m_machine.ClockTick + 201);
    idle = qMin(idle, until(m_machine.WordTick + quint32(m_machine.Settings.Speed) * 1000u + 1));
    if (StepLength != 0 && m_machine.FadeStep < TPaintMachine::LastFadeStep)
        idle = qMin(idle, until(m_machine.WordTick + quint32(m_machine.FadeStep + 1) * StepLength));
    return idle;
}

void TScreenSaverThread::cycle(quint32 now)
{
    // Tick differences are unsigned 32-bit, so the counter's wrap past 2^32 does no harm.
    if (now - m_machine.ClockTick > 200) {
        m_handOver.run([this] { m_jobs.UpdateClock(); });
        m_machine.ClockTick = now;
    }
    if (now - m_machine.WordTick > quint32(m_machine.Settings.Speed) * 1000u) {
        m_handOver.run([this] { m_jobs.ShowNextWord(); });
        m_machine.WordTick = now;
    }
    if (StepLength != 0) {
        const quint16 due = quint16((now - m_machine.WordTick) / StepLength);
        if (m_machine.FadeStep < due && m_machine.FadeStep < TPaintMachine::LastFadeStep) {
            m_machine.FadeStep = qMin(int(due), TPaintMachine::LastFadeStep);
            m_handOver.run([this] { m_jobs.ShowFadeStep(); });
        }
    }
}
