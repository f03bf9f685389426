#include "platform/HostWindow.h"

#include <QGuiApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

// Runs request with errors noted instead of ending the process; true when it raised none.
template <typename Request> bool withoutErrors(::Display* dpy, Request request)
{
    XSync(dpy, False);
    lastRequestFailed = false;
    const auto previous = XSetErrorHandler(rememberError);
    request();
    XSync(dpy, False);
    XSetErrorHandler(previous);
    return !lastRequestFailed;
}

// The pixmap a window's _SCREENSAVER_SCREENSHOT names, or 0.
::Pixmap screenshotPixmap(::Display* dpy, ::Window window)
{
    const Atom property = XInternAtom(dpy, "_SCREENSAVER_SCREENSHOT", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    ::Pixmap pixmap = 0;
    const bool ok = withoutErrors(dpy, [&] {
        XGetWindowProperty(dpy, window, property, 0, 1, False, XA_PIXMAP, &type, &format, &count,
                           &after, &data);
    });
    if (ok && data && type == XA_PIXMAP && format == 32 && count == 1)
        pixmap = *reinterpret_cast<const ::Pixmap*>(data);
    if (data)
        XFree(data);
    return pixmap;
}

// The pixels of a pixmap of the screen's depth; null when it cannot be read.
QImage pixmapImage(::Display* dpy, ::Pixmap pixmap)
{
    ::Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    XImage* image = nullptr;
    withoutErrors(dpy, [&] {
        if (XGetGeometry(dpy, pixmap, &root, &x, &y, &width, &height, &border, &depth) &&
            width > 0 && height > 0)
            image = XGetImage(dpy, pixmap, 0, 0, width, height, AllPlanes, ZPixmap);
    });
    if (!image)
        return {};
    QImage result;
    // A pixmap has no visual of its own, so X may leave the colour masks of its image empty: the
    // pixmap of a 24-bit screen holds its pixels as the screen's true-colour visual does, 32
    // bits each. Anything else is left to the caller's own way of taking the desktop.
    const Visual* visual = DefaultVisual(dpy, DefaultScreen(dpy));
    if (image->bits_per_pixel == 32 && depth >= 24 && visual->red_mask == 0xFF0000 &&
        visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF) {
        result = QImage(reinterpret_cast<const uchar*>(image->data), image->width, image->height,
                        image->bytes_per_line, QImage::Format_RGB32)
                     .copy();
    }
    XDestroyImage(image);
    return result;
}

} // namespace

std::optional<QImage> daemonScreenshot(quint64 windowId)
{
    ::Display* dpy = display();
    if (!dpy)
        return std::nullopt;
    for (const ::Window window : {::Window(windowId), DefaultRootWindow(dpy)}) {
        if (window == 0)
            continue;
        if (const ::Pixmap pixmap = screenshotPixmap(dpy, window)) {
            if (QImage image = pixmapImage(dpy, pixmap); !image.isNull())
                return image;
        }
    }
    return std::nullopt;
}

std::optional<QSize> size(quint64 windowId)
{
    ::Display* dpy = display();
    if (!dpy || windowId == 0)
        return std::nullopt;
    XWindowAttributes attributes{};
    Status ok = 0;
    if (!withoutErrors(dpy,
                       [&] { ok = XGetWindowAttributes(dpy, ::Window(windowId), &attributes); }) ||
        !ok)
        return std::nullopt;
    return QSize(attributes.width, attributes.height);
}

quint64 rootWindow()
{
    ::Display* dpy = display();
    return dpy ? quint64(DefaultRootWindow(dpy)) : 0;
}

} // namespace HostWindow
