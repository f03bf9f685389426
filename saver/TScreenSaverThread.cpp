#include "saver/TScreenSaverThread.h"

#include "paint/TPaintMachine.h"
#include "platform/ThreadWakeUp.h"

#include <chrono>
#include <memory>
#include <utility>

quint16 fadeStepLength(qint32 bgDelay)
{
    // The product wraps like the 32-bit arithmetic the value was made for, instead of
    // overflowing into undefined behaviour on a hostile setting.
    const qint32 total = qint32(quint32(bgDelay) * 1000u);
    return quint16(total / 15);
}

MainThreadHandOver::MainThreadHandOver() : m_wakeUp(new ThreadWakeUp(this))
{
    connect(m_wakeUp, &ThreadWakeUp::woken, this, &MainThreadHandOver::runQueuedJob);
}

bool MainThreadHandOver::run(const std::function<void()>& job)
{
    // Called on the main thread itself there is nobody to hand over to: waiting would never end.
    if (std::this_thread::get_id() == m_mainThread) {
        if (isClosed())
            return false;
        job();
        return true;
    }
    // Checked and queued at once: a close in between would leave the job for the next opening.
    std::unique_lock lock(m_mutex);
    if (m_closed)
        return false;
    m_queued = job;
    const quint64 number = ++m_queuedNumber;
    lock.unlock();
    m_wakeUp->wake();
    lock.lock();
    m_changed.wait(lock, [&] { return m_doneNumber == number || m_closed; });
    return m_doneNumber == number;
}

void MainThreadHandOver::runQueuedJob()
{
    std::function<void()> job;
    quint64 number = 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_closed || !m_queued)
            return;
        job = std::exchange(m_queued, nullptr);
        number = m_queuedNumber;
    }
    job();
    {
        std::lock_guard lock(m_mutex);
        m_doneNumber = number;
    }
    m_changed.notify_all();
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
        // The worker that queued it is let go without it.
        m_queued = nullptr;
    }
    m_changed.notify_all();
}

void MainThreadHandOver::reopen()
{
    std::lock_guard lock(m_mutex);
    m_closed = false;
}

bool MainThreadHandOver::isClosed() const
{
    std::lock_guard lock(m_mutex);
    return m_closed;
}

TScreenSaverThread::TScreenSaverThread(const TRegInfo& settings, SaverJobs& jobs,
                                       MainThreadHandOver& handOver, const TickClock& clock,
                                       std::optional<SaverTiming> takeOver)
    : StepLength(fadeStepLength(settings.BGDelay)), m_speed(settings.Speed), m_jobs(jobs),
      m_handOver(handOver), m_clock(clock), m_fresh(!takeOver),
      m_timing(takeOver.value_or(SaverTiming{}))
{
}

TScreenSaverThread::~TScreenSaverThread()
{
    wait();
}

void TScreenSaverThread::start()
{
    m_thread = std::thread([this] { run(); });
}

void TScreenSaverThread::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

SaverTiming TScreenSaverThread::timing() const
{
    std::lock_guard lock(m_timingMutex);
    return m_timing;
}

void TScreenSaverThread::publish(const SaverTiming& timing)
{
    std::lock_guard lock(m_timingMutex);
    m_timing = timing;
}

int TScreenSaverThread::showNextWord(int stepBefore)
{
    // Shared, not a local: a job let go by a close may still be running when this returns.
    const auto step = std::make_shared<int>(stepBefore);
    return m_handOver.run([this, step] { *step = m_jobs.ShowNextWord(); }) ? *step : stepBefore;
}

void TScreenSaverThread::run()
{
    if (m_fresh) {
        SaverTiming timing = m_timing;
        timing.ClockTick = m_clock.ticks();
        timing.WordTick = timing.ClockTick;
        m_handOver.run([this] { m_jobs.ConnectDatabase(); });
        timing.FadeStep = showNextWord(timing.FadeStep);
        publish(timing);
    }
    while (!m_interruptionRequested && !m_handOver.isClosed()) {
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
    quint32 idle = until(m_timing.ClockTick + 201);
    idle = qMin(idle, until(m_timing.WordTick + quint32(m_speed) * 1000u + 1));
    if (StepLength != 0 && m_timing.FadeStep < TPaintMachine::LastFadeStep)
        idle = qMin(idle, until(m_timing.WordTick + quint32(m_timing.FadeStep + 1) * StepLength));
    return idle;
}

void TScreenSaverThread::cycle(quint32 now)
{
    SaverTiming timing = m_timing;
    // Tick differences are unsigned 32-bit, so the counter's wrap past 2^32 does no harm.
    if (now - timing.ClockTick > 200) {
        m_handOver.run([this] { m_jobs.UpdateClock(); });
        timing.ClockTick = now;
    }
    if (now - timing.WordTick > quint32(m_speed) * 1000u) {
        timing.FadeStep = showNextWord(timing.FadeStep);
        timing.WordTick = now;
    }
    if (StepLength != 0) {
        const quint16 due = quint16((now - timing.WordTick) / StepLength);
        if (timing.FadeStep < due && timing.FadeStep < TPaintMachine::LastFadeStep) {
            timing.FadeStep = qMin(int(due), TPaintMachine::LastFadeStep);
            m_handOver.run([this, step = timing.FadeStep] { m_jobs.ShowFadeStep(step); });
        }
    }
    publish(timing);
}
