#include "saver/PropertyFormRules.h"

#include "paint/TPaintMachine.h"
#include "support/LumoGraphics.h"

#include <QPainter>
#include <algorithm>

int pictureFilterIndex(const QString& path)
{
    const QString lower = path.toLower();
    const QString extensions[] = {QStringLiteral(".bmp"), QStringLiteral(".jpg"),
                                  QStringLiteral(".jpeg")};
    for (int i = 0; i < 3; ++i)
        if (lower.contains(extensions[i]))
            return i + 1;
    return 1;
}

QString directoryPart(const QString& path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString fileNamePart(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

OpenFileRequest backgroundFileRequest(const QString& editText)
{
    return {directoryPart(editText), fileNamePart(editText), QStringLiteral("bmp"), PictureFilter,
            pictureFilterIndex(editText)};
}

OpenFileRequest dataFileRequest(const QString& editText)
{
    return {directoryPart(editText), fileNamePart(editText), QStringLiteral("mdb"), DatabaseFilter,
            1};
}

QStringList nameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        result.append(parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return result;
}

quint32 toTColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return quint32(rgb.blue()) << 16 | quint32(rgb.green()) << 8 | quint32(rgb.red());
}

QImage colorGlyph(QSize buttonSize, quint32 bbggrr, const QColor& penColor)
{
    const QSize size = (buttonSize - QSize(8, 8)).expandedTo(QSize(1, 1));
    QImage glyph(size, QImage::Format_RGB32);
    glyph.fill(toQColor(bbggrr));
    QPainter painter(&glyph);
    painter.setPen(QPen(penColor, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    return glyph;
}

std::optional<DelayRange> frequencyRule(int proposed, int delayPosition)
{
    if (proposed <= 0)
        return std::nullopt;
    return DelayRange{std::min(delayPosition, proposed), proposed};
}

bool clockDue(quint32 now, quint32 clockTick, bool showTime)
{
    return showTime && quint32(now - clockTick) > PreviewClockPeriod;
}

bool wordDue(quint32 now, quint32 wordTick, qint32 speed)
{
    // 64 bits: a stored speed of millions of seconds must not wrap into a short one.
    return qint64(quint32(now - wordTick)) > qint64(speed) * 1000;
}

std::optional<int> fadeStepDue(quint32 now, quint32 wordTick, int fadeStep, qint32 bgDelay)
{
    if (bgDelay <= 0)
        return std::nullopt;
    const qint64 stepLength = qint64(bgDelay) * 1000 / 15;
    const qint64 due = qint64(quint32(now - wordTick)) / stepLength;
    if (fadeStep < due && fadeStep < TPaintMachine::LastFadeStep)
        return int(std::min<qint64>(due, TPaintMachine::LastFadeStep));
    return std::nullopt;
}

QImage transparentSurround(const QImage& picture)
{
    QImage result = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            line[x] = (line[x] | 0xFF000000) == MonitorSurroundColor ? 0 : line[x] | 0xFF000000;
    }
    return result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void copyFrameToMonitor(QImage& monitor, const QImage& frame, const QRect& rect)
{
    const QRect source = rect.intersected(frame.rect());
    if (source.isEmpty())
        return;
    QPainter painter(&monitor);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(source.topLeft() + MonitorScreenOffset, frame, source);
}
