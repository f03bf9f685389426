#pragma once

#include <QProcess>
#include <QRgb>
#include <QString>
#include <QStringList>

// Timing a program's start from outside, by what reaches the screen of the X server the
// benchmark runs on.
namespace ScreenTiming
{

// Milliseconds from starting program until a pixel of color is on the screen; -1 when nothing
// shows within timeoutMs.
double timeToColor(const QString& program, const QStringList& arguments, QRgb color,
                   QProcess& process, int timeoutMs);

// Ends the program, killing it when it does not end by itself.
void stop(QProcess& process);

} // namespace ScreenTiming
