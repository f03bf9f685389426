#include "speech/Pronouncer.h"

#include "speech/SpeechError.h"
#include "tests/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QtCore/qtestsupport_core.h>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace
{

// Takes what would be heard, or refuses as a machine without a sound device does. While held,
// a word that starts playing waits until the log is opened, as a long word keeps the player busy.
struct AudioLog {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<SpokenAudio> played;
    std::vector<QThread*> threads;
    QString refusal;
    bool held = false;
    bool playing = false;

    // Waits up to 5 s for the condition, checked under the lock.
    template <typename Condition> bool waitFor(Condition condition)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), condition);
    }
    void hold()
    {
        std::lock_guard lock(mutex);
        held = true;
    }
    void open()
    {
        {
            std::lock_guard lock(mutex);
            held = false;
        }
        changed.notify_all();
    }
};

class LoggingOutput : public AudioOutput
{
public:
    explicit LoggingOutput(AudioLog& log) : m_log(log) {}
    void play(const SpokenAudio& audio) override
    {
        std::unique_lock lock(m_log.mutex);
        m_log.playing = true;
        m_log.changed.notify_all();
        m_log.changed.wait(lock, [this] { return !m_log.held; });
        m_log.playing = false;
        m_log.changed.notify_all();
        if (!m_log.refusal.isEmpty())
            throw SpeechError(m_log.refusal);
        m_log.played.push_back(audio);
        m_log.threads.push_back(QThread::currentThread());
    }

private:
    AudioLog& m_log;
};

} // namespace

class PronouncerTest : public TempEnvTest
{
protected:
    // Collects what pronouncer reports.
    void listen(Pronouncer& pronouncer)
    {
        QObject::connect(&pronouncer, &Pronouncer::problem,
                         [this](const QString& text) { problems.append(text); });
    }

    AudioLog log;
    QStringList problems;
};

TEST_F(PronouncerTest, SpokenWordsArePlayedOneAfterTheOther)
{
    Pronouncer pronouncer(std::make_unique<LoggingOutput>(log));
    pronouncer.speak(u"house"_qs);
    pronouncer.waitUntilSilent();
    pronouncer.speak(u"   "_qs);
    pronouncer.speak(u"thought"_qs);
    pronouncer.waitUntilSilent();
    std::lock_guard lock(log.mutex);
    ASSERT_EQ(log.played.size(), 2u);
    EXPECT_GT(log.played[0].durationMs(), 200);
    EXPECT_GT(log.played[1].durationMs(), 200);
}

TEST_F(PronouncerTest, NoSoundDeviceIsReportedOnce)
{
    log.refusal = u"No sound device to speak on."_qs;
    Pronouncer pronouncer(std::make_unique<LoggingOutput>(log));
    listen(pronouncer);
    for (int i = 0; i < 3; ++i) {
        pronouncer.speak(u"house"_qs);
        pronouncer.waitUntilSilent();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(problems, QStringList{log.refusal});
    // The transcriptions do not need the device.
    EXPECT_FALSE(pronouncer.transcription(u"house"_qs).isEmpty());
}

TEST_F(PronouncerTest, MissingEngineDataGivesNoTranscriptionAndIsReportedOnce)
{
    QDir(path(QString())).mkpath(u"no-voices"_qs);
    Pronouncer pronouncer(std::make_unique<LoggingOutput>(log), path(u"no-voices"_qs));
    listen(pronouncer);
    EXPECT_TRUE(pronouncer.transcription(u"house"_qs).isEmpty());
    pronouncer.speak(u"house"_qs);
    EXPECT_TRUE(pronouncer.transcription(u"thought"_qs).isEmpty());
    pronouncer.waitUntilSilent();
    EXPECT_EQ(problems.size(), 1);
    EXPECT_TRUE(log.played.empty());
}

// The way the editor speaks: words asked for on the main thread while the player thread is still
// playing one. The word playing plays to its end, a word waiting gives way to the next one asked
// for, and every word is played off the main thread.
TEST_F(PronouncerTest, AWordAskedForWhileAnotherPlaysWaitsAndTheLastOneAskedForWins)
{
    Pronouncer pronouncer(std::make_unique<LoggingOutput>(log));
    // The engine varies a word's length from one time to the next, the first word after its load
    // by a tenth; these words differ by far more.
    const auto lengthOf = [&](const char* word) {
        return double(pronouncer.engine().synthesize(QString::fromLatin1(word)).samples.size());
    };
    const auto isAbout = [](size_t samples, double length) {
        return qAbs(double(samples) / length - 1) < 0.15;
    };
    const double house = lengthOf("house");
    const double international = lengthOf("international");
    ASSERT_FALSE(isAbout(size_t(house), international)) << "the check tells the words apart";
    log.hold();
    pronouncer.speak(u"house"_qs);
    ASSERT_TRUE(log.waitFor([&] { return log.playing; }));
    pronouncer.speak(u"thought"_qs);
    pronouncer.speak(u"international"_qs);
    log.open();
    pronouncer.waitUntilSilent();
    std::lock_guard lock(log.mutex);
    ASSERT_EQ(log.played.size(), 2u);
    EXPECT_TRUE(isAbout(log.played[0].samples.size(), house));
    EXPECT_TRUE(isAbout(log.played[1].samples.size(), international));
    for (QThread* thread : log.threads)
        EXPECT_NE(thread, QCoreApplication::instance()->thread());
}

// A pronouncer that ends while a word plays waits for that word: its player never outlives it.
TEST_F(PronouncerTest, EndingWaitsForTheWordPlaying)
{
    auto pronouncer = std::make_unique<Pronouncer>(std::make_unique<LoggingOutput>(log));
    log.hold();
    pronouncer->speak(u"house"_qs);
    ASSERT_TRUE(log.waitFor([&] { return log.playing; }));
    // The pause only makes it likely that the pronouncer is ending before the word ends; what is
    // checked holds either way.
    std::thread opener([&] {
        QThread::msleep(50);
        log.open();
    });
    pronouncer.reset();
    {
        std::lock_guard lock(log.mutex);
        EXPECT_FALSE(log.playing);
        EXPECT_EQ(log.played.size(), 1u);
    }
    opener.join();
}

// A sound device failing on the player thread is reported on the main thread, through its event
// loop, once, while words go on being asked for.
TEST_F(PronouncerTest, APlaybackFailureIsReportedOnTheMainThreadOnce)
{
    log.refusal = u"No sound device to speak on."_qs;
    Pronouncer pronouncer(std::make_unique<LoggingOutput>(log));
    std::vector<QThread*> reportedOn;
    QObject::connect(&pronouncer, &Pronouncer::problem, [&](const QString& text) {
        problems.append(text);
        reportedOn.push_back(QThread::currentThread());
    });
    for (const char* word : {"house", "thought", "international"})
        pronouncer.speak(QString::fromLatin1(word));
    ASSERT_TRUE(serveUntil([&] { return !problems.isEmpty(); }));
    pronouncer.waitUntilSilent();
    pronouncer.speak(u"house"_qs);
    pronouncer.waitUntilSilent();
    QCoreApplication::processEvents();
    EXPECT_EQ(problems, QStringList{log.refusal});
    ASSERT_EQ(reportedOn.size(), 1u);
    EXPECT_EQ(reportedOn[0], QCoreApplication::instance()->thread());
}
