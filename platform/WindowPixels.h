#pragma once

#include <QImage>
#include <QRect>

// Puts pixels straight into an X window of our own, a strip at a time, for a window whose picture
// is ready in memory anyway: painting it through Qt would keep a second picture of the whole
// window (Qt's back buffer). Needs a QGuiApplication on the xcb platform and a 24-bit true-colour
// screen; where that is missing, available() says so and the caller paints through Qt.
namespace WindowPixels
{

bool available();

// Copies the part rect of picture (24-bit blue, green, red bytes, QImage::Format_BGR888) to the
// same place in window; what rect holds beyond the picture is painted black.
void put(quint64 window, const QImage& picture, const QRect& rect);

// Lets the window show its own background again, and what lies on it redraw itself.
void clear(quint64 window);

} // namespace WindowPixels
