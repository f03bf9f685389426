#include "platform/WindowActivation.h"

#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/X11Connection.h"

namespace WindowActivation
{

namespace
{

// A window manager that follows the desktop conventions names its check window on the root.
bool windowManagerRuns(::Display* display, ::Window root)
{
    return X11Connection::property(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1)
               .size() == 1;
}

} // namespace

void bringToFront(QWindow& window)
{
    window.raise();
    window.requestActivate();
    ::Display* display = X11Connection::display();
    if (!display || !window.isVisible())
        return;
    const auto id = ::Window(window.winId());
    const ::Window root = DefaultRootWindow(display);
    if (windowManagerRuns(display, root)) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = id;
        event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2; // the request of a pager or task bar: the user's own
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    } else {
        XRaiseWindow(display, id);
        XSetInputFocus(display, id, RevertToParent, CurrentTime);
    }
    XFlush(display);
}

} // namespace WindowActivation
