#pragma once

#include "ui_ProgressForm.h"

#include <QWidget>

class QCloseEvent;

// "Progres": the bar that follows the listing while it is built, and Stop, which ends the
// listing where it stands. A window of its own, modal to the whole editor, so that nothing else
// runs inside the build; its close box does nothing, since only Stop or the end of the work
// closes it.
class TProgressForm : public QWidget
{
    Q_OBJECT

public:
    TProgressForm();

    void setMaximum(int maximum);
    void setPosition(int position);
    int position() const { return ui.ProgressBar->value(); }
    bool stopRequested() const { return FStopRequested; }
    QPushButton& stopButton() const { return *ui.StopBitBtn; }

    void StopBitBtnClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Ui::ProgressForm ui;
    bool FStopRequested = false;
};
