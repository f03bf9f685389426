#pragma once

class QWidget;

// Qt paints every widget through a back buffer unless the widget asks to paint straight onto the
// screen (Qt::WA_PaintOnScreen, honoured on X11). "Double-buffered" here means exactly that
// attribute being off, and these helpers are the one place that reads or sets it.
bool isDoubleBuffered(const QWidget* control);
void setDoubleBuffered(QWidget* control, bool on);

// Double-buffers the control and, depth first, every windowed control below it. Labels, which
// only show a text or a picture on their parent, are not windowed controls and are skipped
// together with whatever they hold.
void MakeDoubleBuffered(QWidget* control);
