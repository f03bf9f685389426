#include "editor/TDBNavigator.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace
{

// The arrows of the four buttons, drawn rather than shipped, so that they stay sharp at any
// size: a triangle towards the end the button moves to, with a bar for the two that go all the
// way. The disabled look comes from the icon itself.
QIcon navigatorGlyph(TDBNavigator::Button which)
{
    QPixmap glyph(12, 12);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const bool backwards = which == TDBNavigator::First || which == TDBNavigator::Prior;
    const bool toTheEnd = which == TDBNavigator::First || which == TDBNavigator::Last;
    const qreal tip = backwards ? 2 : 10;
    const qreal base = backwards ? 8 : 4;
    QPainterPath arrow;
    arrow.moveTo(base, 1.5);
    arrow.lineTo(tip, 6);
    arrow.lineTo(base, 10.5);
    arrow.closeSubpath();
    painter.drawPath(arrow);
    if (toTheEnd)
        painter.drawRect(QRectF(backwards ? 0.5 : 10, 1.5, 1.5, 9));
    return QIcon(glyph);
}

} // namespace

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent)
{
    static constexpr const char* names[ButtonCount] = {"First", "Prior", "Next", "Last"};
    for (int i = 0; i < ButtonCount; ++i) {
        const auto which = Button(i);
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(names[i]));
        button->setIcon(navigatorGlyph(which));
        button->setFocusPolicy(Qt::NoFocus);
        button->setEnabled(false);
        connect(button, &QToolButton::clicked, this, [this, which] { Q_EMIT clicked(which); });
        m_buttons[size_t(i)] = button;
    }
}

void TDBNavigator::setButtonsEnabled(bool towardsStart, bool towardsEnd)
{
    m_buttons[First]->setEnabled(towardsStart);
    m_buttons[Prior]->setEnabled(towardsStart);
    m_buttons[Next]->setEnabled(towardsEnd);
    m_buttons[Last]->setEnabled(towardsEnd);
}

void TDBNavigator::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The buttons share the width evenly; the pixels left over go to the first ones.
    const int w = width() / ButtonCount;
    const int extra = width() % ButtonCount;
    int x = 0;
    for (int i = 0; i < ButtonCount; ++i) {
        const int bw = w + (i < extra ? 1 : 0);
        m_buttons[size_t(i)]->setGeometry(x, 0, bw, height());
        x += bw;
    }
}
