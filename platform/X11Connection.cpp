/*
 * Gives the platform code Qt's Xlib connection and a way to read window properties without Xlib's
 * default error handler ending the process. withoutErrors() puts in a handler that only sets a
 * flag shared by every call, then restores the one before; property() runs its read through it.
 */
#include <QGuiApplication>

#include "platform/X11Connection.h"

namespace X11Connection
{

namespace
{

bool lastRequestFailed = false;

int rememberError(::Display*, XErrorEvent*)
{
    lastRequestFailed = true;
    return 0;
}

} // namespace

::Display* display()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

bool withoutErrors(::Display* dpy, const std::function<void()>& request)
{
    // The first sync sends errors of earlier requests to the old handler, so they cannot set the
    // flag; the second makes this request's errors arrive before the handler is put back.
    XSync(dpy, False);
    lastRequestFailed = false;
    const auto previous = XSetErrorHandler(rememberError);
    request();
    XSync(dpy, False);
    XSetErrorHandler(previous);
    return !lastRequestFailed;
}

std::vector<unsigned long> property(::Display* dpy, ::Window window, const char* name, Atom type,
                                    long maxItems)
{
    const Atom atom = XInternAtom(dpy, name, False);
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    const bool ok = withoutErrors(dpy, [&] {
        XGetWindowProperty(dpy, window, atom, 0, maxItems, False, type, &actualType, &format,
                           &count, &after, &data);
    });
    // With format 32 Xlib hands each item over as a long whatever the platform's long size, so
    // they are copied as unsigned longs.
    if (ok && data && actualType == type && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}

} // namespace X11Connection
