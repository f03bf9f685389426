/*
 * Maps "double-buffered" onto the inverse of Qt::WA_PaintOnScreen and carries it down the widget
 * tree by recursion.
 */
#include "support/MakeDoubleBuffered.h"

#include <QLabel>
#include <QWidget>

bool isDoubleBuffered(const QWidget* control)
{
    return !control->testAttribute(Qt::WA_PaintOnScreen);
}

void setDoubleBuffered(QWidget* control, bool on)
{
    control->setAttribute(Qt::WA_PaintOnScreen, !on);
}

void MakeDoubleBuffered(QWidget* control)
{
    setDoubleBuffered(control, true);
    // Only direct children are taken; the recursion reaches deeper levels, so nothing below a
    // skipped label is visited.
    const auto children = control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (qobject_cast<QLabel*>(child))
            continue;
        MakeDoubleBuffered(child);
    }
}
