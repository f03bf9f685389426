/*
 * Joins the main window's Pronounce and Speak Learning Notes actions to one Pronouncer, which the
 * voice owns as a child object and whose problem signal it passes on unchanged. Pronounce asks
 * currentWord for the word at the moment of the click. Learning notes are spoken only while
 * settings.SpeakNotes is true, and each click on the checkable action writes that setting.
 */
#include "editor/EditorVoice.h"

#include "editor/TAppRegInfo.h"
#include "speech/Pronouncer.h"

#include <QAction>

EditorVoice::EditorVoice(const Commands& commands, TAppRegInfo& settings,
                         std::function<QString()> currentWord, std::unique_ptr<AudioOutput> output,
                         QObject* parent)
    : QObject(parent), m_settings(settings), m_currentWord(std::move(currentWord)),
      m_speakNotes(commands.speakNotes),
      m_pronouncer(new Pronouncer(std::move(output), QString(), this))
{
    connect(m_pronouncer, &Pronouncer::problem, this, &EditorVoice::problem);
    connect(commands.pronounce, &QAction::triggered, this, &EditorVoice::PronounceExecute);
    // The check mark starts from the stored setting; setChecked does not emit triggered, so this
    // does not call SpeakNotesClick.
    m_speakNotes->setChecked(m_settings.SpeakNotes);
    connect(m_speakNotes, &QAction::triggered, this, &EditorVoice::SpeakNotesClick);
}

QString EditorVoice::transcription(const QString& english)
{
    return m_pronouncer->transcription(english);
}

void EditorVoice::PronounceExecute()
{
    const QString word = m_currentWord();
    // With no current word, Pronounce says nothing.
    if (!word.isEmpty())
        m_pronouncer->speak(word);
}

void EditorVoice::SpeakNotesClick()
{
    // Kept with the other settings when the editor ends.
    m_settings.SpeakNotes = m_speakNotes->isChecked();
}

void EditorVoice::noteShown(const QString& english)
{
    if (m_settings.SpeakNotes)
        m_pronouncer->speak(english);
}
