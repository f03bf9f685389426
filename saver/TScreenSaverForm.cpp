#include "saver/TScreenSaverForm.h"

#include "platform/HostWindow.h"
#include "platform/KeyboardClaim.h"
#include "platform/PrimaryScreen.h"
#include "platform/WindowPixels.h"
#include "support/MakeDoubleBuffered.h"

#include <QCloseEvent>
#include <QCursor>
#include <QPainter>
#include <QTimer>
#include <QWindow>

TScreenSaverForm::TScreenSaverForm(TScreenSaverDataModule& store, SaverPlacement placement,
                                   const TickClock& clock)
    : QWidget(nullptr, Qt::FramelessWindowHint), m_store(store), m_clock(clock),
      m_placement(placement), m_paintsOnScreen(WindowPixels::available())
{
    // The frame is the window's back buffer: it is copied to the window as it is, where X allows,
    // instead of through a second picture of the whole window that Qt would keep.
    setDoubleBuffered(this, !m_paintsOnScreen);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setWindowTitle(tr("Lumo Vocabulary Screen Saver"));
    StartMouse = QCursor::pos();

    QSize size;
    if (m_placement.kind != SaverPlacement::FullScreen) {
        const auto hostSize = HostWindow::size(m_placement.hostWindow);
        if (hostSize && !hostSize->isEmpty())
            size = *hostSize;
        else
            m_placement.kind = SaverPlacement::FullScreen;
    }
    if (m_placement.kind == SaverPlacement::FullScreen) {
        // The keyboard is ours from the start: a key pressed while the engine is still being
        // made, before the window is on the screen, ends the run as well instead of reaching the
        // program that had the focus.
        connect(new KeyboardClaim(this), &KeyboardClaim::keyPressed, this,
                &TScreenSaverForm::CloseSaver, Qt::QueuedConnection);
        // Above everything and out of the window manager's hands: no task-bar entry, no frame.
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                       Qt::BypassWindowManagerHint);
        setCursor(Qt::BlankCursor);
        setMouseTracking(true);
        size = PrimaryScreen::size();
        setGeometry(QRect(QPoint(0, 0), size));
    } else if (m_placement.kind == SaverPlacement::Borrowed && m_paintsOnScreen &&
               m_placement.hostWindow == HostWindow::rootWindow()) {
        m_drawsOnRoot = true;
        connect(new HostWindowWatch(m_placement.hostWindow, this), &HostWindowWatch::changed, this,
                &TScreenSaverForm::followHost, Qt::QueuedConnection);
    } else {
        embedInto(m_placement.hostWindow, size);
    }

    Machine = std::make_unique<TPaintMachine>(size.width(), size.height(), m_store,
                                              paintEnvironment(size));
    startWorker(std::nullopt);
    Ready = true;
}

PaintEnvironment TScreenSaverForm::paintEnvironment(QSize size) const
{
    PaintEnvironment environment;
    environment.variant = ProgramVariant::Saver;
    environment.fullScreen = m_placement.kind != SaverPlacement::Preview;
    environment.clock = &m_clock;
    if (m_placement.kind == SaverPlacement::Borrowed) {
        // A daemon's window may be a whole screen or its settings' small preview: the pictures
        // are made for the window, not for the primary screen.
        environment.screenSize = size;
        environment.daemonWindow = m_placement.hostWindow;
    } else {
        // The preview shows the whole screen made small.
        environment.screenSize = PrimaryScreen::size();
    }
    return environment;
}

void TScreenSaverForm::startWorker(std::optional<SaverTiming> takeOver)
{
    SaverJobs& jobs = *this;
    Worker = std::make_unique<TScreenSaverThread>(Machine->Settings, jobs, m_handOver, m_clock,
                                                  takeOver);
    // The root window is on the screen already.
    Worker->Running = isVisible() || m_drawsOnRoot;
    Worker->start();
}

TScreenSaverForm::~TScreenSaverForm()
{
    stopWorker();
    // The desktop gets its own picture back.
    if (m_drawsOnRoot)
        WindowPixels::clear(m_placement.hostWindow);
}

void TScreenSaverForm::present()
{
    if (!m_drawsOnRoot) {
        show();
        return;
    }
    showArea(Machine->GetFrame().rect());
}

// A native child of the foreign window: Qt cannot paint into a window it does not own, but it
// can paint into its own window placed inside one.
void TScreenSaverForm::embedInto(quint64 host, QSize size)
{
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    winId();
    QWindow* foreign = QWindow::fromWinId(WId(host));
    foreign->setParent(nullptr);
    windowHandle()->setParent(foreign);
    windowHandle()->setFlag(Qt::WindowTransparentForInput);
    fitHost(size);
    // Queued: the watch tells from inside the handling of X's events, and following the host may
    // make the engine anew.
    connect(new HostWindowWatch(host, this), &HostWindowWatch::changed, this,
            &TScreenSaverForm::followHost, Qt::QueuedConnection);
}

void TScreenSaverForm::followHost()
{
    const auto hostSize = HostWindow::size(m_placement.hostWindow);
    if (!hostSize) {
        stopWorker();
        Q_EMIT hostLost();
        return;
    }
    fitHost(*hostSize);
}

