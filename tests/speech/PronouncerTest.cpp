#include "speech/Pronouncer.h"

#include "speech/SpeechError.h"
#include "tests/TestEnvironment.h"

#include <QDir>
#include <QMutex>
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>

namespace
{

// Takes what would be heard, or refuses as a machine without a sound device does.
struct AudioLog {
    QMutex mutex;
    std::vector<SpokenAudio> played;
    QString refusal;
};

class LoggingOutput : public AudioOutput
{
public:
    explicit LoggingOutput(AudioLog& log) : m_log(log) {}
    void play(const SpokenAudio& audio) override
    {
        QMutexLocker lock(&m_log.mutex);
        if (!m_log.refusal.isEmpty())
            throw SpeechError(m_log.refusal);
        m_log.played.push_back(audio);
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
    QMutexLocker lock(&log.mutex);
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
