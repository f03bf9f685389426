#include "platform/HostWindow.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>

#include "platform/X11Connection.h"

namespace HostWindow
{

namespace
{

using X11Connection::display;
using X11Connection::withoutErrors;

// The pixmap a window's _SCREENSAVER_SCREENSHOT names, or 0.
::Pixmap screenshotPixmap(::Display* dpy, ::Window window)
{
    const auto items =
        X11Connection::property(dpy, window, "_SCREENSAVER_SCREENSHOT", XA_PIXMAP, 1);
    return items.size() == 1 ? ::Pixmap(items.front()) : 0;
}

// The rows of an image of the drawable read at a time: reading a whole screen at once would hold
// it twice over (the server's reply and our picture) where a strip is enough.
constexpr int StripRows = 64;

// The pixels of a pixmap or window of the screen's depth, as 24-bit blue, green, red bytes; null
// when they cannot be read.
QImage drawableImage(::Display* dpy, ::Drawable drawable)
{
    ::Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (!withoutErrors(dpy,
                       [&] {
                           XGetGeometry(dpy, drawable, &root, &x, &y, &width, &height, &border,
                                        &depth);
                       }) ||
        width == 0 || height == 0)
        return {};
    // A pixmap has no visual of its own, so X may leave the colour masks of its image empty: the
    // pixmap of a 24-bit screen holds its pixels as the screen's true-colour visual does, 32
    // bits each. Anything else is left to the caller's own way of taking the desktop.
    const Visual* visual = DefaultVisual(dpy, DefaultScreen(dpy));
    if (depth < 24 || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
        visual->blue_mask != 0xFF)
        return {};
    QImage result(int(width), int(height), QImage::Format_BGR888);
    for (int top = 0; top < int(height); top += StripRows) {
        const unsigned rows = unsigned(qMin(StripRows, int(height) - top));
        XImage* strip = nullptr;
        withoutErrors(dpy, [&] {
            strip = XGetImage(dpy, drawable, 0, top, width, rows, AllPlanes, ZPixmap);
        });
        if (!strip)
            return {};
        const bool readable = strip->bits_per_pixel == 32;
        for (int row = 0; readable && row < int(rows); ++row) {
            const auto* from =
                reinterpret_cast<const quint32*>(strip->data + row * strip->bytes_per_line);
            uchar* to = result.scanLine(top + row);
            for (unsigned column = 0; column < width; ++column, to += 3) {
                to[0] = uchar(from[column]);
                to[1] = uchar(from[column] >> 8);
                to[2] = uchar(from[column] >> 16);
            }
        }
        XDestroyImage(strip);
        if (!readable)
            return {};
    }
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
            if (QImage image = drawableImage(dpy, pixmap); !image.isNull())
                return image;
        }
    }
    return std::nullopt;
}

std::optional<QImage> screenContents()
{
    ::Display* dpy = display();
    if (!dpy)
        return std::nullopt;
    QImage image = drawableImage(dpy, DefaultRootWindow(dpy));
    return image.isNull() ? std::nullopt : std::optional(std::move(image));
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

HostWindowWatch::HostWindowWatch(quint64 window, QObject* parent)
    : QObject(parent), m_window(window)
{
    ::Display* dpy = X11Connection::display();
    if (!dpy)
        return;
    QCoreApplication::instance()->installNativeEventFilter(this);
    // Its structure events, beside whatever else this program listens to on it (Qt does on the
    // root window).
    XWindowAttributes attributes{};
    Status exists = 0;
    const bool ok = X11Connection::withoutErrors(dpy, [&] {
        exists = XGetWindowAttributes(dpy, ::Window(window), &attributes);
        if (exists)
            XSelectInput(dpy, ::Window(window), attributes.your_event_mask | StructureNotifyMask);
    });
    // Gone before we could listen: that is told as well, from the event loop.
    if (!ok || !exists)
        QMetaObject::invokeMethod(this, &HostWindowWatch::changed, Qt::QueuedConnection);
}

HostWindowWatch::~HostWindowWatch()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool HostWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const auto kind = event->response_type & 0x7F;
    if ((kind == XCB_CONFIGURE_NOTIFY &&
         reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == m_window) ||
        (kind == XCB_DESTROY_NOTIFY &&
         reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == m_window))
        Q_EMIT changed();
    // Qt goes on with the event as ever.
    return false;
}
