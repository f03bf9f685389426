/*
 * Tests TLearnForm directly: a note built from settings, a NoteText and the length in milliseconds
 * of what it treats as a second, started by ShowNote. With TestSecond the settings' duration of 10
 * and delay of 4 last 500 and 200 ms, so a whole life runs in a fraction of a real second. The
 * fixture keeps each note in a QPointer, so TearDown can close those still alive and wait until
 * every one has deleted itself; a null QPointer is how the tests see a note's end. Places are
 * checked against NoteLayout's restingPosition and slideStart for the primary screen's available
 * area, and pictures against renderNote.
 */
#include "notepop/TLearnForm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QtCore/qtestsupport_core.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

using namespace NoteLayout;

namespace
{

// A short second, so that a note's life takes a fraction of a real one.
constexpr int TestSecond = 50;
// Bounds that leave the machine plenty of time; the notes themselves need far less.
constexpr int Patience = 10000;

// Corner and axis are the settings numbers that cornerOf and axisOf map; duration and delay are
// counted in the second passed to make.
NotepopSettings settingsFor(int corner, int axis, bool animate)
{
    NotepopSettings settings;
    settings.NoteColor = 0xFFFFFF;
    settings.EnColor = 0x0000FF;
    settings.TrColor = 0x00FF00;
    settings.BgColor = 0xFF0000;
    settings.NotePosition = corner;
    settings.Axis = axis;
    settings.Animate = animate ? 1 : 0;
    settings.DurationInterval = 10;
    settings.DelayInterval = 4;
    return settings;
}

NoteText sampleText()
{
    return {QStringLiteral("house"), QStringLiteral("къща"), QStringLiteral("haʊs"), 2};
}

// The same area the note must use, so expected places match its own.
QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Notes left over by a failed test would confuse the next one.
class LearnFormTest : public ::testing::Test
{
protected:
    // The wait covers notes the test already closed too, and the ASSERT fails a test whose note
    // never deletes itself.
    void TearDown() override
    {
        for (const QPointer<TLearnForm>& note : m_notes)
            if (note)
                note->close();
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                return std::all_of(m_notes.begin(), m_notes.end(),
                                   [](const QPointer<TLearnForm>& n) { return n.isNull(); });
            },
            Patience));
    }

    // The note is recorded before it is returned, so TearDown reaches it even if the test stops
    // early. The raw pointer dangles once the note deletes itself, so tests that wait for that
    // hold their own QPointer.
    TLearnForm* make(const NotepopSettings& settings, int second = TestSecond)
    {
        auto* note = new TLearnForm(settings, sampleText(), second);
        m_notes.append(note);
        return note;
    }

    QList<QPointer<TLearnForm>> m_notes;
};

// Records where a note was when it closed.
class CloseWatcher : public QObject
{
public:
    // Returning false lets the close go ahead; only the note's position at that moment is kept.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            closedAt = static_cast<QWidget*>(watched)->pos();
        return false;
    }
    // Stays empty unless a Close event was seen.
    std::optional<QPoint> closedAt;
};

} // namespace

TEST_F(LearnFormTest, FramelessToolWindowOnTopThatTakesNoFocus)
{
    TLearnForm* note = make(settingsFor(0, 0, false));
    note->ShowNote();
    const Qt::WindowFlags flags = note->windowFlags();
    // Masking keeps only the window type, which must be exactly Tool.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(note->testAttribute(Qt::WA_ShowWithoutActivating));
    // Without this, closing the last note could end the application that hosts it.
    EXPECT_FALSE(note->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_EQ(note->size(), NoteSize);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->windowOpacity(), 1.0);
    EXPECT_EQ(note->objectName(), QStringLiteral("LearnForm"));
}

TEST_F(LearnFormTest, TransparentNoteIsTranslucent)
{
    NotepopSettings settings = settingsFor(0, 0, false);
    settings.Transparent = 1;
    TLearnForm* note = make(settings);
    note->ShowNote();
    EXPECT_LT(note->windowOpacity(), 1.0);
    EXPECT_GT(note->windowOpacity(), 0.0);
}

TEST_F(LearnFormTest, WithoutAnimationTheNoteStandsInItsCornerAtOnce)
{
    // Each corner's note is closed before the next one is made; TearDown then waits for all four
    // to be deleted.
    for (int corner = 0; corner < 4; ++corner) {
        SCOPED_TRACE(corner);
        TLearnForm* note = make(settingsFor(corner, 0, false));
        note->ShowNote();
        const QPoint expected = restingPosition(available(), NoteSize, cornerOf(corner));
        EXPECT_EQ(note->restingPosition(), expected);
        EXPECT_EQ(note->pos(), expected);
        note->close();
    }
}

