/*
 * Gives the editor transcriptions and spoken words. speak() synthesizes on the calling thread and
 * hands the samples to a player thread through m_next and m_waiting under one mutex; the player,
 * started with the first word, plays them in turn. Playback failures are queued in m_failures and
 * the owning thread is woken to report them, and report() emits each distinct text once.
 */
#include "speech/Pronouncer.h"

#include "platform/ThreadWakeUp.h"
#include "speech/SpeechError.h"

#include <utility>

Pronouncer::Pronouncer(std::unique_ptr<AudioOutput> output, const QString& dataPath,
                       QObject* parent)
    : QObject(parent), m_engine(dataPath), m_output(std::move(output)),
      m_playbackFailed(new ThreadWakeUp(this))
{
    connect(m_playbackFailed, &ThreadWakeUp::woken, this, &Pronouncer::reportPlaybackFailures);
}

Pronouncer::~Pronouncer()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock so the player's wait sees it; a word already playing runs to its end
        // before the join returns.
        m_ending = true;
    }
    m_changed.notify_all();
    if (m_player.joinable())
        m_player.join();
}

QString Pronouncer::transcription(const QString& text)
{
    try {
        return m_engine.transcription(text);
    } catch (const SpeechError& error) {
        report(error.text());
        return QString();
    }
}

void Pronouncer::speak(const QString& text)
{
    if (text.trimmed().isEmpty())
        return;
    SpokenAudio audio;
    try {
        audio = m_engine.synthesize(text);
    } catch (const SpeechError& error) {
        report(error.text());
        return;
    }
    {
        // A word still waiting is stale by now; the one playing plays to its end.
        std::lock_guard lock(m_mutex);
        // While busy, the player holds or plays a word, so this one waits. With A playing, B
        // waiting and C asked for, C replaces B.
        if (m_busy) {
            m_waiting = std::move(audio);
        } else {
            m_next = std::move(audio);
            m_busy = true;
        }
    }
    m_changed.notify_all();
    if (!m_player.joinable())
        m_player = std::thread([this] { play(); });
}

void Pronouncer::waitUntilSilent()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_busy; });
}

void Pronouncer::play()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [this] { return m_next || m_ending; });
        if (m_ending)
            return;
        const SpokenAudio audio = *std::exchange(m_next, std::nullopt);
        lock.unlock();
        std::optional<QString> failure;
        try {
            m_output->play(audio);
        } catch (const SpeechError& error) {
            failure = error.text();
        }
        lock.lock();
        if (failure) {
            m_failures.append(*failure);
            m_playbackFailed->wake();
        }
        // The waiting word becomes the next one; with none, busy clears and waitUntilSilent is
        // released.
        m_next = std::exchange(m_waiting, std::nullopt);
        m_busy = m_next.has_value();
        m_changed.notify_all();
    }
}

void Pronouncer::reportPlaybackFailures()
{
    QStringList failures;
    {
        std::lock_guard lock(m_mutex);
        failures.swap(m_failures);
    }
    for (const QString& failure : failures)
        report(failure);
}

void Pronouncer::report(const QString& text)
{
    // m_reported is never cleared, so a text is reported once for the pronouncer's whole life.
    if (m_reported.contains(text))
        return;
    m_reported.insert(text);
    Q_EMIT problem(text);
}
