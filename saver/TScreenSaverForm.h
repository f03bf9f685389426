#pragma once

#include "paint/TPaintMachine.h"
#include "saver/TScreenSaverThread.h"

#include <QPoint>
#include <QWidget>
#include <memory>

class TScreenSaverDataModule;

// Where the saver window shows itself.
struct SaverPlacement {
    enum Kind {
        // Our own window over the whole primary screen, closed by any input.
        FullScreen,
        // Inside a window of another program, at the small preview layout; input does nothing.
        Preview,
        // Inside a window of another program (a screen saver daemon's, or the root window), at
        // the full-screen layout; input is the daemon's business.
        Borrowed,
    };
    Kind kind = FullScreen;
    // The host window of Preview and Borrowed.
    quint64 hostWindow = 0;
};

// The window of the full-screen and preview runs: it shows the frames its paint engine composes
// and has a worker thread decide when the clock, the next word and the next fade step are due.
class TScreenSaverForm : public QWidget, private SaverJobs
{
    Q_OBJECT
public:
    // A host window that cannot be used turns the run into a full-screen run.
    TScreenSaverForm(TScreenSaverDataModule& store, SaverPlacement placement,
                     const TickClock& clock);
    ~TScreenSaverForm() override;

    bool isFullScreenRun() const { return m_placement.kind == SaverPlacement::FullScreen; }
    // Shows the window, or, handed the root window, starts drawing into the root window itself.
    void present();
    TPaintMachine& machine() { return *Machine; }

    // Full screen: stops the worker and closes the window. Elsewhere nothing.
    void CloseSaver();

Q_SIGNALS:
    // The host window has gone: the run is over.
    void hostLost();

protected:
    void showEvent(QShowEvent* event) override;
    QPaintEngine* paintEngine() const override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ConnectDatabase() override;
    int ShowNextWord() override;
    void UpdateClock() override;
    void ShowFadeStep(int step) override;

    PaintEnvironment paintEnvironment(QSize size) const;
    void startWorker(std::optional<SaverTiming> takeOver);
    void embedInto(quint64 host, QSize size);
    void followHost();
    void fitHost(QSize hostSize);
    void remakeMachine(QSize size);
    void grabKeyboardWhenMapped(int triesLeft);
    // Brings that part of the frame to the screen.
    void showArea(const QRegion& area);
    void stopWorker();

    TScreenSaverDataModule& m_store;
    const TickClock& m_clock;
    SaverPlacement m_placement;
    const bool m_paintsOnScreen;
    // Handed the root window, the saver has no window of its own: a child of the root would be a
    // top-level window, framed and stacked by a window manager, over every other and deaf to
    // input. It draws into the root window itself, as anything drawn on the desktop does.
    bool m_drawsOnRoot = false;
    bool m_connected = false;
    bool Ready = false;
    QPoint StartMouse;
    std::unique_ptr<TPaintMachine> Machine;
    MainThreadHandOver m_handOver;
    std::unique_ptr<TScreenSaverThread> Worker;
};
