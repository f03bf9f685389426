#include "platform/WindowFrame.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace WindowFrame
{

namespace
{

::Display* display()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// Whether the running window manager says it answers the request; without one, or with one that
// does not, waiting for an answer would only delay the window.
bool managerAnswers(::Display* dpy, Atom request)
{
    const Atom supported = XInternAtom(dpy, "_NET_SUPPORTED", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool answers = false;
    if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), supported, 0, 4096, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success &&
        data && type == XA_ATOM && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !answers; ++i)
            answers = atoms[i] == request;
    }
    if (data)
        XFree(data);
    return answers;
}

std::optional<QMargins> frameExtents(::Display* dpy, ::Window window, Atom extents)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::optional<QMargins> result;
    if (XGetWindowProperty(dpy, window, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data && type == XA_CARDINAL && format == 32 && count == 4) {
        // Xlib hands 32-bit properties over as longs, in the order left, right, top, bottom.
        const auto* values = reinterpret_cast<const long*>(data);
        result = QMargins(int(values[0]), int(values[2]), int(values[1]), int(values[3]));
    }
    if (data)
        XFree(data);
    return result;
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
    const Atom extents = XInternAtom(dpy, "_NET_FRAME_EXTENTS", False);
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
        if (auto margins = frameExtents(dpy, ::Window(window), extents))
            return margins;
        QThread::msleep(5);
    } while (waited.elapsed() < timeoutMs);
    return std::nullopt;
}

} // namespace WindowFrame
