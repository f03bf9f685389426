#include "notepop/notepop.h"

#include "notepop/TLearnForm.h"

#include <QApplication>
#include <QPointer>
#include <QThread>

namespace
{

// The one note on screen, if any; the pointer clears itself when the note deletes itself.
QPointer<TLearnForm>& currentNote()
{
    static QPointer<TLearnForm> note;
    return note;
}

// Widgets live only in a QApplication and only on its thread.
bool onGuiThread()
{
    const auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    return application && QThread::currentThread() == application->thread();
}

QString textOf(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

bool noteOnScreen()
{
    const QPointer<TLearnForm>& note = currentNote();
    return note && note->isVisible();
}

} // namespace

extern "C" {

bool CanShow()
{
    // No exception may cross into a caller that knows nothing of C++.
    try {
        return onGuiThread() && !noteOnScreen();
    } catch (...) {
        return false;
    }
}

void ShowLearnForm(const NotepopSettings* settings, const char16_t* english,
                   const char16_t* bulgarian, const char16_t* transcription, std::int32_t level)
{
    try {
        if (!settings || settings->classTag != NotepopSettings::ClassTag || !onGuiThread())
            return;
        QPointer<TLearnForm>& note = currentNote();
        // One note at a time: a caller that did not ask CanShow replaces the note on screen.
        if (note)
            note->close();
        note = new TLearnForm(*settings, NoteLayout::NoteText{textOf(english), textOf(bulgarian),
                                                              textOf(transcription), level});
        note->ShowNote();
    } catch (...) {
        // Nothing shown is the only answer a failed note can give.
    }
}
}
