#pragma once

#include <QString>
#include <optional>
#include <vector>

// Speech as the engine makes it: 16-bit mono samples at sampleRate per second.
struct SpokenAudio {
    std::vector<qint16> samples;
    int sampleRate = 0;

    qint64 durationMs() const
    {
        return sampleRate > 0 ? qint64(samples.size()) * 1000 / sampleRate : 0;
    }
};

// The espeak-ng engine with a British English voice, loaded on first use: the engine reads its
// data (some megabytes) only when the first word is asked for, so a program that never asks
// does not pay for it.
//
// The engine keeps its state in the process and, once loaded, stays loaded until the process
// ends: espeak-ng 1.51 hangs when it is unloaded after a second load. SpeechEngine objects with
// the same data and voice share it; one with other data loads the engine again over it. Use the
// engines of a process from one thread only.
//
// A load that fails (no engine data, a broken voice) is remembered: every later call throws the
// same SpeechError at once instead of trying again.
class SpeechEngine
{
public:
    // The voice every engine speaks with unless told otherwise.
    static constexpr const char* DefaultVoice = "en-gb";

    // dataPath: the folder holding the engine's data (phontab and the rest); empty for the
    // installed data, or the folder named by ESPEAK_DATA_PATH.
    explicit SpeechEngine(const QString& dataPath = QString(),
                          const QString& voice = QString::fromLatin1(DefaultVoice));
    SpeechEngine(const SpeechEngine&) = delete;
    SpeechEngine& operator=(const SpeechEngine&) = delete;

    // Loads the engine unless it is loaded; throws SpeechError.
    void load();
    bool isLoaded() const;

    // The engine's IPA of text as it writes it, its clauses joined by a space. Throws
    // SpeechError.
    QString engineIpa(const QString& text);
    // The transcription of a word or phrase in our symbols (TranscriptionSymbols), whole; empty
    // for a text that is not transcribable (blank, or letters that are not Latin). Throws
    // SpeechError.
    QString transcription(const QString& text);
    // The text spoken, into memory. Throws SpeechError.
    SpokenAudio synthesize(const QString& text);

private:
    // What the process's engine was loaded with, if it is loaded.
    struct Setup {
        QString dataPath;
        QString voice;
        bool operator==(const Setup&) const = default;
    };

    Setup m_setup;
    std::optional<QString> m_failure;
    static inline std::optional<Setup> s_loaded;
};
