#pragma once

#include "platform/TickClock.h"

#include <QThread>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

class QObject;
class TPaintMachine;

// The drawing and database work the worker asks of the main thread.
class SaverJobs
{
public:
    virtual ~SaverJobs() = default;
    virtual void ConnectDatabase() = 0;
    virtual void ShowNextWord() = 0;
    virtual void UpdateClock() = 0;
    virtual void ShowFadeStep() = 0;
};

// Milliseconds per fade step: the low 16 bits of (BGDelay x 1000) div 15, worked out in 32-bit
// signed arithmetic as the setting's type gives it (0 to 180 seconds give at most 12000 ms).
quint16 fadeStepLength(qint32 bgDelay);

// Runs jobs on the main thread for the worker and waits for each to finish. Once closed, no job
// starts any more and a worker waiting for one is let go at once, so closing the window never
// leaves the worker waiting on a job the main thread will not run. Reopened for a new worker, it
// still drops the jobs the old one had queued.
class MainThreadHandOver
{
public:
    explicit MainThreadHandOver(QObject* mainThreadContext) : m_context(mainThreadContext) {}
    // Worker side: true when the job ran, false when the hand-over was closed first.
    bool run(const std::function<void()>& job);
    // Worker side: waits up to ms milliseconds; returns early when the hand-over is closed.
    void pause(int ms);
    // Main thread side.
    void close();
    void reopen();
    bool isClosed() const;

private:
    bool runsJobsOf(quint64 generation) const;

    QObject* m_context;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_closed = false;
    // Counts the openings, so that a job queued before a close does not run after a reopen.
    quint64 m_generation = 0;
};

// The saver's time keeper: every 10 ms it checks whether the clock, the next word or the next
// fade step is due, and hands each job to the main thread, waiting until it has run. It never
// draws and never touches the database itself; of the engine it reads the settings and the tick
// fields, and writes WordTick, ClockTick and FadeStep only while no job is running.
class TScreenSaverThread : public QThread
{
public:
    // A fresh worker opens the dictionary and shows the first word; one that takes over from
    // another (the window changed size) goes on with the word and the timing the engine has.
    enum class Start { Fresh, TakeOver };
    TScreenSaverThread(TPaintMachine& machine, SaverJobs& jobs, MainThreadHandOver& handOver,
                       const TickClock& clock, Start start = Start::Fresh);

    // Set while the window is shown; the cycle does its work only while it is set.
    std::atomic<bool> Running{false};
    const quint16 StepLength;

    // One cycle of the checks at tick count now: clock, word, fade.
    void cycle(quint32 now);
    // Milliseconds from now until the next check that can find something due.
    quint32 idleTime(quint32 now) const;

    // The checks run at least this far apart. Between events that are further off the worker
    // sleeps until the first of them, at most MaxPauseMs, instead of waking every PollMs only to
    // find nothing due: a saver runs for hours, and idle wake-ups are most of its cost.
    static constexpr int PollMs = 10;
    static constexpr int MaxPauseMs = 1000;

protected:
    void run() override;

private:
    TPaintMachine& m_machine;
    SaverJobs& m_jobs;
    MainThreadHandOver& m_handOver;
    const TickClock& m_clock;
    const Start m_start;
};
