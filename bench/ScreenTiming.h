#pragma once

#include <QProcess>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Timing a program's start from outside, by what reaches the screen of the X server the
// benchmark runs on.
namespace ScreenTiming
{

// Whether a pixel of color is on the screen now.
bool screenShows(QRgb color);

// Milliseconds from starting program until a pixel of color is on the screen; -1 when nothing
// shows within timeoutMs.
double timeToColor(const QString& program, const QStringList& arguments, QRgb color,
                   QProcess& process, int timeoutMs);

// Ends the program, killing it when it does not end by itself.
void stop(QProcess& process);

// Settings and single-instance locks of the benchmark's own, for this process and the programs
// it starts, so that the user's are neither used nor touched; while the object lives.
class OwnSettings
{
public:
    OwnSettings();

private:
    QTemporaryDir m_folder;
};

} // namespace ScreenTiming
