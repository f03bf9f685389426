#pragma once

#include <QWidget>
#include <functional>

class QPainter;

// The row of phonetic symbols beside the transcription: one row of cells, 17 pixels square,
// with grid lines between them inside a sunken border. A click on a cell makes it the current
// cell and then reports the click; the arrow keys, Home and End move the current cell and Space
// reports a click on it. Each cell is drawn by drawCell, which the owner sets.
class TTranscriptGrid : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ColCount = 12;
    static constexpr int CellSize = 17;
    static constexpr int LineWidth = 1;
    static constexpr int BorderWidth = 2;

    explicit TTranscriptGrid(QWidget* parent = nullptr);

    int col() const { return m_col; }
    void setCol(int col);
    // The cell's rectangle in the grid's coordinates; the column under a point, or -1.
    QRect cellRect(int col) const;
    int colAt(QPoint point) const;

    QSize sizeHint() const override;

    // Given the painter, the column, the row, the cell's rectangle and whether it is the
    // current cell.
    std::function<void(QPainter&, int, int, const QRect&, bool)> drawCell;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_col = 0;
    int m_pressedCol = -1;
};
