#include "platform/DesktopSnapshot.h"

#include "platform/HostWindow.h"
#include "platform/PrimaryScreen.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace DesktopSnapshot
{

namespace
{

// What the screen shows now, as whoever can read it hands it over.
std::optional<QImage> screenNow()
{
    // Read from X directly, strip by strip, into the picture kept; Qt's grab holds the whole
    // screen twice more on the way.
    if (std::optional<QImage> contents = HostWindow::screenContents())
        return contents;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    const QPixmap shot = screen->grabWindow(0);
    if (shot.isNull())
        return std::nullopt;
    return shot.toImage().convertToFormat(QImage::Format_BGR888);
}

} // namespace

std::optional<QImage> take(quint64 daemonWindow)
{
    if (daemonWindow != 0) {
        if (std::optional<QImage> kept = HostWindow::daemonScreenshot(daemonWindow))
            return kept;
    }
    std::optional<QImage> snapshot = screenNow();
    if (!snapshot)
        return std::nullopt;
    // Several monitors, or a scaled screen whose grab holds device pixels: the picture is made
    // for the primary screen, in screen pixels.
    const QSize size = PrimaryScreen::size();
    if (snapshot->size() != size)
        snapshot = snapshot->scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return snapshot;
}

} // namespace DesktopSnapshot
