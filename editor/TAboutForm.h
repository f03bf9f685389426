#pragma once

#include "editor/AdminFormDialogs.h"
#include "ui_AboutForm.h"

#include <QDialog>
#include <QTimer>
#include <memory>

class PreviewMonitor;
class QPaintEvent;
class QShowEvent;
class TPaintMachine;
class TScreenSaverDataModule;
class TickClock;
class WebLabelLink;

// The editor's About box: the version, the maker's lines and a link to the home page, and the
// screen saver in miniature on a picture of a monitor, showing random words from the open
// dictionary with the user's saver settings at the saver's pace.
//
// The miniature's engine draws from the dictionary the editor already has open; it opens no
// connection of its own. Each opening starts with a new word; the 100 ms timer runs from the
// first show. An empty or broken dictionary shows the engine's message frame, and with no frame
// at all the monitor stays as it is while the dialog works on.
class TAboutForm : public QDialog
{
    Q_OBJECT
public:
    // colorDepth 0: the screen's. The store, the clock and mainWindow outlive the dialog.
    TAboutForm(TScreenSaverDataModule& store, const TickClock& clock, AdminFormDialogs dialogs,
               QWidget* mainWindow, int colorDepth = 0);
    ~TAboutForm() override;

    TPaintMachine& machine() const { return *PaintMachine; }
    const QTimer& timeTimer() const { return TimeTimer; }
    // The monitor as the form paints it: the last frame on its screen.
    const QImage& monitorPicture() const;

    void TimeTimerTimer();
    void WebLabelClick();
    void WebLabelMouseEnter();
    void WebLabelMouseLeave();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FormCreate();
    void FormShow();

    Ui::AboutForm ui;
    AdminFormDialogs m_dialogs;
    std::unique_ptr<TPaintMachine> PaintMachine;
    std::unique_ptr<PreviewMonitor> Monitor;
    WebLabelLink* m_webLink = nullptr;
    QTimer TimeTimer;
    bool m_shown = false;
};
