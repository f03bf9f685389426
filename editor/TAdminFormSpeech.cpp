// The main window's voice: Pronounce speaks the current word, Speak Learning Notes has each
// learning note's word spoken, and the word entry dialog gets its transcriptions from the same
// engine. The engine loads when first needed, so the editor's start does not wait for it; when it
// cannot speak (no engine data, no sound device) the status bar says so once and the rest of the
// editor works as before.

#include "editor/TAdminForm.h"

#include "editor/NoteScheduler.h"
#include "editor/TAppRegInfo.h"
#include "editor/TEditForm.h"
#include "speech/Pronouncer.h"
#include "store/ScreenSaverDataModule.h"

void TAdminForm::createSpeechParts(std::function<std::unique_ptr<AudioOutput>()> audioOutput)
{
    m_pronouncer =
        new Pronouncer(audioOutput ? audioOutput() : systemAudioOutput(), QString(), this);
    connect(m_pronouncer, &Pronouncer::problem, this, &TAdminForm::showSpeechProblem);
    m_editForm->setTranscriber(
        [this](const QString& english) { return m_pronouncer->transcription(english); });

    connect(ui.Pronounce, &QAction::triggered, this, &TAdminForm::PronounceExecute);
    ui.EnglishDBGrid->addAction(ui.Pronounce);
    ui.EnglishDBGrid->setContextMenuPolicy(Qt::ActionsContextMenu);

    ui.SpeakNotes->setChecked(FAppRegInfo->SpeakNotes);
    connect(ui.SpeakNotes, &QAction::triggered, this, &TAdminForm::SpeakNotesClick);
    if (m_noteScheduler)
        connect(m_noteScheduler, &NoteScheduler::noteShown, this, &TAdminForm::speakNoteWord);
}

void TAdminForm::PronounceExecute()
{
    if (!m_store.table().isOpen())
        return;
    m_pronouncer->speak(m_store.table().fieldValue(EnglishTable::Field::ENAME).toString());
}

void TAdminForm::SpeakNotesClick()
{
    // Kept with the other settings when the editor ends.
    FAppRegInfo->SpeakNotes = ui.SpeakNotes->isChecked();
}

void TAdminForm::speakNoteWord(const QString& english)
{
    if (FAppRegInfo->SpeakNotes)
        m_pronouncer->speak(english);
}

void TAdminForm::showSpeechProblem(const QString& text)
{
    // Where the user is looking: the word entry dialog while it is open.
    if (m_editForm->isVisible())
        m_editForm->showStatus(text);
    else
        ui.StatusBar->showMessage(text);
}
