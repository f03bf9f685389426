/*
 * Drives the preview monitor. Free helpers decide from unsigned tick differences whether the
 * clock, a new word or a fade step is due. PreviewMonitor copies rectangles of the engine's frame
 * onto its own monitor picture and emits changed in picture coordinates. timeTimerTick runs the
 * three checks in a fixed order on the engine's own tick fields.
 */
#include "paint/PreviewMonitor.h"

#include "paint/TPaintMachine.h"
#include "platform/TickClock.h"
#include "support/LumoGraphics.h"

#include <QPainter>
#include <algorithm>

bool clockDue(quint32 now, quint32 clockTick, bool showTime)
{
    // The unsigned difference survives a wrap: with clockTick 0xFFFFFF00 and now 100 it is 356,
    // not yet due.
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
    // With bgDelay 3 a step is 3000 / 15 = 200 ms; 650 ms after the word, due is 3, so a FadeStep
    // of 1 jumps straight to 3.
    const qint64 stepLength = qint64(bgDelay) * 1000 / 15;
    const qint64 due = qint64(quint32(now - wordTick)) / stepLength;
    if (fadeStep < due && fadeStep < TPaintMachine::LastFadeStep)
        return int(std::min<qint64>(due, TPaintMachine::LastFadeStep));
    return std::nullopt;
}

QImage loadMonitorPicture()
{
    // The picture lives in this static library, whose resource initialiser the linker would
    // otherwise leave out.
    Q_INIT_RESOURCE(monitor);
    return QImage(QStringLiteral(":/monitor/monitor.png"));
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
    // Source mode replaces the monitor's pixels with the frame's instead of blending over them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(source.topLeft() + MonitorScreenOffset, frame, source);
}

PreviewMonitor::PreviewMonitor(TPaintMachine& machine, const TickClock& clock,
                               const QImage& picture, int colorDepth)
    : m_machine(machine), m_clock(clock)
{
    QImage loaded = picture;
    // The palette reduction runs before the surround is made transparent.
    if (colorDepth < 16)
        ApplySystemPalette(loaded);
    m_picture = transparentSurround(loaded);
}

void PreviewMonitor::showNextWord()
{
    m_machine.ComposeFrame();
    const QImage& frame = m_machine.GetFrame();
    if (frame.isNull())
        return;
    copyFrameToMonitor(m_picture, frame, frame.rect());
    Q_EMIT changed(QRect(MonitorScreenOffset, frame.size()));
}

void PreviewMonitor::copyChangedRect(const QRect& frameRect)
{
    const QImage& frame = m_machine.GetFrame();
    if (frame.isNull() || frameRect.isEmpty())
        return;
    copyFrameToMonitor(m_picture, frame, frameRect);
    // A frame rect at (10, 20) is reported at (26, 32) of the picture.
    Q_EMIT changed(frameRect.intersected(frame.rect()).translated(MonitorScreenOffset));
}

void PreviewMonitor::timeTimerTick()
{
    const quint32 now = m_clock.ticks();
    const TRegInfo& settings = m_machine.Settings;
    if (clockDue(now, m_machine.ClockTick, settings.ShowTime)) {
        copyChangedRect(m_machine.DrawClock());
        m_machine.ClockTick = now;
    }
    if (wordDue(now, m_machine.WordTick, settings.Speed)) {
        showNextWord();
        // WordTick is reset before the fade check, so on the tick of a new word the fade sees no
        // elapsed time.
        m_machine.WordTick = now;
    }
    if (const auto step =
            fadeStepDue(now, m_machine.WordTick, m_machine.FadeStep, settings.BGDelay)) {
        m_machine.FadeStep = *step;
        copyChangedRect(m_machine.DrawTranslationStep(*step));
    }
}
