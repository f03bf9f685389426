#pragma once

#include <QAbstractNativeEventFilter>
#include <QImage>
#include <QObject>
#include <QSize>
#include <optional>

// Facts of a window that another program owns (the host of a preview, the window a screen saver
// daemon hands over, the root window), asked of the X server directly: Qt knows nothing of a
// foreign window's size, and a window that is gone must be noticed rather than crash the program.
// Needs a QGuiApplication on the xcb platform; elsewhere every answer is "no such window".
namespace HostWindow
{

// The window's size, or nothing when the window does not exist (any more) or there is no X
// server to ask.
std::optional<QSize> size(quint64 windowId);

// The root window of the default screen, or 0 without an X server.
quint64 rootWindow();

// The desktop as it was before a screen saver daemon blanked the screen: the pixmap the daemon
// names in the property _SCREENSAVER_SCREENSHOT of the window it hands over, or of the root
// window. Nothing when neither window carries one, or when its pixels cannot be read. In 24-bit
// blue, green, red bytes (QImage::Format_BGR888).
std::optional<QImage> daemonScreenshot(quint64 windowId);

// What the screen shows now: the root window's contents, every monitor, in device pixels and in
// 24-bit blue, green, red bytes. Nothing without an X server or on a screen of another depth.
std::optional<QImage> screenContents();

} // namespace HostWindow

// Tells when X reports that a window of another program changed its size or went away, so that
// a program drawing into it follows at once instead of asking the X server over and over. Needs
// a QGuiApplication on the xcb platform; elsewhere it never tells.
class HostWindowWatch : public QObject, private QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit HostWindowWatch(quint64 window, QObject* parent = nullptr);
    ~HostWindowWatch() override;

Q_SIGNALS:
    void changed();

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    quint64 m_window;
};
