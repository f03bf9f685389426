/*
 * Runs one note window from creation to deletion. The constructor turns the settings block into
 * look, timing, corner, axis and slide length once, and wires two single-shot timers and one
 * position animation. ShowNote places and shows the window and starts both timers: the delay timer
 * reveals the translation and repaints, and the duration timer starts closing. Because the
 * animation reports "finished" after both the slide in and the slide out, m_closing tells its
 * handler which one ended. Painting is left entirely to NoteLayout.
 */
#include "notepop/TLearnForm.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

// The slide length scales with msPerSecond: at 1000 it is 500 * 1000 / 1000 = 500 ms, at 10 it is
// 5 ms, and a negative msPerSecond gives 0.
TLearnForm::TLearnForm(const NotepopSettings& settings, NoteLayout::NoteText text, int msPerSecond)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      m_text(std::move(text)), m_look(NoteLayout::lookOf(settings)),
      m_timing(NoteLayout::timingOf(settings, msPerSecond)),
      m_corner(NoteLayout::cornerOf(settings.NotePosition)),
      m_axis(NoteLayout::axisOf(settings.Axis)), m_animate(settings.Animate != 0),
      m_slideDuration(int(qint64(NoteLayout::SlideDuration) * std::max(msPerSecond, 0) / 1000)),
      SlideAnimation(this, "pos")
{
    setObjectName(QStringLiteral("LearnForm"));
    // The note comes while the user works elsewhere: it must not take the keyboard away, nor
    // end the editor when it closes while the editor sits hidden in the tray.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(NoteLayout::NoteSize);
    setCursor(Qt::PointingHandCursor);
    if (settings.Transparent)
        setWindowOpacity(NoteLayout::TransparentOpacity);

    DelayTimer.setSingleShot(true);
    DurationTimer.setSingleShot(true);
    connect(&DelayTimer, &QTimer::timeout, this, &TLearnForm::DelayTimerTimer);
    connect(&DurationTimer, &QTimer::timeout, this, &TLearnForm::DurationTimerTimer);
    SlideAnimation.setDuration(m_slideDuration);
    SlideAnimation.setEasingCurve(QEasingCurve::OutCubic);
    // Only a slide that ends while m_closing is set closes the window, so the end of a slide in
    // leaves the note resting.
    connect(&SlideAnimation, &QAbstractAnimation::finished, this, [this] {
        if (m_closing)
            close();
    });
}

TLearnForm::~TLearnForm() = default;

void TLearnForm::ShowNote()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        close();
        return;
    }
    const QRect available = screen->availableGeometry();
    m_resting = NoteLayout::restingPosition(available, size(), m_corner);
    m_outside = NoteLayout::slideStart(available, size(), m_corner, m_axis);
    // With a delay of 0 the translation shows from the first paint and no delay timer is started;
    // timingOf keeps the delay at most the duration.
    m_translationShown = NoteLayout::translationShownAt(0, m_timing);
    move(m_animate ? m_outside : m_resting);
    show();
    if (m_animate) {
        SlideAnimation.setStartValue(m_outside);
        SlideAnimation.setEndValue(m_resting);
        SlideAnimation.start();
    }
    if (!m_translationShown)
        DelayTimer.start(m_timing.delay);
    DurationTimer.start(m_timing.duration);
}

void TLearnForm::StartClosing()
{
    if (m_closing)
        return;
    m_closing = true;
    DelayTimer.stop();
    DurationTimer.stop();
    // Without animation, or while hidden, there is nothing to slide, so the window closes at once.
    if (!m_animate || !isVisible()) {
        close();
        return;
    }
    // Out the way it came, from wherever the slide in has got to.
    SlideAnimation.stop();
    // The eased-in curve mirrors the eased-out slide in, and starting from pos() keeps an
    // interrupted slide in from jumping to the resting place first.
    SlideAnimation.setEasingCurve(QEasingCurve::InCubic);
    SlideAnimation.setStartValue(pos());
    SlideAnimation.setEndValue(m_outside);
    SlideAnimation.start();
}

void TLearnForm::DelayTimerTimer()
{
    m_translationShown = true;
    update();
}

void TLearnForm::DurationTimerTimer()
{
    StartClosing();
}

void TLearnForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    NoteLayout::paintNote(painter, m_text, m_look, m_translationShown);
}

void TLearnForm::mousePressEvent(QMouseEvent* event)
{
    // A click is the user's way of saying the note is in the way: gone at once, no slide.
    event->accept();
    // Setting m_closing here makes any later StartClosing return at once.
    m_closing = true;
    SlideAnimation.stop();
    DelayTimer.stop();
    DurationTimer.stop();
    close();
}
