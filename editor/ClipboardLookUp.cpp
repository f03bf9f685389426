#include "editor/ClipboardLookUp.h"

#include "editor/TAppRegInfo.h"
#include "editor/TEditForm.h"
#include "platform/ClipboardWatch.h"

#include <utility>

ClipboardLookUp::ClipboardLookUp(const TAppRegInfo& settings, std::function<bool()> busy,
                                 std::function<bool()> noModalDialog, QObject* parent)
    : QObject(parent), m_settings(settings), m_busy(std::move(busy)),
      m_noModalDialog(std::move(noModalDialog)), m_watch(new ClipboardWatch(this))
{
    connect(m_watch, &ClipboardWatch::changed, this, &ClipboardLookUp::WMDrawClipboard);
}

bool ClipboardLookUp::heldBack() const
{
    return m_busy() || !m_noModalDialog();
}

void ClipboardLookUp::WMDrawClipboard()
{
    if (heldBack() || !m_settings.CopyFromClipboard)
        return;
    const QString text = lookUpText(m_watch->foreignText());
    if (text.isEmpty())
        return;
    Q_EMIT lookUpRequested(text);
    ComeForward();
}

QString ClipboardLookUp::lookUpText(const QString& copied)
{
    // Trimmed as the word dialog trims a word before it checks it: a word stored without blanks
    // around it is found by any copy of it.
    return TEditForm::trimmedWord(copied);
}

void ClipboardLookUp::ComeForward()
{
    if (!m_noModalDialog())
        return;
    // X11 lets a program bring its own window to the front; no second copy is needed for it.
    Q_EMIT forwardRequested();
}
