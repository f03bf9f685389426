#pragma once

#include "speech/AudioOutput.h"
#include "speech/SpeechEngine.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <memory>

// The editor's voice: transcriptions for the word entry dialog and spoken words for the main
// window, from one engine that loads when first needed.
//
// Speaking returns at once: the words are made on the calling thread (a few milliseconds) and
// played on a thread of its own, one after the other; a word asked for while another is still
// waiting replaces it. A failure (no engine data, no sound device) is reported by problem(), once
// for each distinct problem, so that a user who has no sound hears about it once and is not
// pestered at every learning note.
class Pronouncer : public QObject
{
    Q_OBJECT
public:
    explicit Pronouncer(std::unique_ptr<AudioOutput> output = systemAudioOutput(),
                        const QString& dataPath = QString(), QObject* parent = nullptr);
    // Waits for the word being played to end.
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
    void report(const QString& text);

    SpeechEngine m_engine;
    std::unique_ptr<AudioOutput> m_output;
    QThreadPool m_player;
    QSet<QString> m_reported;
};
