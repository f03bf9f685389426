#include "tests/e2e/X11Session.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>

namespace X11Session
{

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

void xdotool(const QStringList& arguments)
{
    run(QStringLiteral("xdotool"), arguments);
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

std::optional<QSize> windowSize(quint64 window)
{
    const QString out =
        run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    static const QRegularExpression width(QStringLiteral("Width: (\\d+)"));
    static const QRegularExpression height(QStringLiteral("Height: (\\d+)"));
    const auto w = width.match(out);
    const auto h = height.match(out);
    if (!w.hasMatch() || !h.hasMatch())
        return std::nullopt;
    return QSize(w.captured(1).toInt(), h.captured(1).toInt());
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

} // namespace X11Session
