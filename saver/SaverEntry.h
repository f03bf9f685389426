#pragma once

#include <QStringList>

class TickClock;

// The screen saver program: reads the command line, keeps to one copy where it must, runs the
// chosen mode until its window closes and returns the exit code (always 0).
int runScreenSaver(const QStringList& arguments, const QString& environmentWindow,
                   const TickClock& clock);
