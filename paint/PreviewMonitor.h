#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class TPaintMachine;
class TickClock;

// The saver in miniature, as the saver's properties dialog and the editor's About box show it: a
// paint engine at preview size whose frames are drawn onto the black screen of a monitor picture,
// driven by a 100 ms timer of the owning window with the saver's word, clock and fade rules.

// The preview frame and where it stands on the monitor picture's screen.
inline constexpr QSize PreviewFrameSize{168, 132};
inline constexpr QPoint MonitorScreenOffset{16, 12};
// The colour of the monitor picture that is left out when it is drawn.
inline constexpr QRgb MonitorSurroundColor = 0xFFFF00FF;

// The preview's timer ticks every 100 ms and makes three checks in this order, each on tick
// counts taken as unsigned 32-bit differences, so that the count may wrap.
inline constexpr int PreviewTimerInterval = 100;
inline constexpr quint32 PreviewClockPeriod = 500;
// The clock is redrawn more than 500 ms after the last redraw, whether its text changed or not.
bool clockDue(quint32 now, quint32 clockTick, bool showTime);
// A new word more than speed seconds after the last one.
bool wordDue(quint32 now, quint32 wordTick, qint32 speed);
// The fade step to draw now, if any: the translation comes into view over bgDelay seconds in
// steps of bgDelay * 1000 / 15 ms; a step a late tick missed is skipped, never drawn late, and
// nothing goes past the last step. A bgDelay of 0 (or below) shows the translation at once.
std::optional<int> fadeStepDue(quint32 now, quint32 wordTick, int fadeStep, qint32 bgDelay);

// The monitor picture both programs ship, as loaded (surround colour and all).
QImage loadMonitorPicture();
// The monitor picture as it is drawn: the surround colour fully transparent, every other pixel
// opaque. Made once from the picture as loaded, so a frame drawn on the screen later stays
// visible even where it happens to hold the surround colour.
QImage transparentSurround(const QImage& picture);
// Copies rect of the frame onto the monitor's screen, at the same place shifted by the screen's
// offset. A rect reaching beyond the frame is cut to it.
void copyFrameToMonitor(QImage& monitor, const QImage& frame, const QRect& rect);

// One engine's frames on one monitor picture. The owner keeps the timer and calls showNextWord
// and timeTimerTick; changed says which part of the picture to paint again.
class PreviewMonitor : public QObject
{
    Q_OBJECT
public:
    // picture is the monitor as loaded; below 16 bits of colour it is reduced to the system
    // palette first. The engine and the clock outlive the monitor.
    PreviewMonitor(TPaintMachine& machine, const TickClock& clock, const QImage& picture,
                   int colorDepth);

    // The monitor with the last frame on its screen, the surround transparent.
    const QImage& picture() const { return m_picture; }

    // Composes a new word and puts the whole frame on the screen; with no frame, nothing.
    void showNextWord();
    // One tick of the timer: the clock, a new word, a fade step, each when due.
    void timeTimerTick();

Q_SIGNALS:
    // A rectangle of the picture holds new pixels.
    void changed(const QRect& pictureRect);

private:
    void copyChangedRect(const QRect& frameRect);

    TPaintMachine& m_machine;
    const TickClock& m_clock;
    QImage m_picture;
};
