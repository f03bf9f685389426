#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

// Helpers for driving programs on the test's X server with real input (xdotool).
namespace X11Session
{

// One run of a program in the background, killed at the end if it is still running.
class ProgramRun
{
public:
    ProgramRun(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool running() const { return m_process.state() != QProcess::NotRunning; }
    // True when the program ended by itself within ms, with this exit code.
    bool endsWithin(int ms, int exitCode = 0);
    void terminate() { m_process.terminate(); }
    // Ends it the hard way, as a crash would: nothing of it is cleaned up.
    void kill();

private:
    QProcess m_process;
};

// Input that did not arrive: xdotool or xclip failed (a window it names is gone, say), or the
// window it was meant for is not on the screen. Thrown rather than returned, so that no test goes
// on to judge what an input it never made did: the test that lets it through fails with it.
class InputFailed : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Runs a command to its end and gives its standard output.
QString run(const QString& program, const QStringList& arguments);
// Input through xdotool; throws InputFailed when xdotool fails.
void xdotool(const QStringList& arguments);
// Puts text on the clipboard from another program (xclip), which keeps serving it; throws
// InputFailed when xclip fails.
void copyToClipboard(const QString& text);

// Waits up to ms for condition, processing Qt events meanwhile.
bool waitFor(const std::function<bool()>& condition, int ms);
// For what must not happen: whether condition holds for the whole of ms, checked as waitFor
// checks. A failure shows as soon as it happens; only a passing check takes the whole time.
bool holdsFor(const std::function<bool()>& condition, int ms);

// Visible windows of that exact title.
QList<quint64> visibleWindows(const QString& title);
// The first visible window of that exact title, for input; throws InputFailed when none is.
quint64 shownWindow(const QString& title);
// The child windows of window.
QList<quint64> children(quint64 window);
// Where the window stands on the screen and its size; nullopt when it is gone.
std::optional<QRect> windowGeometry(quint64 window);

// The child of the root that holds window: the frame a window manager has put around it (title
// bar included), or the window itself when nothing manages it; nullopt when it is gone.
std::optional<quint64> topLevel(quint64 window);
// Where topLevel(window) stands and its size; nullopt when the window is gone.
std::optional<QRect> outerGeometry(quint64 window);

// A window manager (openbox) on the test's display while the object lives, for what only a
// managed window shows: frames, placement, focus.
class WindowManager
{
public:
    WindowManager();
    // Asked to end, the manager takes its marks off the display (a killed one leaves them).
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    // True once the manager has taken over the display.
    bool running() const { return m_running; }

private:
    ProgramRun m_run;
    bool m_running = false;
};

// Whether a program holds the keyboard grabbed. Asked without taking the keyboard, not even for
// a moment, so the answer disturbs no program that is just grabbing it.
bool keyboardGrabbed();

// The whole screen, or a window's content.
QImage screenshot(quint64 window = 0);
// Pixels of that exact colour.
int countColor(const QImage& image, QRgb color);

// Keeps picture in a pixmap of the test's connection and names it in the window's property
// _SCREENSAVER_SCREENSHOT, as a screen saver daemon does with the desktop it blanks. The pixmap
// lives as long as the test's connection to the X server.
void setDaemonScreenshot(quint64 window, const QImage& picture);

} // namespace X11Session
