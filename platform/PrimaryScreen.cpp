/*
 * Reads the primary screen's size and depth from Qt, giving an empty size or 0 when there is no
 * screen.
 */
#include "platform/PrimaryScreen.h"

#include <QGuiApplication>
#include <QScreen>

namespace PrimaryScreen
{

QSize size()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

int colorDepth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 0;
}

} // namespace PrimaryScreen
