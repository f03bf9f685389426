#include "paint/TRegInfo.h"
#include "saver/RunMode.h"
#include "saver/TScreenSaverThread.h"
#include "support/LumoGraphics.h"
#include "tests/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QSocketNotifier>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <poll.h>

TEST(RunModeTest, CommandLines)
{
    struct Case {
        QStringList arguments;
        bool canRun;
        RunMode mode;
    };
    const std::vector<Case> cases{
        {{"/s"}, true, RunMode::FullScreen},
        {{"-S"}, true, RunMode::FullScreen},
        {{"/Sxyz"}, true, RunMode::FullScreen},
        {{"s"}, true, RunMode::FullScreen},
        {{}, true, RunMode::FullScreen},
        {{""}, true, RunMode::FullScreen},
        {{"/c:4711"}, true, RunMode::Configuration},
        {{"-C"}, true, RunMode::Configuration},
        {{"/p", "4711"}, true, RunMode::Preview},
        {{"/P"}, false, RunMode::Preview},
        {{"/s"}, false, RunMode::Nothing},
        {{"/c"}, false, RunMode::Nothing},
        {{}, false, RunMode::Nothing},
        {{"xS"}, true, RunMode::Nothing},
        {{"/a"}, true, RunMode::Nothing},
        {{"/ş"}, true, RunMode::Nothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseRunMode(c.arguments, c.canRun), c.mode)
            << c.arguments.join(' ').toStdString() << " canRun " << c.canRun;
}

TEST(RunModeTest, PreviewHostIsADecimalNumberOrNothing)
{
    EXPECT_EQ(previewHost({"/p", "4711"}), 4711u);
    EXPECT_EQ(previewHost({"/p"}), 0u);
    EXPECT_EQ(previewHost({"/p", "abc"}), 0u);
    EXPECT_EQ(previewHost({"/p", "0x10"}), 0u);
}

TEST(RunModeTest, WindowsHandedOverByAScreenSaverDaemon)
{
    struct Case {
        QStringList arguments;
        QString environment;
        std::optional<quint64> id; // 0 = root window
    };
    const std::vector<Case> cases{
        {{"-window-id", "0x1e00007"}, "", 0x1e00007},
        {{"--window-id", "31457287"}, "", 31457287},
        {{"--root"}, "", 0},
        {{"-root"}, "0x400001", 0x400001},
        {{}, "0x400001", 0x400001},
        {{}, "4194305", 4194305},
        {{"/s"}, "0x400001", std::nullopt},
        {{"-window-id", "nonsense"}, "", std::nullopt},
        {{}, "", std::nullopt},
        {{"/p", "42"}, "", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto borrowed = borrowedWindow(c.arguments, c.environment);
        ASSERT_EQ(borrowed.has_value(), c.id.has_value()) << c.arguments.join(' ').toStdString();
        if (borrowed) {
            EXPECT_EQ(borrowed->root ? 0 : borrowed->id, *c.id);
        }
    }
}

TEST(FadeStepLengthTest, MillisecondsPerStep)
{
    EXPECT_EQ(fadeStepLength(0), 0);
    EXPECT_EQ(fadeStepLength(1), 66);
    EXPECT_EQ(fadeStepLength(3), 200);
    EXPECT_EQ(fadeStepLength(180), 12000);
    // 2000 s: 133333 ms, of which the low 16 bits are kept.
    EXPECT_EQ(fadeStepLength(2000), quint16(133333));
    EXPECT_EQ(fadeStepLength(-3), quint16(-200));
}

namespace
{

// Records the jobs in the order they ran, and on which thread.
struct RecordingJobs : SaverJobs {
    std::vector<std::string> calls;
    std::vector<int> fadeSteps;
    std::vector<QThread*> threads;
    void ConnectDatabase() override { record("connect"); }
    int ShowNextWord() override
    {
        record("word");
        // A composed word with a translation starts its fade at step 0.
        return 0;
    }
    void UpdateClock() override { record("clock"); }
    void ShowFadeStep(int step) override
    {
        record("fade");
        fadeSteps.push_back(step);
    }
    void record(const std::string& call)
    {
        calls.push_back(call);
        threads.push_back(QThread::currentThread());
    }
    size_t count(const std::string& call) const
    {
        return size_t(std::count(calls.begin(), calls.end(), call));
    }
};

// A clock that stands still and counts how often it was read: each of the worker's checks reads
// it, so the count tells how many checks the worker has made.
class ReadCountingClock final : public TickClock
{
public:
    explicit ReadCountingClock(quint32 now) : m_now(now) {}
    quint32 ticks() const override
    {
        ++reads;
        return m_now;
    }
    mutable std::atomic<int> reads{0};

private:
    const quint32 m_now;
};

} // namespace

// The worker's decisions, tick by tick, with a clock that moves only when told.
class ScreenSaverThreadTest : public TempEnvTest
{
protected:
    // A worker that has just shown a word at now.
    void start(qint32 speed, qint32 bgDelay, quint32 now)
    {
        settings.Speed = speed;
        settings.BGDelay = bgDelay;
        clock.set(now);
        takeOver(SaverTiming{now, now, 0});
    }
    void takeOver(const SaverTiming& timing)
    {
        worker = std::make_unique<TScreenSaverThread>(settings, jobs, handOver, clock, timing);
        worker->Running = true;
    }

    // Cycles every 10 ms from the clock's time up to until, as the worker's loop would.
    void runUntil(quint32 until)
    {
        while (qint32(until - clock.ticks()) > 0) {
            clock.advance(10);
            worker->cycle(clock.ticks());
        }
    }

    TRegInfo settings{ProgramVariant::Saver};
    ManualTickClock clock;
    RecordingJobs jobs;
    MainThreadHandOver handOver;
    std::unique_ptr<TScreenSaverThread> worker;
};

TEST_F(ScreenSaverThreadTest, ANewWordComesWhenMoreThanSpeedSecondsHavePassed)
{
    start(1, 0, 5000);
    worker->cycle(6000);
    EXPECT_EQ(jobs.count("word"), 0u);
    worker->cycle(6001);
    EXPECT_EQ(jobs.count("word"), 1u);
    EXPECT_EQ(worker->timing().WordTick, 6001u);
    EXPECT_EQ(jobs.count("fade"), 0u) << "no fade steps without BGDelay";
}

TEST_F(ScreenSaverThreadTest, FadeStepsFallAtMultiplesOfTheStepLength)
{
    start(10, 3, 1000);
    EXPECT_EQ(worker->StepLength, 200);
    runUntil(1000 + 9990);
    EXPECT_EQ(jobs.fadeSteps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(jobs.count("word"), 0u);
    runUntil(1000 + 10010);
    EXPECT_EQ(jobs.count("word"), 1u) << "the next word comes after 10 s";
    EXPECT_EQ(worker->timing().FadeStep, 0) << "and starts its fade over";
}

TEST_F(ScreenSaverThreadTest, ALateTickJumpsStraightToTheCurrentStep)
{
    start(10, 3, 1000);
    worker->cycle(1000 + 700);
    EXPECT_EQ(jobs.fadeSteps, std::vector<int>{3});
    worker->cycle(1000 + 5000);
    EXPECT_EQ(jobs.fadeSteps, (std::vector<int>{3, 14}));
    EXPECT_EQ(worker->timing().FadeStep, 14);
}

TEST_F(ScreenSaverThreadTest, TheTickCounterWrappingDoesNotStopWordsOrClock)
{
    start(1, 0, 0xFFFFFF00u);
    runUntil(0xFFFFFF00u + 3000); // wraps past 2^32 after 256 ms
    EXPECT_EQ(jobs.count("word"), 2u);
    EXPECT_GE(jobs.count("clock"), 13u);
    EXPECT_LT(worker->timing().WordTick, 0x1000u);
}

TEST_F(ScreenSaverThreadTest, ClockIsCheckedEveryTwoHundredMilliseconds)
{
    start(100, 0, 0);
    runUntil(1000);
    // Due when more than 200 ms have passed: at 210, 420, 630 and 840 on a 10 ms poll.
    EXPECT_EQ(jobs.count("clock"), 4u);
    EXPECT_EQ(worker->timing().ClockTick, 840u);
}

TEST_F(ScreenSaverThreadTest, LongestDelayGivesTwelveSecondSteps)
{
    start(180, 180, 0);
    EXPECT_EQ(worker->StepLength, 12000);
    runUntil(11990);
    EXPECT_TRUE(jobs.fadeSteps.empty());
    runUntil(12010);
    EXPECT_EQ(jobs.fadeSteps, std::vector<int>{1});
}

TEST_F(ScreenSaverThreadTest, NothingIsHandedOverAfterTheHandOverCloses)
{
    start(1, 3, 0);
    handOver.close();
    runUntil(5000);
    EXPECT_TRUE(jobs.calls.empty());
}

TEST_F(ScreenSaverThreadTest, SleepsUntilTheFirstCheckThatCanFindSomethingDue)
{
    start(5, 3, 1000);
    // Clock at 1201, first fade step at 1200, word at 6001.
    EXPECT_EQ(worker->idleTime(1000), 200u);
    takeOver({1000, 1000, 14});
    EXPECT_EQ(worker->idleTime(1000), 201u);
    takeOver({1000, 5900, 14});
    EXPECT_EQ(worker->idleTime(5950), 51u) << "the word at 6001";
    EXPECT_EQ(worker->idleTime(7000), 0u) << "overdue";
    // Across the wrap of the tick counter.
    takeOver({0xFFFFFFF0u, 0xFFFFFFF0u, 14});
    EXPECT_EQ(worker->idleTime(0xFFFFFFF0u), 201u);
}

TEST_F(ScreenSaverThreadTest, AFreshWorkerOpensAndShowsAWordOneThatTakesOverGoesOn)
{
    struct Case {
        const char* name;
        std::optional<SaverTiming> takeOver;
        std::vector<std::string> calls;
        SaverTiming timing;
    };
    const std::vector<Case> cases{
        {"fresh", std::nullopt, {"connect", "word"}, {5000, 5000, 0}},
        {"taking over", SaverTiming{4000, 5000, 7}, {}, {4000, 5000, 7}},
    };
    settings.Speed = 60;
    // The clock stands still: once its first jobs are done, the worker finds nothing more due at
    // any of its checks.
    ReadCountingClock still(5000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        jobs.calls.clear();
        worker = std::make_unique<TScreenSaverThread>(settings, jobs, handOver, still, c.takeOver);
        worker->Running = true;
        const int readsBefore = still.reads;
        worker->start();
        // The first jobs, then two whole rounds of checks (each reads the clock twice) that ran
        // after them.
        ASSERT_TRUE(serveUntil([&] { return jobs.calls.size() >= c.calls.size(); }));
        const int readsAfterJobs = std::max(int(still.reads), readsBefore + 1);
        ASSERT_TRUE(serveUntil([&] { return still.reads >= readsAfterJobs + 4; }));
        handOver.close();
        worker->wait();
        handOver.reopen();
        EXPECT_EQ(jobs.calls, c.calls);
        EXPECT_EQ(worker->timing(), c.timing);
    }
}

// The worker on a thread of its own, the jobs on the main thread's event loop: each job runs
// there while the worker waits, the fade step to draw goes with the job, and the step a new word
// starts at comes back with its result.
TEST_F(ScreenSaverThreadTest, AWorkerOnItsOwnThreadHandsEveryJobToTheMainThread)
{
    settings.Speed = 10;
    settings.BGDelay = 3;
    clock.set(1000);
    worker = std::make_unique<TScreenSaverThread>(settings, jobs, handOver, clock);
    worker->Running = true;
    worker->start();
    ASSERT_TRUE(serveUntil([&] { return jobs.count("word") == 1; }));
    EXPECT_EQ(jobs.calls, (std::vector<std::string>{"connect", "word"}));

    // A late tick: the clock and three steps at once.
    clock.set(1000 + 700);
    ASSERT_TRUE(serveUntil([&] { return jobs.fadeSteps.size() == 1; }));
    EXPECT_EQ(jobs.fadeSteps, std::vector<int>{3});
    // The next word starts its fade over: the last step comes 2.8 s after it.
    clock.set(1000 + 10001);
    ASSERT_TRUE(serveUntil([&] { return jobs.count("word") == 2; }));
    clock.set(1000 + 10001 + 2900);
    ASSERT_TRUE(serveUntil([&] { return jobs.fadeSteps.size() == 2; }));
    EXPECT_EQ(jobs.fadeSteps, (std::vector<int>{3, 14}));

    handOver.close();
    worker->wait();
    EXPECT_EQ(worker->timing(), (SaverTiming{11001, 13901, 14}));
    const QThread* mainThread = QCoreApplication::instance()->thread();
    for (size_t i = 0; i < jobs.threads.size(); ++i)
        EXPECT_EQ(jobs.threads[i], mainThread) << jobs.calls[i];
}

// The saver's way of showing a word: the worker hands the job to the main thread, which draws the
// large word, whose fill the main thread hands on to a thread of Qt's pool and waits for. Three
// threads take turns, and every frame has the pixels of the word drawn alone.
TEST_F(ScreenSaverThreadTest, AWordTheWorkerAsksForIsDrawnThroughQtsPool)
{
    struct DrawingJobs : RecordingJobs {
        std::vector<QImage> frames;
        int ShowNextWord() override
        {
            record("word");
            frames.push_back(drawWord());
            return 0;
        }
        static QImage drawWord()
        {
            QImage frame = createBitmap(QSize(700, 130));
            drawPlainText(frame, QFont(QStringLiteral("Arial"), 72), 0x00FFFF, 0, 0,
                          QStringLiteral("Hospitality"));
            return frame;
        }
    };
    const QImage alone = DrawingJobs::drawWord();
    ASSERT_NE(alone, createBitmap(alone.size())) << "the word left no pixel";
    DrawingJobs drawing;
    settings.Speed = 1;
    clock.set(1000);
    worker = std::make_unique<TScreenSaverThread>(settings, drawing, handOver, clock);
    worker->Running = true;
    worker->start();
    for (size_t words = 1; words <= 3; ++words) {
        ASSERT_TRUE(serveUntil([&] { return drawing.count("word") == words; })) << words;
        clock.advance(1001);
    }
    handOver.close();
    worker->wait();
    ASSERT_GE(drawing.frames.size(), 3u);
    for (size_t i = 0; i < drawing.frames.size(); ++i)
        EXPECT_TRUE(drawing.frames[i] == alone) << "word " << i;
}

TEST(MainThreadHandOverTest, AJobQueuedBeforeAReopenNeverRunsButNewOnesDo)
{
    MainThreadHandOver handOver;
    std::atomic<bool> oldJobRan{false};
    const auto* wakeUp = handOver.findChild<QSocketNotifier*>();
    ASSERT_NE(wakeUp, nullptr);
    std::thread oldWorker([&] { handOver.run([&] { oldJobRan = true; }); });
    // The job is queued once the worker has woken the main thread (the hand-over's descriptor is
    // readable); the main thread has not got to it yet.
    pollfd queued{int(wakeUp->socket()), POLLIN, 0};
    const int woken = ::poll(&queued, 1, 5000);
    handOver.close();
    oldWorker.join();
    ASSERT_EQ(woken, 1) << "the worker never queued its job";
    handOver.reopen();
    QCoreApplication::processEvents();
    EXPECT_FALSE(oldJobRan);

    std::atomic<bool> newJobDone{false};
    bool newJobRan = false;
    std::thread newWorker([&] {
        newJobRan = handOver.run([] {});
        newJobDone = true;
    });
    QElapsedTimer waited;
    waited.start();
    while (!newJobDone && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    newWorker.join();
    EXPECT_TRUE(newJobRan);
    EXPECT_FALSE(oldJobRan);
}
