#include "platform/HostWindow.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

namespace HostWindow
{

namespace
{

::Display* display()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// Xlib reports a request on a vanished window through an error handler that by default ends the
// process; while we ask about a foreign window, an error only means "not there".
bool lastRequestFailed = false;

int rememberError(::Display*, XErrorEvent*)
{
    lastRequestFailed = true;
    return 0;
}

} // namespace

std::optional<QSize> size(quint64 windowId)
{
    ::Display* dpy = display();
    if (!dpy || windowId == 0)
        return std::nullopt;
    XSync(dpy, False);
    lastRequestFailed = false;
    const auto previous = XSetErrorHandler(rememberError);
    XWindowAttributes attributes{};
    const Status ok = XGetWindowAttributes(dpy, ::Window(windowId), &attributes);
    XSync(dpy, False);
    XSetErrorHandler(previous);
    if (!ok || lastRequestFailed)
        return std::nullopt;
    return QSize(attributes.width, attributes.height);
}

quint64 rootWindow()
{
    ::Display* dpy = display();
    return dpy ? quint64(DefaultRootWindow(dpy)) : 0;
}

} // namespace HostWindow
