#pragma once

#include "speech/AudioOutput.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class Pronouncer;
class QAction;
class TAppRegInfo;

// The editor's voice: Pronounce speaks the current word, Speak Learning Notes has each learning
// note's word spoken, and the word entry dialog gets its transcriptions from the same engine.
// The engine loads when first needed, so the editor's start does not wait for it; when it cannot
// speak (no engine data, no sound device) it says so once through problem(), and the rest of the
// editor works as before.
class EditorVoice : public QObject
{
    Q_OBJECT

public:
    // The main window's commands the voice answers.
    struct Commands {
        // Tools: Pronounce (F5).
        QAction* pronounce = nullptr;
        // Tools: Speak Learning Notes, checkable, kept in settings.SpeakNotes.
        QAction* speakNotes = nullptr;
    };

    // currentWord: the English word Pronounce speaks, empty when there is none. settings must
    // outlive the voice.
    EditorVoice(const Commands& commands, TAppRegInfo& settings,
                std::function<QString()> currentWord, std::unique_ptr<AudioOutput> output,
                QObject* parent = nullptr);

    // The word's transcription in our symbols, from the speech engine.
    QString transcription(const QString& english);
    // A learning note with this word is on the screen: spoken when Speak Learning Notes is on.
    void noteShown(const QString& english);

Q_SIGNALS:
    // The voice cannot speak, said once.
    void problem(const QString& text);

private:
    void PronounceExecute();
    void SpeakNotesClick();

    TAppRegInfo& m_settings;
    std::function<QString()> m_currentWord;
    QAction* m_speakNotes;
    Pronouncer* m_pronouncer;
};
