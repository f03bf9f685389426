#include "platform/KeyboardClaim.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include "platform/X11Connection.h"

KeyboardClaim::KeyboardClaim(QObject* parent) : QObject(parent)
{
    ::Display* dpy = X11Connection::display();
    if (!dpy)
        return;
    m_root = DefaultRootWindow(dpy);
    QCoreApplication::instance()->installNativeEventFilter(this);
    // Keys for our own windows are reported to them (owner events); every other key is reported
    // to the root window, and so to us.
    m_held = XGrabKeyboard(dpy, ::Window(m_root), True, GrabModeAsync, GrabModeAsync,
                           CurrentTime) == GrabSuccess;
    XFlush(dpy);
}

// The grab is not given back: a window of ours that takes the keyboard over holds it in the same
// grab, and letting go here would end its grab too.
KeyboardClaim::~KeyboardClaim()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool KeyboardClaim::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) == XCB_KEY_PRESS &&
        reinterpret_cast<const xcb_key_press_event_t*>(event)->event == m_root) {
        Q_EMIT keyPressed();
        return true;
    }
    return false;
}