TEST_F(LearnFormTest, AnimatedNoteSlidesInAlongTheAxis)
{
    for (int corner = 0; corner < 4; ++corner)
        for (int axis = 0; axis < 2; ++axis) {
            SCOPED_TRACE(testing::Message() << "corner " << corner << " axis " << axis);
            // A long second keeps the note there while it is watched; the slide still takes
            // only half of it.
            TLearnForm* note = make(settingsFor(corner, axis, true), 200);
            note->ShowNote();
            // Straight after ShowNote the note sits at the start of its slide, wholly outside the
            // area, and must reach its resting place within Patience.
            EXPECT_EQ(note->pos(),
                      slideStart(available(), NoteSize, cornerOf(corner), axisOf(axis)));
            const QPoint resting = restingPosition(available(), NoteSize, cornerOf(corner));
            EXPECT_TRUE(QTest::qWaitFor([&] { return note->pos() == resting; }, Patience));
            note->close();
        }
}

TEST_F(LearnFormTest, TranslationAppearsAfterTheDelay)
{
    // With a 100 ms second the delay of 4 is 400 ms, so the first grab comes before the
    // translation.
    TLearnForm* note = make(settingsFor(0, 0, false), 100);
    note->ShowNote();
    EXPECT_FALSE(note->translationShown());
    const QImage before = note->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The note must look exactly like renderNote without the translation.
    EXPECT_EQ(before, renderNote(note->text(), note->look(), false));
    EXPECT_TRUE(QTest::qWaitFor([&] { return note->translationShown(); }, Patience));
    const QImage after = note->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(after, renderNote(note->text(), note->look(), true));
    EXPECT_NE(before, after);
}

TEST_F(LearnFormTest, StaysForItsDurationAndThenClosesByItself)
{
    // Ten seconds of 100 ms: a whole second of real time to be seen.
    QPointer<TLearnForm> note = make(settingsFor(3, 0, false), 100);
    note->ShowNote();
    // 200 ms lies well inside the 1000 ms duration, so the note must still be up and must not have
    // begun closing.
    QTest::qWait(200);
    ASSERT_FALSE(note.isNull());
    EXPECT_TRUE(note->isVisible());
    EXPECT_FALSE(note->closing());
    EXPECT_TRUE(QTest::qWaitFor([&] { return note.isNull(); }, Patience));
}

TEST_F(LearnFormTest, AnimatedNoteSlidesOutBeforeItCloses)
{
    for (int axis = 0; axis < 2; ++axis) {
        SCOPED_TRACE(axis);
        // Corner 1 is the upper right, the one checked below.
        const NotepopSettings settings = settingsFor(1, axis, true);
        QPointer<TLearnForm> note = make(settings);
        CloseWatcher watcher;
        note->installEventFilter(&watcher);
        note->ShowNote();
        EXPECT_TRUE(QTest::qWaitFor([&] { return note.isNull(); }, Patience));
        ASSERT_TRUE(watcher.closedAt.has_value());
        // Closing at the slide's start position shows that the note slid back out of the area
        // before it closed.
        EXPECT_EQ(*watcher.closedAt,
                  slideStart(available(), NoteSize, Corner::UpperRight, axisOf(axis)));
    }
}

TEST_F(LearnFormTest, ZeroDurationClosesAtOnce)
{
    NotepopSettings settings = settingsFor(0, 0, false);
    // With a zero duration the delay is cut down to zero too, so the translation shows at once and
    // the note closes straight away.
    settings.DurationInterval = 0;
    QPointer<TLearnForm> note = make(settings, 1000);
    note->ShowNote();
    EXPECT_TRUE(note->translationShown());
    EXPECT_TRUE(QTest::qWaitFor([&] { return note.isNull(); }, Patience));
}

TEST_F(LearnFormTest, ClickClosesTheNoteAtOnce)
{
    for (const bool animate : {false, true}) {
        SCOPED_TRACE(animate);
        // A note that would stay for minutes.
        QPointer<TLearnForm> note = make(settingsFor(2, 1, animate), 1000);
        note->ShowNote();
        ASSERT_TRUE(note->isVisible());
        QTest::mouseClick(note, Qt::LeftButton, {}, QPoint(100, 60));
        // The note must be hidden as soon as the click returns, with animation too, so a click
        // never waits for a slide out.
        EXPECT_FALSE(note->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return note.isNull(); }, Patience));
    }
}