// The window follows the host's size, and the frame is made again for it. The native window is
// resized itself: the widget's own geometry does not reach a window that lives inside a foreign
// one.
void TScreenSaverForm::fitHost(QSize hostSize)
{
    const QRect rect(QPoint(0, 0), hostSize);
    if (!m_drawsOnRoot && windowHandle()->geometry() != rect)
        windowHandle()->setGeometry(rect);
    if (!m_drawsOnRoot && geometry() != rect)
        setGeometry(rect);
    if (Machine && !hostSize.isEmpty() && Machine->GetFrame().size() != hostSize)
        remakeMachine(hostSize);
}

// The engine's pictures and layout are made for one size. For another, a new engine is made
// that goes on with the word shown; the worker, which hands over jobs for the engine, is stopped
// for that and a new one takes over its timing.
void TScreenSaverForm::remakeMachine(QSize size)
{
    stopWorker();
    const SaverTiming timing = Worker->timing();
    const TPaintMachine::Progress progress = Machine->progress();
    // One engine at a time: the old one's pictures go before the new one's are made.
    Machine.reset();
    Machine = std::make_unique<TPaintMachine>(size.width(), size.height(), m_store,
                                              paintEnvironment(size));
    Machine->ContinueFrom(progress);
    m_handOver.reopen();
    startWorker(progress.Composed ? std::optional(timing) : std::nullopt);
    showArea(Machine->GetFrame().rect());
}

void TScreenSaverForm::showArea(const QRegion& area)
{
    if (!m_drawsOnRoot) {
        update(area);
        return;
    }
    for (const QRect& rect : area)
        WindowPixels::put(m_placement.hostWindow, Machine->GetFrame(), rect);
}

void TScreenSaverForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (isFullScreenRun()) {
        activateWindow();
        grabKeyboardWhenMapped(20);
    }
    Worker->Running = true;
}

// Keys must reach us even though no window manager gives us the focus. X grants the grab only
// once the window is on the screen, which comes a little after it is shown.
void TScreenSaverForm::grabKeyboardWhenMapped(int triesLeft)
{
    if (!isVisible() || (windowHandle() && windowHandle()->setKeyboardGrabEnabled(true)))
        return;
    if (triesLeft > 0)
        QTimer::singleShot(50, this, [this, triesLeft] { grabKeyboardWhenMapped(triesLeft - 1); });
}

QPaintEngine* TScreenSaverForm::paintEngine() const
{
    // Painting on the screen, the window has no engine of Qt's: paintEvent puts the pixels.
    return m_paintsOnScreen ? nullptr : QWidget::paintEngine();
}

void TScreenSaverForm::paintEvent(QPaintEvent* event)
{
    if (m_paintsOnScreen) {
        for (const QRect& rect : event->region())
            WindowPixels::put(winId(), Machine->GetFrame(), rect);
        return;
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QImage& frame = Machine->GetFrame();
    painter.drawImage(event->rect().topLeft(), frame, event->rect());
    // Only a host grown larger than the frame leaves something the frame does not cover.
    const QRegion uncovered = QRegion(event->rect()) - QRegion(frame.rect());
    for (const QRect& rect : uncovered)
        painter.fillRect(rect, Qt::black);
}

void TScreenSaverForm::CloseSaver()
{
    if (!isFullScreenRun())
        return;
    Worker->Running = false;
    close();
}

void TScreenSaverForm::keyPressEvent(QKeyEvent*)
{
    CloseSaver();
}

void TScreenSaverForm::mousePressEvent(QMouseEvent*)
{
    CloseSaver();
}

void TScreenSaverForm::wheelEvent(QWheelEvent*)
{
    CloseSaver();
}

void TScreenSaverForm::mouseMoveEvent(QMouseEvent* event)
{
    // The move the system reports when the window opens under a still cursor is no movement.
    if (Ready && event->globalPosition().toPoint() != StartMouse)
        CloseSaver();
}

void TScreenSaverForm::closeEvent(QCloseEvent* event)
{
    stopWorker();
    QWidget::closeEvent(event);
}

void TScreenSaverForm::stopWorker()
{
    if (!Worker)
        return;
    Worker->Running = false;
    Worker->requestInterruption();
    // A job the worker queued but the main thread has not run is dropped, and the worker,
    // released from waiting for it, ends within one pause.
    m_handOver.close();
    Worker->wait();
}

void TScreenSaverForm::ConnectDatabase()
{
    // A worker that starts over before the first word asks again; the dictionary is open.
    if (m_connected)
        return;
    Machine->ConnectDatabase();
    m_connected = true;
}

int TScreenSaverForm::ShowNextWord()
{
    Machine->ComposeFrame();
    // Most of a new frame is the background the old one showed as well: only what changed is
    // copied to the screen, which is most of the work a word costs. On the desktop, windows
    // that move over it leave the desktop's own background behind: there each word puts the
    // whole frame back.
    showArea(m_drawsOnRoot ? QRegion(Machine->GetFrame().rect()) : Machine->changedArea());
    return Machine->FadeStep;
}

void TScreenSaverForm::UpdateClock()
{
    // With the shadow's two pixels beyond the clock's rectangle.
    if (Machine->Settings.ShowTime && Machine->ClockChanged())
        showArea(Machine->DrawClock().adjusted(0, 0, 2, 2));
}

void TScreenSaverForm::ShowFadeStep(int step)
{
    // The engine keeps the step drawn, for an engine made again at another size to go on from.
    Machine->FadeStep = step;
    Machine->DrawTranslationStep(step);
    showArea(Machine->wordArea());
}
