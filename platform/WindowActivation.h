#pragma once

class QWindow;

namespace WindowActivation
{

// Puts a shown top-level window of ours on top of the others with the keyboard focus, because
// the user asked for it through another process (a second start of the program) or by copying
// a word to look up.
//
// Qt's own activation carries the time of the last input this process saw, which is older than
// whatever the user did since in other programs; the X server and window managers then take it
// for a program stealing the focus and refuse it. Here the request goes to the window manager as
// one from a task bar, which is what a user's explicit choice looks like to it, or, with no
// window manager running, straight to the X server. Elsewhere Qt's activation is all there is.
void bringToFront(QWindow& window);

} // namespace WindowActivation
