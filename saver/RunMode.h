#pragma once

#include <QStringList>
#include <optional>

// What the saver's command line asks for.
enum class RunMode { FullScreen, Preview, Configuration, Nothing };

// Reads the screen saver command line (arguments without the program name): a switch "/" or "-"
// and a mode letter in either case (S full screen, P preview, C settings; characters after the
// letter are ignored), a lone character or nothing for full screen. canRun tells whether this
// copy holds the one-copy lock: without it only the preview runs.
RunMode chooseRunMode(const QStringList& arguments, bool canRun);

// The host window of "/p ID", the id in decimal; 0 when it is missing or not a number.
quint64 previewHost(const QStringList& arguments);

// A window handed over by a screen saver daemon: "-window-id ID" (also "--window-id", the id in
// hex as 0x... or in decimal), or the XSCREENSAVER_WINDOW variable given as environmentWindow,
// or "-root"/"--root" for the root window when the daemon names no window of its own.
struct BorrowedWindow {
    bool root = false;
    quint64 id = 0;
};
std::optional<BorrowedWindow> borrowedWindow(const QStringList& arguments,
                                             const QString& environmentWindow);
