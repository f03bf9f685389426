#pragma once

#include <QSize>

// Facts of the primary screen. Both need a QGuiApplication.
namespace PrimaryScreen
{

// Size of the primary screen in pixels; empty when there is no screen.
QSize size();

// Bits per pixel of the primary screen; 0 when there is no screen.
int colorDepth();

} // namespace PrimaryScreen
