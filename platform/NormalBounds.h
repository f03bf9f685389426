#pragma once

#include <QObject>
#include <QRect>
#include <QTimer>

class QWidget;

// The geometry a top-level window has while it stands neither maximised nor full screen, kept
// while it is maximised. Qt's own normalGeometry() cannot be trusted for that on X11: a window
// manager that maximises a window sends the new size before the new state, and Qt takes the
// whole screen for the normal geometry. Here a geometry counts only once the window has kept it
// for a moment without being maximised.
class NormalBounds : public QObject
{
    Q_OBJECT
public:
    explicit NormalBounds(QWidget& window);

    // The inside's geometry, as QWidget::geometry() gives it: the window's own while it stands
    // normal, else the one it last kept while neither maximised nor full screen. That holds also
    // after the window left a maximised state on its way out, when the window manager no longer
    // gives the size back.
    QRect geometry() const;
    // Where the window's frame stood then, as QWidget::pos() gives it.
    QPoint framePosition() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool normal() const;
    // The window's own geometry is its normal one: it stands normal, and has not been maximised
    // since the last normal geometry was kept.
    bool current() const;
    void record();

    QWidget& m_window;
    QRect m_normal;
    QPoint m_normalFrame;
    bool m_maximisedSinceRecord = false;
    QTimer m_settle;
};
