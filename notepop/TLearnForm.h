#pragma once

#include "notepop/NoteLayout.h"

#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>

// One note on the screen: a frameless window that stays on top without taking the focus, in a
// corner of the primary screen's available area. It shows the word and its transcription at once
// and the translation after the delay, and closes by itself after the duration or at once when
// clicked. With Animate it slides in from the nearest screen edge along the chosen axis and
// slides out the same way. It deletes itself when it has closed.
//
// msPerSecond is the length of the settings' second; the library always uses 1000, a test may
// shorten it.
class TLearnForm : public QWidget
{
    Q_OBJECT
public:
    TLearnForm(const NotepopSettings& settings, NoteLayout::NoteText text, int msPerSecond = 1000);
    ~TLearnForm() override;

    // Places the note (at its slide's start when animated) and shows it; the clocks of the delay
    // and the duration start now. Without a primary screen the note closes instead.
    void ShowNote();
    // Slides the note out when animated, then closes it. Nothing happens once closing has begun.
    void StartClosing();

    bool translationShown() const { return m_translationShown; }
    bool closing() const { return m_closing; }
    // Where the note rests once it has slid in.
    QPoint restingPosition() const { return m_resting; }
    const NoteLayout::NoteText& text() const { return m_text; }
    const NoteLayout::NoteLook& look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void DelayTimerTimer();
    void DurationTimerTimer();

    const NoteLayout::NoteText m_text;
    const NoteLayout::NoteLook m_look;
    const NoteLayout::NoteTiming m_timing;
    const NoteLayout::Corner m_corner;
    const NoteLayout::Axis m_axis;
    const bool m_animate;
    const int m_slideDuration;
    QPoint m_resting;
    QPoint m_outside;
    QTimer DelayTimer;
    QTimer DurationTimer;
    QPropertyAnimation SlideAnimation;
    bool m_translationShown = false;
    bool m_closing = false;
};
