#include "editor/NoteScheduler.h"

#include "editor/TAppRegInfo.h"
#include "platform/TickClock.h"
#include "store/ScreenSaverDataModule.h"

#include <QTimer>
#include <exception>
#include <utility>

namespace
{

// A learning note is due once per period; the timer only looks.
constexpr int LearnTimerInterval = 1000;

const char16_t* noteText(const QString& text)
{
    // QString keeps its characters zero-terminated and never hands out null.
    return reinterpret_cast<const char16_t*>(text.utf16());
}

} // namespace

NoteScheduler::NoteScheduler(TScreenSaverDataModule& store, const TAppRegInfo& settings,
                             NoteLibrary notes, const TickClock& clock,
                             std::function<bool()> mayShow, QObject* parent)
    : QObject(parent), m_store(store), m_settings(settings), m_notes(std::move(notes)),
      m_clock(clock), m_mayShow(std::move(mayShow)), LearnTimer(new QTimer(this))
{
    LearnTimer->setObjectName(QStringLiteral("LearnTimer"));
    connect(LearnTimer, &QTimer::timeout, this, &NoteScheduler::LearnTimerTimer);
}

void NoteScheduler::RestartLearnTimer()
{
    FLastNoteTick = m_clock.ticks();
    LearnTimer->setInterval(LearnTimerInterval);
    if (m_settings.ResidentMode)
        LearnTimer->start();
    else
        LearnTimer->stop();
}

void NoteScheduler::LearnTimerTimer()
{
    // Unsigned 32-bit throughout, so that a period spanning the tick count's wrap still ends on
    // time.
    const quint32 now = m_clock.ticks();
    const quint32 elapsed = now - FLastNoteTick;
    const quint32 period = quint32(m_settings.SequenceInterval) * 1000u;
    if (elapsed <= period)
        return;
    // A new period starts whether or not a note comes of this one.
    FLastNoteTick = now;
    if (heldBack() || !m_notes.canShow())
        return;
    try {
        if (!m_store.IsEmpty())
            ShowLearningNote();
    } catch (const std::exception& error) {
        Q_EMIT failed(m_store.FailureMessage(error));
    }
}

void NoteScheduler::ShowLearningNote()
{
    TEnBgRecord record;
    m_store.ReadRandomRecord(record);
    // The previous note's texts go now; the library may read these until the next note.
    FNoteRecord = std::move(record);
    m_noteSettings = m_settings.toNotepopSettings();
    m_notes.showLearnForm(&m_noteSettings, noteText(FNoteRecord.English),
                          noteText(FNoteRecord.Bulgarian), noteText(FNoteRecord.Transcription),
                          FNoteRecord.Level);
    Q_EMIT noteShown(FNoteRecord.English);
}
