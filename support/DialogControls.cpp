#include "support/DialogControls.h"

#include "support/LumoGraphics.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMargins>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <algorithm>

ColorChooser systemColorChooser()
{
    return [](QWidget* parent, const QColor& initial) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, parent);
        return chosen.isValid() ? std::optional(chosen) : std::nullopt;
    };
}

QPoint centredOn(const QRect& frame, QSize size)
{
    // Integer division truncates toward zero, also for a dialog wider than the window.
    return {frame.x() + (frame.width() - size.width()) / 2,
            frame.y() + (frame.height() - size.height()) / 2};
}

QPoint keptInside(const QRect& frame, const QRect& area)
{
    const int x = std::max(area.left(), std::min(frame.x(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.y(), area.bottom() + 1 - frame.height()));
    return {x, y};
}

namespace
{

// The width of a window's frame on each side; null while no window manager has framed it.
QMargins frameMargins(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(),
            frame.right() - inside.right(), frame.bottom() - inside.bottom()};
}

} // namespace

void placeCentredOn(QWidget& dialog, const QWidget& owner)
{
    // A dialog shown for the first time has no frame yet to measure: the owner's, drawn by the
    // same window manager, stands in for it. Placed without one, a dialog centred on a main
    // window at the top of the screen would have only its inside kept on the screen, and its
    // title bar above it.
    const QMargins ownFrame = frameMargins(dialog);
    const QMargins frame = ownFrame.isNull() ? frameMargins(owner) : ownFrame;
    const QSize size = dialog.size().grownBy(frame);
    const QPoint centred = centredOn(owner.frameGeometry(), size);
    const QScreen* screen = owner.screen();
    const QPoint placed =
        screen ? keptInside(QRect(centred, size), screen->availableGeometry()) : centred;
    // move() places the frame; as long as Qt knows of none, it places the inside there.
    dialog.move(ownFrame.isNull() ? placed + QPoint(frame.left(), frame.top()) : placed);
}

void keepFrameOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize frame = window.frameGeometry().size() - window.size();
    const QSize fitting = window.size().boundedTo(area.size() - frame);
    if (fitting != window.size())
        window.resize(fitting);
    const QRect outer = window.frameGeometry();
    const QPoint inside = keptInside(outer, area);
    if (inside != outer.topLeft())
        window.move(inside);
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

void PaintColorGlyph(QAbstractButton* button, quint32 bbggrr)
{
    const QImage glyph =
        colorGlyph(button->size(), bbggrr, button->palette().color(QPalette::ButtonText));
    button->setIconSize(glyph.size());
    button->setIcon(QIcon(QPixmap::fromImage(glyph)));
}

std::optional<DelayRange> delayWithinInterval(int proposed, int delayPosition)
{
    if (proposed <= 0)
        return std::nullopt;
    return DelayRange{std::min(delayPosition, proposed), proposed};
}

WebLabelLink::WebLabelLink(QLabel* label, QWidget* cursorHolder)
    : QObject(label), m_label(label), m_cursorHolder(cursorHolder)
{
    QPalette link = label->palette();
    link.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label->setPalette(link);
    label->installEventFilter(this);
}

void WebLabelLink::setHover(bool hover)
{
    // A label shows its parent's cursor, so the hand appears over the label.
    if (hover)
        m_cursorHolder->setCursor(Qt::PointingHandCursor);
    else
        m_cursorHolder->unsetCursor();
    QFont font = m_label->font();
    font.setUnderline(hover);
    m_label->setFont(font);
}

QString WebLabelLink::address() const
{
    return QStringLiteral("http://") + m_label->text();
}

bool WebLabelLink::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_label)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        Q_EMIT mouseEntered();
        break;
    case QEvent::Leave:
        Q_EMIT mouseLeft();
        break;
    case QEvent::MouseButtonRelease:
        if (auto* mouse = static_cast<QMouseEvent*>(event);
            mouse->button() == Qt::LeftButton &&
            m_label->rect().contains(mouse->position().toPoint()))
            Q_EMIT clicked();
        break;
    default:
        break;
    }
    return false;
}
