#pragma once

#include "platform/TickClock.h"

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class ThreadWakeUp;
class TRegInfo;

// The drawing and database work the worker asks of the main thread.
class SaverJobs
{
public:
    virtual ~SaverJobs() = default;
    virtual void ConnectDatabase() = 0;
    // Composes and shows a new word; returns the fade step the display stands at then: 0 when
    // the word has a translation line to fade in, else the step shown before.
    virtual int ShowNextWord() = 0;
    virtual void UpdateClock() = 0;
    virtual void ShowFadeStep(int step) = 0;
};

// Milliseconds per fade step: the low 16 bits of (BGDelay x 1000) div 15, worked out in 32-bit
// signed arithmetic as the setting's type gives it (0 to 180 seconds give at most 12000 ms).
quint16 fadeStepLength(qint32 bgDelay);

// Runs jobs on the main thread for the worker and waits for each to finish. Once closed, no job
// starts any more and a worker waiting for one is let go at once, so closing the window never
// leaves the worker waiting on a job the main thread will not run. Reopened for a new worker, it
// still drops the job the old one had queued.
//
// The job itself travels under the hand-over's own lock, and the main thread is woken through a
// ThreadWakeUp: the two threads share no memory outside that lock, not even an event of Qt's,
// whose hand-over between threads Qt keeps to itself where ThreadSanitizer cannot follow it.
class MainThreadHandOver : public QObject
{
    Q_OBJECT
public:
    // Made on the main thread, whose event loop then runs the jobs.
    MainThreadHandOver();
    MainThreadHandOver(const MainThreadHandOver&) = delete;
    MainThreadHandOver& operator=(const MainThreadHandOver&) = delete;
    // Worker side: true when the job ran, false when the hand-over was closed first.
    bool run(const std::function<void()>& job);
    // Worker side: waits up to ms milliseconds; returns early when the hand-over is closed.
    void pause(int ms);
    // Main thread side.
    void close();
    void reopen();
    bool isClosed() const;

private:
    void runQueuedJob();

    const std::thread::id m_mainThread = std::this_thread::get_id();
    ThreadWakeUp* m_wakeUp;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_closed = false;
    // The job waiting for the main thread, and the numbers of the last job queued and run: a
    // worker waits until its own job's number has run.
    std::function<void()> m_queued;
    quint64 m_queuedNumber = 0;
    quint64 m_doneNumber = 0;
};

// Where the saver's display stands in time: the tick counts of the last word change and of the
// last clock check, and the fade step last drawn (-1 before the first word).
struct SaverTiming {
    quint32 WordTick = 0;
    quint32 ClockTick = 0;
    int FadeStep = -1;
    bool operator==(const SaverTiming&) const = default;
};

// The saver's time keeper: every 10 ms it checks whether the clock, the next word or the next
// fade step is due, and hands each job to the main thread, waiting until it has run. It never
// draws and never touches the database or the engine itself. The timing is its own: the main
// thread learns the fade step to draw from the job, and what the engine's drawing changed in
// the timing comes back as the job's result.
//
// A plain thread of the standard library: it needs no event loop, and its end is a join that
// ThreadSanitizer sees (QThread's is kept inside Qt).
class TScreenSaverThread
{
public:
    // A fresh worker (no timing given) opens the dictionary and shows the first word; one that
    // takes over from another (the window changed size) goes on from the timing that one had.
    TScreenSaverThread(const TRegInfo& settings, SaverJobs& jobs, MainThreadHandOver& handOver,
                       const TickClock& clock, std::optional<SaverTiming> takeOver = std::nullopt);
    // Waits for the thread to end: stop it first (requestInterruption, and close the hand-over
    // it may be waiting on).
    ~TScreenSaverThread();
    TScreenSaverThread(const TScreenSaverThread&) = delete;
    TScreenSaverThread& operator=(const TScreenSaverThread&) = delete;

    void start();
    // The loop ends at its next test; a job it waits for is let go by closing the hand-over.
    void requestInterruption() { m_interruptionRequested = true; }
    // Returns once the thread has ended (at once if it never started).
    void wait();

    // Set while the window is shown; the cycle does its work only while it is set.
    std::atomic<bool> Running{false};
    const quint16 StepLength;

    // One cycle of the checks at tick count now: clock, word, fade.
    void cycle(quint32 now);
    // Milliseconds from now until the next check that can find something due.
    quint32 idleTime(quint32 now) const;
    // The timing reached; safe from any thread.
    SaverTiming timing() const;

    // The checks run at least this far apart. Between events that are further off the worker
    // sleeps until the first of them, at most MaxPauseMs, instead of waking every PollMs only to
    // find nothing due: a saver runs for hours, and idle wake-ups are most of its cost.
    static constexpr int PollMs = 10;
    static constexpr int MaxPauseMs = 1000;

private:
    void run();
    // The fade step the display stands at after a new word, or the one before if no job ran.
    int showNextWord(int stepBefore);
    void publish(const SaverTiming& timing);

    const qint32 m_speed;
    SaverJobs& m_jobs;
    MainThreadHandOver& m_handOver;
    const TickClock& m_clock;
    const bool m_fresh;
    // Written only by the worker's cycle; read by the worker without the lock, by anyone else
    // with it.
    SaverTiming m_timing;
    mutable std::mutex m_timingMutex;
    std::atomic<bool> m_interruptionRequested{false};
    std::thread m_thread;
};
