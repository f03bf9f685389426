#pragma once

#include "editor/NoteLibrary.h"
#include "notepop/NotepopSettings.h"
#include "store/TEnBgRecord.h"

#include <QObject>
#include <functional>

class QTimer;
class TAppRegInfo;
class TickClock;
class TScreenSaverDataModule;

// Learning notes: while the setting Resident Mode is on, a random word of the dictionary goes to
// the note library once every Sequence Interval seconds, which shows it in a note at a corner of
// the screen.
//
// The timer only looks, once a second; the period is measured on the tick clock, so that it
// ends on time also across the wrap of the tick count. A period ends whether or not a note comes
// of it: a note held back, refused by the library or missing for an empty dictionary waits a
// whole period more.
class NoteScheduler : public QObject
{
    Q_OBJECT

public:
    // mayShow: false while the main window holds the notes back (a modal dialog is open, or the
    // delete command runs). settings and store must outlive the scheduler.
    NoteScheduler(TScreenSaverDataModule& store, const TAppRegInfo& settings, NoteLibrary notes,
                  const TickClock& clock, std::function<bool()> mayShow, QObject* parent = nullptr);

    // A new period starts now; the timer runs exactly while Resident Mode is on. At the end of
    // the start, after the options dialog and after Start LM / Stop LM.
    void RestartLearnTimer();
    // One tick of the timer.
    void LearnTimerTimer();

    const QTimer& learnTimer() const { return *LearnTimer; }
    // True while the main window holds the notes back: a period that ends shows no note.
    bool heldBack() const { return !m_mayShow(); }
    // The word of the last note; its texts stay alive for the note library until the next note.
    const TEnBgRecord& noteRecord() const { return FNoteRecord; }

Q_SIGNALS:
    // A note with this word is on the screen.
    void noteShown(const QString& english);
    // The dictionary failed while a note was being chosen.
    void failed(const QString& message);

private:
    void ShowLearningNote();

    TScreenSaverDataModule& m_store;
    const TAppRegInfo& m_settings;
    NoteLibrary m_notes;
    const TickClock& m_clock;
    std::function<bool()> m_mayShow;
    QTimer* LearnTimer;
    // Start of the current note period.
    quint32 FLastNoteTick = 0;
    TEnBgRecord FNoteRecord;
    // The settings as the note library reads them, filled for each note; the library may read
    // them as long as the note is up.
    NotepopSettings m_noteSettings;
};
