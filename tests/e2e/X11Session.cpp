#include "tests/e2e/X11Session.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace X11Session
{

ProgramRun::ProgramRun(const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& environment)
{
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(program, arguments);
    m_process.waitForStarted();
}

ProgramRun::~ProgramRun()
{
    if (running())
        kill();
}

bool ProgramRun::endsWithin(int ms, int exitCode)
{
    return waitFor([this] { return !running(); }, ms) &&
           m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == exitCode;
}

void ProgramRun::kill()
{
    m_process.kill();
    m_process.waitForFinished();
}

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

namespace
{

// Runs the input program to its end, with input on its standard input; throws InputFailed unless
// it ended by itself with exit code 0.
void runInput(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(program, arguments);
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    const QString command = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        throw InputFailed(
            QStringLiteral("%1: %2").arg(command, process.errorString()).toStdString());
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw InputFailed(QStringLiteral("%1: exit code %2: %3")
                              .arg(command)
                              .arg(process.exitCode())
                              .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed())
                              .toStdString());
}

} // namespace

void xdotool(const QStringList& arguments)
{
    runInput(QStringLiteral("xdotool"), arguments);
}

void copyToClipboard(const QString& text)
{
    // xclip leaves a child behind that serves the text until another program takes the
    // clipboard; it ends itself once the child is ready.
    runInput(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard")},
             text.toUtf8());
}

bool waitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

bool holdsFor(const std::function<bool()>& condition, int ms)
{
    return !waitFor([&condition] { return !condition(); }, ms);
}

QList<quint64> visibleWindows(const QString& title)
{
    const QString out =
        run(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
             QLatin1Char('^') + title + QLatin1Char('$')});
    QList<quint64> ids;
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        ids.append(line.toULongLong());
    return ids;
}

quint64 shownWindow(const QString& title)
{
    const QList<quint64> shown = visibleWindows(title);
    if (shown.isEmpty())
        throw InputFailed(QStringLiteral("no visible window \"%1\"").arg(title).toStdString());
    return shown.first();
}

QList<quint64> children(quint64 window)
{
    const QString out =
        run(QStringLiteral("xwininfo"),
            {QStringLiteral("-children"), QStringLiteral("-id"), QString::number(window)});
    QList<quint64> ids;
    static const QRegularExpression child(QStringLiteral("^\\s+(0x[0-9a-f]+) "));
    bool inChildren = false;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("child")))
            inChildren = true;
        else if (inChildren)
            if (const auto match = child.match(line); match.hasMatch())
                ids.append(match.captured(1).toULongLong(nullptr, 16));
    }
    return ids;
}

std::optional<QRect> windowGeometry(quint64 window)
{
    const QString out =
        run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    static const QRegularExpression left(QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)"));
    static const QRegularExpression top(QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)"));
    static const QRegularExpression width(QStringLiteral("Width: (\\d+)"));
    static const QRegularExpression height(QStringLiteral("Height: (\\d+)"));
    const auto x = left.match(out);
    const auto y = top.match(out);
    const auto w = width.match(out);
    const auto h = height.match(out);
    if (!x.hasMatch() || !y.hasMatch() || !w.hasMatch() || !h.hasMatch())
        return std::nullopt;
    return QRect(x.captured(1).toInt(), y.captured(1).toInt(), w.captured(1).toInt(),
                 h.captured(1).toInt());
}

std::optional<quint64> topLevel(quint64 window)
{
    static const QRegularExpression root(QStringLiteral("Root window id: (0x[0-9a-f]+)"));
    static const QRegularExpression parent(QStringLiteral("Parent window id: (0x[0-9a-f]+)"));
    for (int depth = 0; depth < 8; ++depth) {
        const QString out =
            run(QStringLiteral("xwininfo"),
                {QStringLiteral("-tree"), QStringLiteral("-id"), QString::number(window)});
        const auto rootMatch = root.match(out);
        const auto parentMatch = parent.match(out);
        if (!rootMatch.hasMatch() || !parentMatch.hasMatch())
            return std::nullopt;
        if (parentMatch.captured(1) == rootMatch.captured(1))
            return window;
        window = parentMatch.captured(1).toULongLong(nullptr, 16);
    }
    return std::nullopt;
}

