#pragma once

#include <QMargins>
#include <optional>

// The frame a window manager puts around our own top-level windows.
// Needs a QGuiApplication on the xcb platform; elsewhere there is never an answer.
namespace WindowFrame
{

// The widths of the frame (title bar included) that the window manager will put around window,
// asked before the window is shown (_NET_REQUEST_FRAME_EXTENTS), so that it can be placed by
// its outer edges from the start. Nothing when no window manager runs or it does not answer
// within timeoutMs.
std::optional<QMargins> expectedExtents(quint64 window, int timeoutMs = 500);

} // namespace WindowFrame
