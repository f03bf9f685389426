#pragma once

#include <QImage>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Helpers for driving programs on the test's X server with real input (xdotool).
namespace X11Session
{

// Runs a command to its end and gives its standard output.
QString run(const QString& program, const QStringList& arguments);
void xdotool(const QStringList& arguments);

// Waits up to ms for condition, processing Qt events meanwhile.
bool waitFor(const std::function<bool()>& condition, int ms);

// Visible windows of that exact title.
QList<quint64> visibleWindows(const QString& title);
// The child windows of window.
QList<quint64> children(quint64 window);
std::optional<QSize> windowSize(quint64 window);

// The whole screen, or a window's content.
QImage screenshot(quint64 window = 0);
// Pixels of that exact colour.
int countColor(const QImage& image, QRgb color);

} // namespace X11Session