std::optional<QRect> outerGeometry(quint64 window)
{
    const std::optional<quint64> outer = topLevel(window);
    return outer ? windowGeometry(*outer) : std::nullopt;
}

WindowManager::WindowManager() : m_run(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")})
{
    // The mark on the root window names the manager's own window. A manager that was killed
    // leaves its mark, naming a window that is gone, and one refused the display (another still
    // holds it) ends: only a mark naming a live window of ours, with ours still running, means
    // that window requests go to this manager.
    m_running = waitFor(
        [this] {
            const QString mark =
                run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-notype"),
                                              QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            const QString window = mark.section(QLatin1Char('#'), 1).trimmed();
            return !window.isEmpty() && m_run.running() &&
                   run(QStringLiteral("xprop"),
                       {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_NAME")})
                       .contains(QLatin1String("Openbox"));
        },
        10000);
    // The mark is set early in the manager's start; a window asked to show before the manager
    // takes map requests in hand is never mapped. A probe shown again until it is mapped tells
    // that later windows will be.
    QWindow probe;
    probe.setTitle(QStringLiteral("window manager probe"));
    probe.resize(16, 16);
    QElapsedTimer waited;
    waited.start();
    bool mapped = false;
    while (m_running && !mapped && waited.elapsed() < 10000) {
        probe.show();
        mapped = waitFor([&probe] { return probe.isExposed(); }, 1000);
        probe.hide();
    }
    m_running = m_running && mapped;
}

bool keyboardGrabbed()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    ::Display* dpy = x11->display();
    // X answers AlreadyGrabbed before it looks at the time; a time ahead of the server's is
    // refused (GrabInvalidTime) without taking anything.
    const ::Time ahead = 0x40000000;
    const int status =
        XGrabKeyboard(dpy, DefaultRootWindow(dpy), False, GrabModeAsync, GrabModeAsync, ahead);
    if (status == GrabSuccess)
        XUngrabKeyboard(dpy, CurrentTime);
    return status == AlreadyGrabbed;
}

WindowManager::~WindowManager()
{
    m_run.terminate();
    // One still ending would hold the display from the next test's manager, and take the map
    // requests of its windows with it.
    if (!m_run.endsWithin(5000))
        m_run.kill();
}

QImage screenshot(quint64 window)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(WId(window))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

int countColor(const QImage& image, QRgb color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            count += (line[x] & 0xFFFFFF) == (color & 0xFFFFFF);
    }
    return count;
}

void setDaemonScreenshot(quint64 window, const QImage& picture)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    ::Display* dpy = x11->display();
    const int screen = DefaultScreen(dpy);
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    const ::Pixmap pixmap = XCreatePixmap(dpy, ::Window(window), uint(pixels.width()),
                                          uint(pixels.height()), uint(DefaultDepth(dpy, screen)));
    XImage* image =
        XCreateImage(dpy, DefaultVisual(dpy, screen), uint(DefaultDepth(dpy, screen)), ZPixmap, 0,
                     const_cast<char*>(reinterpret_cast<const char*>(pixels.constBits())),
                     uint(pixels.width()), uint(pixels.height()), 32, int(pixels.bytesPerLine()));
    const GC gc = XCreateGC(dpy, pixmap, 0, nullptr);
    XPutImage(dpy, pixmap, gc, image, 0, 0, 0, 0, uint(pixels.width()), uint(pixels.height()));
    XFreeGC(dpy, gc);
    // The pixels belong to the QImage.
    image->data = nullptr;
    XDestroyImage(image);
    const Atom property = XInternAtom(dpy, "_SCREENSAVER_SCREENSHOT", False);
    XChangeProperty(dpy, ::Window(window), property, XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pixmap), 1);
    XSync(dpy, False);
}

} // namespace X11Session
