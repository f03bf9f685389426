/*
 * Draws and drives the row of symbol cells. Its size comes from the cell constants: 2·2 +
 * 12·(17+1) = 220 by 2·2 + 17 + 1 = 22 pixels, fixed at construction. Painting fills the inside,
 * sinks the border, then draws each cell clipped to its own rectangle. A left press makes the cell
 * under it current; a release over that same cell emits clicked. Keys move the current cell
 * through setCol, which drops out-of-range and unchanged columns, so Left on column 0 or Right on
 * column 11 does nothing.
 */
#include "editor/TTranscriptGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>
#include <utility>

TTranscriptGrid::TTranscriptGrid(QWidget* parent) : QWidget(parent)
{
    // Reached by Tab for the keyboard, but a click leaves the focus where it is: a line edit
    // that loses the focus drops its selection, and the symbol clicked belongs in front of it.
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
}

QSize TTranscriptGrid::sizeHint() const
{
    return {2 * BorderWidth + ColCount * (CellSize + LineWidth),
            2 * BorderWidth + CellSize + LineWidth};
}

void TTranscriptGrid::setCol(int col)
{
    // Also skips the repaint when the column is already current.
    if (col < 0 || col >= ColCount || col == m_col)
        return;
    m_col = col;
    update();
}

QRect TTranscriptGrid::cellRect(int col) const
{
    // Cell 0 spans x 2..18, cell 1 starts at 20; x 19 is a grid line.
    return {BorderWidth + col * (CellSize + LineWidth), BorderWidth, CellSize, CellSize};
}

int TTranscriptGrid::colAt(QPoint point) const
{
    for (int col = 0; col < ColCount; ++col) {
        if (cellRect(col).contains(point))
            return col;
    }
    // Grid lines and the border give -1, so a press there selects nothing.
    return -1;
}

void TTranscriptGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The lines are what the cells leave of the inside.
    painter.fillRect(rect().adjusted(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth),
                     palette().color(QPalette::Mid));
    qDrawWinPanel(&painter, rect(), palette(), true);
    for (int col = 0; col < ColCount; ++col) {
        const QRect cell = cellRect(col);
        // Saved and restored around each cell so one cell's clip does not carry into the next and
        // drawCell cannot paint past its cell.
        painter.save();
        painter.setClipRect(cell);
        if (drawCell)
            drawCell(painter, col, 0, cell, col == m_col);
        else
            painter.fillRect(cell, palette().color(QPalette::Base));
        painter.restore();
    }
}

void TTranscriptGrid::mousePressEvent(QMouseEvent* event)
{
    // Any other button clears the press, so its release cannot emit clicked.
    m_pressedCol = event->button() == Qt::LeftButton ? colAt(event->position().toPoint()) : -1;
    if (m_pressedCol >= 0)
        setCol(m_pressedCol);
}

void TTranscriptGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // Reset on every release, so a release without a matching press never emits.
    const int pressed = std::exchange(m_pressedCol, -1);
    if (event->button() == Qt::LeftButton && pressed >= 0 &&
        colAt(event->position().toPoint()) == pressed)
        Q_EMIT clicked();
}

void TTranscriptGrid::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        setCol(m_col - 1);
        break;
    case Qt::Key_Right:
        setCol(m_col + 1);
        break;
    case Qt::Key_Home:
        setCol(0);
        break;
    case Qt::Key_End:
        setCol(ColCount - 1);
        break;
    case Qt::Key_Space:
        Q_EMIT clicked();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}
