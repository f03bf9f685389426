#pragma once

// What the platform units that speak to the X server share; not for use outside platform/.
// Include after Qt's headers: Xlib's names clash with some of Qt's.

#include <X11/Xlib.h>
#include <functional>
#include <vector>

namespace X11Connection
{

// The connection Qt's xcb platform opened; null on any other platform or before the
// application exists.
::Display* display();

// Runs request with Xlib's errors noted instead of ending the process, as its default handler
// would on a request about a window that has gone; true when the request raised none.
bool withoutErrors(::Display* dpy, const std::function<void()>& request);

// The items of a window's property of that type and 32-bit format (Xlib hands them over as
// longs), at most maxItems; empty when the window or the property is missing or of another type.
std::vector<unsigned long> property(::Display* dpy, ::Window window, const char* name, Atom type,
                                    long maxItems);

} // namespace X11Connection
