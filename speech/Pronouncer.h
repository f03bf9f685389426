#pragma once

#include "speech/AudioOutput.h"
#include "speech/SpeechEngine.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class ThreadWakeUp;

// The editor's voice: transcriptions for the word entry dialog and spoken words for the main
// window, from one engine that loads when first needed.
//
// Speaking returns at once: the words are made on the calling thread (a few milliseconds) and
// played on a thread of its own, one after the other; a word asked for while another is still
// waiting replaces it. A failure (no engine data, no sound device) is reported by problem(), once
// for each distinct problem, so that a user who has no sound hears about it once and is not
// pestered at every learning note.
//
// The player is a plain thread of the standard library that starts with the first word: the two
// threads share only the word waiting and the failures heard, under the pronouncer's lock, and a
// failure wakes the calling thread through a ThreadWakeUp, so that ThreadSanitizer sees every
// hand-over (Qt's thread pools and queued calls keep theirs inside Qt, where it cannot).
class Pronouncer : public QObject
{
    Q_OBJECT
public:
    explicit Pronouncer(std::unique_ptr<AudioOutput> output = systemAudioOutput(),
                        const QString& dataPath = QString(), QObject* parent = nullptr);
    // Waits for the word being played to end; a word not yet started is not played.
    ~Pronouncer() override;

    // The transcription of text in our symbols, whole; empty when it has none or the engine
    // failed (reported).
    QString transcription(const QString& text);
    // Speaks text; nothing happens for a blank text.
    void speak(const QString& text);
    // Returns once every word asked for has been played.
    void waitUntilSilent();

    SpeechEngine& engine() { return m_engine; }

Q_SIGNALS:
    void problem(const QString& text);

private:
    // The player thread's loop.
    void play();
    void reportPlaybackFailures();
    void report(const QString& text);

    SpeechEngine m_engine;
    std::unique_ptr<AudioOutput> m_output;
    QSet<QString> m_reported;
    ThreadWakeUp* m_playbackFailed;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    // The word handed to the player, which it plays whatever comes after; then the one that waits
    // for the player, which a word asked for later replaces. Busy from a word's hand-over to the
    // end of the last word.
    std::optional<SpokenAudio> m_next;
    std::optional<SpokenAudio> m_waiting;
    bool m_busy = false;
    bool m_ending = false;
    QStringList m_failures;
    std::thread m_player;
};
