#pragma once

#include <QImage>
#include <optional>

// The picture of the desktop that a screen saver draws over. Needs a QGuiApplication.
namespace DesktopSnapshot
{

// The desktop as the user left it, in 24-bit blue, green, red bytes (QImage::Format_BGR888):
// given the window a screen saver daemon handed over, the picture the daemon kept of it before
// blanking the screen (which by now shows black), as the daemon kept it; else what the primary
// screen shows now, at its size in screen pixels. Nothing where neither can be had (Wayland, no
// screen).
std::optional<QImage> take(quint64 daemonWindow = 0);

} // namespace DesktopSnapshot
