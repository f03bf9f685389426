#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QWidget;

// What the settings dialogs and About boxes of both programs share: colour buttons, the rule
// that keeps a delay within its interval, and a label that acts as a web link.

// Asks the user for a colour, starting from initial: the colour picked, or nothing when the user
// cancelled. Dialogs ask through one of these, so that a test can answer in place of the user.
using ColorChooser = std::function<std::optional<QColor>(QWidget* parent, const QColor& initial)>;
// QColorDialog.
ColorChooser systemColorChooser();

// Where a dialog of size stands centred on a main window at frame: its left edge at the main
// window's left plus half the difference of the widths, truncated toward zero, and likewise for
// the top.
QPoint centredOn(const QRect& frame, QSize size);
// Where a window whose frame is frame stands when it is moved as little as possible so that all
// of it lies inside area; one larger than the area keeps its top left corner inside.
QPoint keptInside(const QRect& frame, const QRect& area);
// Moves the dialog, frame and all, to the centre of owner, then into the available area of the
// owner's screen: centred on a main window at the top of the screen, its title bar would be above
// the screen, out of reach. A dialog not framed yet is taken to get a frame like the owner's.
void placeCentredOn(QWidget& dialog, const QWidget& owner);

// Brings a top-level window, frame and all, into the available area of its screen, smaller if it
// does not fit. Stored bounds are the frame's position and the inside's size, so a window fitted
// by them alone may still have its title bar or bottom edge off the screen.
void keepFrameOnScreen(QWidget& window);

// Settings hold colours as $00BBGGRR; the top byte is not a colour and is dropped.
quint32 toTColor(const QColor& color);

// The glyph of a colour button: 8 pixels smaller than the button on both sides, filled with the
// colour and framed in the pen colour.
QImage colorGlyph(QSize buttonSize, quint32 bbggrr, const QColor& penColor);
// Puts the glyph of the colour on the button, framed in the button-text colour.
void PaintColorGlyph(QAbstractButton* button, quint32 bbggrr);

// An interval up-down was moved to proposed, and a delay up-down must stay within it. Nothing
// changes when proposed is not above 0; otherwise the delay's position comes down to proposed if
// it stood higher, and its maximum becomes proposed.
struct DelayRange {
    int position = 0;
    int maximum = 0;
    bool operator==(const DelayRange&) const = default;
};
std::optional<DelayRange> delayWithinInterval(int proposed, int delayPosition);

// Makes a label a link to "http://" + its text: the pointer entering it, leaving it and a left
// click released on it are signalled, so that the owning form runs its handlers; setHover gives
// the hand pointer (shown on cursorHolder, under which the label lies) and the underline, and
// takes them away again.
class WebLabelLink : public QObject
{
    Q_OBJECT
public:
    WebLabelLink(QLabel* label, QWidget* cursorHolder);

    void setHover(bool hover);
    // "http://" followed by the label's text.
    QString address() const;

Q_SIGNALS:
    void mouseEntered();
    void mouseLeft();
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_label;
    QWidget* m_cursorHolder;
};
