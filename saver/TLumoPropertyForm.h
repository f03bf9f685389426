#pragma once

#include "paint/PreviewMonitor.h"
#include "paint/TPaintMachine.h"
#include "saver/PropertyFormRules.h"
#include "support/DialogControls.h"
#include "ui_PropertyForm.h"

#include <QDialog>
#include <QImage>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QCloseEvent;
class QPaintEvent;
class QUrl;
class TScreenSaverDataModule;
class TickClock;

// The windows the dialog opens on the user's behalf. The dialog asks through these, so that a
// test can answer in place of the user without a modal window waiting for input.
struct PropertyFormDialogs {
    ColorChooser chooseColor;
    // The full path of an existing file picked, or nothing when the user cancelled.
    std::function<std::optional<QString>(QWidget* parent, const OpenFileRequest& request)>
        chooseFile;
    std::function<void(QWidget* parent, const QString& message)> showError;
    std::function<void(const QUrl& url)> openUrl;
};

// QColorDialog, QFileDialog, QMessageBox and QDesktopServices.
PropertyFormDialogs systemDialogs();

// The screen saver's settings dialog: every saver setting on the "Options" page, and on the
// "About" page a live preview of the saver inside a picture of a monitor.
//
// The dialog owns a paint engine at the size of the monitor's screen; the engine owns the
// settings object the dialog edits. Colours, the shadow and the background kind go into that
// object as soon as they are chosen, everything else when OK is pressed; only OK stores them.
// Cancel, Close and Escape leave the stored settings as they were.
//
// Whoever starts it (a screen saver daemon's settings or a command line) hands it no window of
// theirs to stand over, so it is a top-level dialog modal to nothing: it disables no window. It
// closes only through OK, Cancel or Close: it shows no close box, and any other close, the window
// manager's included, is refused.
//
// Run it as the program's only window: show() and the event loop; closing it ends the loop.
class TLumoPropertyForm : public QDialog
{
    Q_OBJECT
public:
    // environment is the engine's (variant Saver, fullScreen false); clock times the preview
    // and stamps the engine's ticks, so that both read the same clock.
    TLumoPropertyForm(TScreenSaverDataModule& store, const PaintEnvironment& environment,
                      const TickClock& clock, PropertyFormDialogs dialogs = systemDialogs(),
                      QWidget* parent = nullptr);
    ~TLumoPropertyForm() override;

    TPaintMachine& machine() { return *PaintMachine; }
    const QTimer& timeTimer() const { return TimeTimer; }
    // The monitor as it is drawn: the last frame on its screen, the surround transparent.
    const QImage& monitorPicture() const { return Monitor->picture(); }

    // Escape ends here as well as the Cancel and Close buttons.
    void reject() override;
    void done(int result) override;
    // Shown the first time centred on the screen, frame included.
    void setVisible(bool visible) override;

    void OptionPageControlChange(int index);
    void LanguageColorButtonClick(QObject* sender);
    void FrequencyUpDownChangingEx(int proposed);
    void ShadowRadioButtonClick(QObject* sender);
    void BlackRadioButtonClick(QObject* sender);
    void BackgroundButtonClick();
    void FileButtonClick();
    void OKBitBtnClick();
    void CancelBitBtnClick();
    void TimeTimerTimer();
    void WebLabelClick();
    void WebLabelMouseEnter();
    void WebLabelMouseLeave();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void centreOnScreen();
    void connectHandlers();
    void LoadSettings();
    void EnablePictureControls();
    void PlaceMonitor();
    void MonitorPaintBoxPaint(QPaintEvent* event);
    void FormClose();

    Ui::LumoPropertyForm ui;
    PropertyFormDialogs m_dialogs;
    const TickClock& m_clock;
    std::unique_ptr<TPaintMachine> PaintMachine;
    std::unique_ptr<PreviewMonitor> Monitor;
    WebLabelLink* m_webLink = nullptr;
    QTimer TimeTimer;
    bool m_closed = false;
};
