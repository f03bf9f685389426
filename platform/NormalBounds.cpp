/*
 * Keeps a window's normal geometry by watching its move, resize and state events. Each move or
 * resize restarts a single-shot timer, and only when the timer fires while the window is normal is
 * the geometry kept. A change into maximised or full screen stops that timer and marks the
 * window's present geometry as not normal until the next record. The window is this object's
 * parent, so it is destroyed with the window.
 */
#include "platform/NormalBounds.h"

#include <QEvent>
#include <QWidget>

namespace
{

// Longer than a window manager takes to follow a new size with the new state.
constexpr int SettleMs = 250;

} // namespace

NormalBounds::NormalBounds(QWidget& window) : QObject(&window), m_window(window)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    connect(&m_settle, &QTimer::timeout, this, &NormalBounds::record);
    window.installEventFilter(this);
    // Kept at once, so there is a geometry even for a window that never moves.
    record();
}

bool NormalBounds::normal() const
{
    return !(m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

void NormalBounds::record()
{
    if (normal()) {
        m_normal = m_window.geometry();
        m_normalFrame = m_window.pos();
        m_maximisedSinceRecord = false;
    }
}

bool NormalBounds::current() const
{
    // Only the window's own geometry is newer than the kept one.
    return normal() && !m_maximisedSinceRecord;
}

QRect NormalBounds::geometry() const
{
    return current() ? m_window.geometry() : m_normal;
}

QPoint NormalBounds::framePosition() const
{
    return current() ? m_window.pos() : m_normalFrame;
}

bool NormalBounds::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            // A burst of moves is recorded once, 250 ms after the last of them.
            m_settle.start();
            break;
        case QEvent::WindowStateChange:
            // Whatever size came just before is the maximised one, not to be kept.
            if (!normal()) {
                m_settle.stop();
                m_maximisedSinceRecord = true;
            }
            break;
        default:
            break;
        }
    }
    // The filter only watches: every event goes on to the window.
    return QObject::eventFilter(watched, event);
}
