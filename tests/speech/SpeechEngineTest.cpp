#include "speech/SpeechEngine.h"

#include "editor/TEditForm.h"
#include "speech/SpeechError.h"
#include "speech/TranscriptionSymbols.h"
#include "tests/TestEnvironment.h"
#include "tests/tools/FreeDictSamples.h"

#include <QDir>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

namespace
{

// The words of the table; the engine's own IPA is the reference, so that these tests catch our
// conversion, not the engine's phonetics.
const QStringList Words{
    u"house"_qs,        u"thought"_qs, u"through"_qs,
    u"a cup of tea"_qs, u"don't"_qs,   u"cooperation"_qs,
    u"Adam's apple"_qs, QString(),     u"floccinaucinihilipilifications"_qs,
    u"къща"_qs,         u"日本"_qs,    u"Mr. Smith"_qs,
};

// What our transcriptions are written in: the symbol row of the word entry dialog, the letters
// and marks of the FreeDict transcriptions, the Latin letters and the blank.
QSet<QChar> ourSymbols()
{
    QSet<QChar> symbols;
    for (char16_t symbol : TEditForm::TranscriptChar)
        symbols.insert(QChar(symbol));
    for (const RecordedEntry& entry : recordedEntries()) {
        // The transcriptions stand between slashes on the entry's first line.
        const QStringList parts =
            QString::fromUtf8(entry.text).section(u'\n', 0, 0).split(u'/', Qt::SkipEmptyParts);
        for (qsizetype i = 1; i < parts.size(); i += 2) {
            for (QChar c : parts[i]) {
                if (c.isLetter() || c.category() == QChar::Letter_Modifier || c == u'ː')
                    symbols.insert(c);
            }
        }
    }
    for (char c = 'a'; c <= 'z'; ++c)
        symbols.insert(QChar(c));
    symbols.insert(u' ');
    return symbols;
}

double rms(const std::vector<qint16>& samples)
{
    double sum = 0;
    for (qint16 sample : samples)
        sum += double(sample) * sample;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

} // namespace

class SpeechEngineTest : public TempEnvTest
{
};

TEST_F(SpeechEngineTest, TranscriptionIsTheEngineIpaInOurSymbols)
{
    SpeechEngine engine;
    const QSet<QChar> symbols = ourSymbols();
    for (const QString& word : Words) {
        SCOPED_TRACE(word.toStdString());
        const QString transcription = engine.transcription(word);
        if (!TranscriptionSymbols::isTranscribable(word)) {
            EXPECT_TRUE(transcription.isEmpty());
            continue;
        }
        EXPECT_EQ(transcription, TranscriptionSymbols::fromEngine(engine.engineIpa(word)));
        EXPECT_FALSE(transcription.isEmpty());
        for (QChar c : transcription)
            EXPECT_TRUE(symbols.contains(c))
                << "not one of our symbols: U+" << QString::number(c.unicode(), 16).toStdString();
    }
    EXPECT_TRUE(engine.isLoaded());
}

TEST_F(SpeechEngineTest, SpeechGoesIntoABufferAsAudibleWordsOfTheirLength)
{
    SpeechEngine engine;
    const SpokenAudio word = engine.synthesize(u"house"_qs);
    EXPECT_GT(word.sampleRate, 8000);
    // A word takes a fraction of a second, not nothing and not a recitation.
    EXPECT_GT(word.durationMs(), 200);
    EXPECT_LT(word.durationMs(), 2000);
    EXPECT_GT(rms(word.samples), 300.0) << "silence";

    const SpokenAudio phrase = engine.synthesize(u"a cup of tea, please"_qs);
    EXPECT_GT(phrase.durationMs(), word.durationMs());
    EXPECT_GT(rms(phrase.samples), 300.0);

    EXPECT_LT(engine.synthesize(QString()).durationMs(), 200);
}

TEST_F(SpeechEngineTest, MissingDataIsReportedEveryTimeWithoutAnotherTryAndHarmsNoOtherEngine)
{
    QDir(path(QString())).mkpath(u"no-voices"_qs);
    SpeechEngine working;
    ASSERT_FALSE(working.transcription(u"house"_qs).isEmpty());

    SpeechEngine broken(path(u"no-voices"_qs));
    QString first;
    try {
        broken.transcription(u"house"_qs);
        ADD_FAILURE() << "no error without the engine's data";
    } catch (const SpeechError& error) {
        first = error.text();
    }
    EXPECT_TRUE(first.contains(u"espeak-ng-data"_qs)) << first.toStdString();
    EXPECT_THROW(broken.synthesize(u"house"_qs), SpeechError);
    EXPECT_FALSE(broken.isLoaded());

    // The working engine takes the process's engine back.
    EXPECT_EQ(working.transcription(u"house"_qs),
              TranscriptionSymbols::fromEngine(working.engineIpa(u"house"_qs)));
    EXPECT_TRUE(working.isLoaded());
}
