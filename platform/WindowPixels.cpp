/*
 * Writes a 24-bit blue-green-red picture into an X window through Xlib, converting it a strip of
 * rows at a time into one reused buffer of 32-bit words that a single XImage points at.
 * available() checks that the default screen is 24 bits deep with red, green and blue in the masks
 * put() fills them into, and put() relies on that layout. clear() hands the window back to the
 * server so its background shows and exposures repaint it.
 */
#include "platform/WindowPixels.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <vector>

#include "platform/X11Connection.h"

namespace WindowPixels
{

namespace
{

// Rows converted and sent at a time: a strip of a wide screen is a few hundred kilobytes.
constexpr int StripRows = 32;

using X11Connection::display;

} // namespace

bool available()
{
    ::Display* dpy = display();
    if (!dpy)
        return false;
    const int screen = DefaultScreen(dpy);
    const Visual* visual = DefaultVisual(dpy, screen);
    return DefaultDepth(dpy, screen) == 24 && visual->red_mask == 0xFF0000 &&
           visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
}

void put(quint64 window, const QImage& picture, const QRect& rect)
{
    ::Display* dpy = display();
    if (!dpy || rect.isEmpty() || picture.format() != QImage::Format_BGR888)
        return;
    const int screen = DefaultScreen(dpy);
    const int width = rect.width();
    // 32 bits a pixel, as a 24-bit screen takes its images; filled in our own byte order.
    std::vector<quint32> strip(size_t(width) * StripRows);
    XImage* image =
        XCreateImage(dpy, DefaultVisual(dpy, screen), 24, ZPixmap, 0,
                     reinterpret_cast<char*>(strip.data()), uint(width), StripRows, 32, width * 4);
    if (!image)
        return;
    // The words are written as native integers, so the image declares the host's byte order; Xlib
    // then converts if the server's differs.
    image->byte_order = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? LSBFirst : MSBFirst;
    const GC gc = XCreateGC(dpy, ::Window(window), 0, nullptr);
    // Only the part of rect inside the picture is read; every strip row is zeroed first, so what
    // lies outside comes out black. E.g. rect (0,0,100,50) on an 80x40 picture reads columns 0 to
    // 79 of rows 0 to 39.
    const QRect inside = rect & picture.rect();
    for (int top = rect.top(); top <= rect.bottom(); top += StripRows) {
        // The last strip may be short: a rect 70 rows high goes out as strips of 32, 32 and 6
        // rows, and only those rows are sent.
        const int rows = qMin(StripRows, rect.bottom() + 1 - top);
        for (int row = 0; row < rows; ++row) {
            quint32* to = strip.data() + size_t(row) * width;
            const int y = top + row;
            std::fill(to, to + width, 0u);
            if (y < inside.top() || y > inside.bottom())
                continue;
            const uchar* from = picture.constScanLine(y) + inside.left() * 3;
            for (int x = inside.left(); x <= inside.right(); ++x, from += 3)
                to[x - rect.left()] =
                    quint32(from[0]) | quint32(from[1]) << 8 | quint32(from[2]) << 16;
        }
        XPutImage(dpy, ::Window(window), gc, image, 0, 0, rect.left(), top, uint(width),
                  uint(rows));
    }
    XFreeGC(dpy, gc);
    // The pixels belong to the vector.
    image->data = nullptr;
    XDestroyImage(image);
    XFlush(dpy);
}

void clear(quint64 window)
{
    ::Display* dpy = display();
    if (!dpy)
        return;
    // Zero width and height mean the whole window; True has the server send Expose events so the
    // window's contents redraw themselves.
    XClearArea(dpy, ::Window(window), 0, 0, 0, 0, True);
    XFlush(dpy);
}

} // namespace WindowPixels
