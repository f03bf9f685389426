/*
 * Wraps espeak-ng for transcription and synthesis. load() initializes the library for this
 * engine's data path and voice, and the shared s_loaded records which setup the library holds. An
 * engine whose setup matches skips the work, and one with another setup initializes the library
 * again. A failed load is remembered and thrown again on every later call. Synthesis gathers
 * samples through a thread-local pointer that the library's callback appends to.
 */
#include "speech/SpeechEngine.h"

#include "speech/SpeechError.h"
#include "speech/TranscriptionSymbols.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>
#include <cstring>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

namespace
{

QString statusText(espeak_ng_STATUS status)
{
    // Zeroed so the text is terminated even if nothing is written into it.
    char text[512] = {};
    espeak_ng_GetStatusCodeMessage(status, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

void check(espeak_ng_STATUS status, const QString& doing)
{
    if (status != ENS_OK)
        throw SpeechError(QCoreApplication::translate("Speech", "The speech engine cannot %1: %2")
                              .arg(doing, statusText(status)));
}

// Where synthesize() collects the samples of the call under way; the engine hands them to a
// plain function.
thread_local SpokenAudio* collecting = nullptr;

int collectSamples(short* samples, int count, espeak_EVENT*)
{
    // Samples that arrive while no synthesize() call is collecting on this thread are dropped;
    // returning 0 lets the engine go on.
    if (collecting && samples && count > 0)
        collecting->samples.insert(collecting->samples.end(), samples, samples + count);
    return 0;
}

} // namespace

SpeechEngine::SpeechEngine(const QString& dataPath, const QString& voice) : m_setup{dataPath, voice}
{
}

bool SpeechEngine::isLoaded() const
{
    return s_loaded == m_setup;
}

void SpeechEngine::load()
{
    // The remembered failure is thrown before the setup check, so an engine that failed never
    // tries to load again.
    if (m_failure)
        throw SpeechError(*m_failure);
    if (isLoaded())
        return;
    // Cleared first, so a load that throws part way leaves no engine believing the library holds
    // its setup.
    s_loaded.reset();
    try {
        const QByteArray path = m_setup.dataPath.toLocal8Bit();
        // An empty data path passes null, which leaves the choice of the data location to the
        // library.
        espeak_ng_InitializePath(m_setup.dataPath.isEmpty() ? nullptr : path.constData());
        espeak_ng_ERROR_CONTEXT context = nullptr;
        const espeak_ng_STATUS status = espeak_ng_Initialize(&context);
        // The context is cleared at once; the status alone decides.
        espeak_ng_ClearErrorContext(&context);
        check(status, QCoreApplication::translate("Speech",
                                                  "load its data (Debian package espeak-ng-data)"));
        // Into memory, on the calling thread: the sound device is AudioOutput's business.
        check(espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr),
              QCoreApplication::translate("Speech", "start"));
        const QByteArray language = m_setup.voice.toLatin1();
        espeak_VOICE wanted;
        // Zeroed so that every property but the language is left unset.
        std::memset(&wanted, 0, sizeof wanted);
        wanted.languages = language.constData();
        check(espeak_ng_SetVoiceByProperties(&wanted),
              QCoreApplication::translate("Speech", "find the voice %1").arg(m_setup.voice));
        espeak_SetSynthCallback(collectSamples);
    } catch (const SpeechError& error) {
        m_failure = error.text();
        throw;
    }
    s_loaded = m_setup;
}

QString SpeechEngine::engineIpa(const QString& text)
{
    load();
    const QByteArray utf8 = text.toUtf8();
    const void* position = utf8.constData();
    QStringList clauses;
    // The engine answers one clause per call and moves position on, to null at the end.
    while (position) {
        const char* clause = espeak_TextToPhonemes(&position, espeakCHARS_UTF8, espeakPHONEMES_IPA);
        // Empty clauses are skipped, so the join puts no double spaces into the result.
        if (clause && *clause)
            clauses.append(QString::fromUtf8(clause));
    }
    return clauses.join(u' ');
}

QString SpeechEngine::transcription(const QString& text)
{
    if (!TranscriptionSymbols::isTranscribable(text))
        return QString();
    return TranscriptionSymbols::fromEngine(engineIpa(text));
}

SpokenAudio SpeechEngine::synthesize(const QString& text)
{
    load();
    SpokenAudio audio;
    audio.sampleRate = espeak_ng_GetSampleRate();
    const QByteArray utf8 = text.toUtf8();
    collecting = &audio;
    // The length counts the terminating zero of the UTF-8 bytes.
    const espeak_ng_STATUS status =
        espeak_ng_Synthesize(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                             espeakCHARS_UTF8, nullptr, nullptr);
    // Reset before the status is checked, so a failed call leaves no pointer to the local audio
    // behind.
    collecting = nullptr;
    check(status, QStringLiteral("speak"));
    return audio;
}
