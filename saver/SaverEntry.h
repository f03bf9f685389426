#pragma once

#include <QStringList>

class TickClock;

// The screen saver program: reads the command line, keeps to one copy where it must, runs the
// chosen mode until its window closes and returns the exit code: 0, or 1 when the window it was
// asked to show the saver in does not exist (said on standard error).
int runScreenSaver(const QStringList& arguments, const QString& environmentWindow,
                   const TickClock& clock);
