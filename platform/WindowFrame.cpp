#include "platform/WindowFrame.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>

#include "platform/X11Connection.h"

namespace WindowFrame
{

namespace
{

using X11Connection::display;

// Whether the running window manager says it answers the request; without one, or with one that
// does not, waiting for an answer would only delay the window.
bool managerAnswers(::Display* dpy, Atom request)
{
    const auto supported =
        X11Connection::property(dpy, DefaultRootWindow(dpy), "_NET_SUPPORTED", XA_ATOM, 4096);
    return std::find(supported.begin(), supported.end(), request) != supported.end();
}

std::optional<QMargins> frameExtents(::Display* dpy, ::Window window)
{
    // In the order left, right, top, bottom.
    const auto values = X11Connection::property(dpy, window, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
    if (values.size() != 4)
        return std::nullopt;
    return QMargins(int(values[0]), int(values[2]), int(values[1]), int(values[3]));
}

} // namespace

std::optional<QMargins> expectedExtents(quint64 window, int timeoutMs)
{
    ::Display* dpy = display();
    if (!dpy || window == 0)
        return std::nullopt;
    const Atom request = XInternAtom(dpy, "_NET_REQUEST_FRAME_EXTENTS", False);
    if (!managerAnswers(dpy, request))
        return std::nullopt;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = ::Window(window);
    event.xclient.message_type = request;
    event.xclient.format = 32;
    XSendEvent(dpy, DefaultRootWindow(dpy), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(dpy);
    QElapsedTimer waited;
    waited.start();
    do {
        if (auto margins = frameExtents(dpy, ::Window(window)))
            return margins;
        QThread::msleep(5);
    } while (waited.elapsed() < timeoutMs);
    return std::nullopt;
}

} // namespace WindowFrame
