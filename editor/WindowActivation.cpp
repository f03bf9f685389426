/*
 * Brings a window forward. Qt's raise and activate run first. On X11, when a display is available
 * and the window is visible, a desktop-conventions window manager is asked to activate it; without
 * one, the window is raised and focused directly.
 */
#include "editor/WindowActivation.h"

#include <QGuiApplication>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace WindowActivation
{

namespace
{

// A window manager that follows the desktop conventions names its check window on the root.
bool windowManagerRuns(::Display* display, ::Window root)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // Reads at most one item at offset 0 without deleting it. Found only when the property exists,
    // is of window type, and holds exactly one item.
    const int status = XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &remaining, &data);
    const bool found = status == Success && type == XA_WINDOW && count == 1;
    if (data)
        XFree(data);
    return found;
}

} // namespace

void bringToFront(QWidget& window)
{
    window.raise();
    window.activateWindow();
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // Elsewhere than X11, or for a hidden window, only Qt's two calls apply.
    if (!x11 || !x11->display() || !window.isVisible())
        return;
    ::Display* display = x11->display();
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
        // Sent to the root with the substructure masks, since the window manager listens there,
        // not on the window.
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    } else {
        XRaiseWindow(display, id);
        // RevertToParent passes focus to the parent if this window goes away.
        XSetInputFocus(display, id, RevertToParent, CurrentTime);
    }
    // No reply is awaited, so the queued requests are pushed out here.
    XFlush(display);
}

} // namespace WindowActivation
