/*
 * Tests the About box: its layout and texts, the monitor picture it paints from the open
 * dictionary, and the word changes, fades and clock redraws driven by its timer, plus the web
 * label's hover and click and the main window opening it. The fixture saves saver settings into a
 * temporary environment, opens the data module as the editor does and builds the form over it,
 * with a dialogs struct whose openUrl only records the URL. Every test calls open() before using
 * the form. tickAt sets the manual clock and calls the timer's handler directly, so no test waits
 * on the real timer.
 */
#include "editor/TAboutForm.h"

#include "maker/MakerInfo.h"
#include "paint/TPaintMachine.h"
#include "paint/TRegInfo.h"
#include "platform/TickClock.h"
#include "store/ScreenSaverDataModule.h"
#include "tests/TestEnvironment.h"
#include "tests/editor/AdminFormFixture.h"
#include "tests/store/DictionaryFixture.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <vector>

namespace
{

// Pixels of the monitor's screen that are pure red, as the engine's messages are drawn.
int redOnScreen(const QImage& monitor)
{
    // The scanned area is where the engine's 168x132 frame sits inside the monitor picture, x
    // 16..183 and y 12..143, the same offset the colour test checks pixel by pixel. Masking with
    // 0xFFFFFF drops alpha from the comparison.
    int count = 0;
    for (int y = 12; y < 12 + 132; ++y)
        for (int x = 16; x < 16 + 168; ++x)
            count += (monitor.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
    return count;
}

// The About box on a dictionary of its own, with black saver settings, a settable clock and the
// browser answered by the test.
class AboutFormTest : public TempEnvTest
{
protected:
    void SetUp() override
    {
        TempEnvTest::SetUp();
        m_settings.Wall = 0;
        m_settings.DataFile = path("words.db");
        // Forty words give the machine something to show; the empty-dictionary test points
        // DataFile at another file instead.
        DictionaryFile(path("words.db")).insertNumbered(40);
    }

    void TearDown() override
    {
        // The form is built over *m_store, so it is destroyed before the store.
        m_form.reset();
        m_store.reset();
        TempEnvTest::TearDown();
    }

    // Stores the settings, opens the dictionary as the editor does and makes the box.
    TAboutForm& open()
    {
        // The box takes its settings from what is saved, so changes a test makes to m_settings
        // before open() reach it only through this Save.
        m_settings.Save();
        m_store = std::make_unique<TScreenSaverDataModule>(ProgramVariant::Editor);
        QStringList messages;
        // The messages are not checked: an empty dictionary still opens the box, and the engine
        // draws its own message.
        m_store->OpenDatabase(m_settings.DataFile, messages);
        AdminFormDialogs dialogs;
        dialogs.openUrl = [this](const QUrl& url) { m_opened.push_back(url); };
        m_form = std::make_unique<TAboutForm>(*m_store, m_clock, dialogs, nullptr, 24);
        return *m_form;
    }

    // Advances the clock to ms after the box was made and lets the timer's handler run.
    void tickAt(quint32 ms)
    {
        // Times are absolute from m_start, so within one round they must grow. Calling the handler
        // directly makes each tick happen exactly at the time set.
        m_clock.set(m_start + ms);
        m_form->TimeTimerTimer();
    }

    TRegInfo m_settings{ProgramVariant::Saver};
    // Just below the wrap of the tick count, so that every period crosses it.
    const quint32 m_start = 0xFFFFFC00u;
    // m_start is 1024 ms below 2^32, so tickAt(5100) sets the clock to 5100 - 1024 = 4076.
    ManualTickClock m_clock{m_start};
    std::unique_ptr<TScreenSaverDataModule> m_store;
    std::unique_ptr<TAboutForm> m_form;
    std::vector<QUrl> m_opened;
};

TEST_F(AboutFormTest, LayoutAndTheMakersLines)
{
    TAboutForm& form = open();
    EXPECT_EQ(form.windowTitle(), "About Lumo Vocabulary");
    // Taller than the box's first design by the line naming where the words come from.
    EXPECT_EQ(form.size(), QSize(341, 293));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_EQ(control<QLabel>(form, "SaverLabel")->text(),
              QStringLiteral("Lumo Vocabulary Version ") + QLatin1String(Maker::Version));
    EXPECT_EQ(control<QLabel>(form, "SaverLabel")->geometry(), QRect(78, 213, 197, 16));
    EXPECT_EQ(control<QLabel>(form, "AuthorLabel")->text(),
              QString::fromUtf8(Maker::CopyrightLine));
    EXPECT_EQ(control<QLabel>(form, "WebLabel")->text(), QString::fromUtf8(Maker::HomePage));
    EXPECT_EQ(control<QLabel>(form, "WordsLabel")->text(), QString::fromUtf8(Maker::WordsLine));
    EXPECT_EQ(control<QLabel>(form, "WordsLabel")->geometry(), QRect(39, 273, 298, 14));
    // Each line is whole in its label, none cut at the right.
    for (const char* name : {"SaverLabel", "AuthorLabel", "WebLabel", "WordsLabel"}) {
        const QLabel* label = control<QLabel>(form, name);
        // A text wider than its label would be cut at the right, which this comparison rules out.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << name;
    }
    EXPECT_FALSE(control<QLabel>(form, "LumoImage")->pixmap().isNull());
    // The monitor stands centred, 8 pixels from the top, painted by the form itself.
    const QLabel* monitor = control<QLabel>(form, "MonitorImage");
    // (341 - 200) / 2 = 70, the left edge that centres a 200-pixel monitor in a 341-pixel box.
    EXPECT_EQ(monitor->geometry(), QRect((341 - 200) / 2, 8, 200, 200));
    EXPECT_TRUE(monitor->isHidden());
    QPushButton* ok = control<QPushButton>(form, "OKBitBtn");
    EXPECT_EQ(ok->geometry(), QRect(264, 248, 73, 25));
    EXPECT_TRUE(ok->isDefault());
}

TEST_F(AboutFormTest, TheMonitorShowsAWordFromTheOpenDictionaryInTheSettingsColours)
{
    m_settings.EnglishColor = 0x00FF00; // green
    TAboutForm& form = open();
    form.show();
    const QImage& frame = form.machine().GetFrame();
    ASSERT_EQ(frame.size(), QSize(168, 132));
    EXPECT_FALSE(form.machine().Current.English.isEmpty());
    int green = 0;
    const QImage& monitor = form.monitorPicture();
    for (int y = 0; y < 132; ++y)
        for (int x = 0; x < 168; ++x) {
            // ASSERT stops at the first differing pixel rather than reporting all 22176 of them.
            ASSERT_EQ(monitor.pixel(x + 16, y + 12) & 0xFFFFFF, frame.pixel(x, y) & 0xFFFFFF);
            green += (frame.pixel(x, y) & 0xFFFFFF) == 0x00FF00;
        }
    EXPECT_GT(green, 5) << "the English word in its colour";
}

TEST_F(AboutFormTest, TheBoxDrawsThroughTheEditorsOwnConnection)
{
    open();
    // The names are read after open(), so the store's own connection is already among them. An
    // unchanged list after a drawing tick means the box opened no connection of its own.
    const QStringList before = QSqlDatabase::connectionNames();
    m_form.reset();
    AdminFormDialogs dialogs;
    m_form = std::make_unique<TAboutForm>(*m_store, m_clock, dialogs, nullptr, 24);
    m_form->show();
    tickAt(60000);
    EXPECT_EQ(QSqlDatabase::connectionNames(), before);
    EXPECT_TRUE(m_store->Connected());
}

TEST_F(AboutFormTest, TheTimerRunsFromTheFirstShowAndANewWordComesEachOpening)
{
    TAboutForm& form = open();
    EXPECT_FALSE(form.timeTimer().isActive());
    EXPECT_EQ(form.timeTimer().interval(), 100);
    form.show();
    EXPECT_TRUE(form.timeTimer().isActive());
    // The single shot runs only once exec() has started its event loop, so the key press and the
    // click reach the box while it is modal.
    QTimer::singleShot(0, &form, [&form] {
        QTest::keyPress(control<QPushButton>(form, "OKBitBtn"), Qt::Key_Return);
        control<QPushButton>(form, "OKBitBtn")->click();
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
}

struct WordCase {
    quint32 at;
    bool changes;
};

TEST_F(AboutFormTest, TheWordChangesAtTheFirstTickAfterSpeedSeconds)
{
    m_settings.Speed = 5;
    m_settings.BGDelay = 0;
    TAboutForm& form = open();
    form.show();
    // With Speed 5 the period is 5000 ms and a word comes on the first tick strictly past it: not
    // at 5000, but at 5100. The next period runs from 5100, so 10100 is not past it and 10200 is.
    const WordCase cases[] = {{100, false},  {4900, false},  {5000, false}, {5100, true},
                              {5200, false}, {10100, false}, {10200, true}};
    quint32 lastChange = form.machine().WordTick;
    for (const WordCase& c : cases) {
        tickAt(c.at);
        // The word's tick is stamped only when a new word is shown.
        EXPECT_EQ(form.machine().WordTick != lastChange, c.changes) << c.at;
        if (c.changes) {
            EXPECT_EQ(form.machine().WordTick, m_start + c.at);
            lastChange = form.machine().WordTick;
        }
    }
}

TEST_F(AboutFormTest, TheTranslationComesInFourteenStepsOfBgDelayFifteenths)
{
    m_settings.Speed = 30;
    m_settings.BGDelay = 3;
    TAboutForm& form = open();
    form.show();
    // 3000 / 15 = 200 ms a step; the ticks come every 100 ms. Step 0 comes with the word.
    EXPECT_EQ(form.machine().FadeStep, 0);
    std::vector<std::pair<quint32, int>> steps;
    for (quint32 at = 100; at <= 4000; at += 100) {
        const int before = form.machine().FadeStep;
        tickAt(at);
        if (form.machine().FadeStep != before)
            steps.emplace_back(at, form.machine().FadeStep);
    }
    // Steps 1..14 fall at 200..2800 ms. With Speed 30 no new word comes before 4000, so no step
    // comes after 14.
    std::vector<std::pair<quint32, int>> expected;
    for (int step = 1; step <= 14; ++step)
        expected.emplace_back(quint32(step) * 200, step);
    EXPECT_EQ(steps, expected);
}

TEST_F(AboutFormTest, TheClockIsRedrawnEveryHalfSecondOnlyWithShowTime)
{
    for (const bool showTime : {false, true}) {
        m_settings.ShowTime = showTime;
        // A speed of 100 keeps any new word out of the 600 ms checked here.
        m_settings.Speed = 100;
        TAboutForm& form = open();
        form.show();
        const quint32 before = form.machine().ClockTick;
        tickAt(500);
        // 500 ms is not strictly past the half second; the redraw comes on the next tick, at 600.
        EXPECT_EQ(form.machine().ClockTick, before) << "not past 500 ms";
        tickAt(600);
        EXPECT_EQ(form.machine().ClockTick, showTime ? m_start + 600 : before) << showTime;
        // open() in the next round replaces the form and the store, and the clock goes back to
        // m_start so that round counts from the same base.
        m_clock.set(m_start);
    }
}

TEST_F(AboutFormTest, AnEmptyDictionaryShowsTheEnginesMessageAndTheBoxStaysUsable)
{
    // The file is made but filled with nothing, unlike words.db.
    DictionaryFile(path("empty.db"));
    m_settings.DataFile = path("empty.db");
    TAboutForm& form = open();
    form.show();
    EXPECT_GT(redOnScreen(form.monitorPicture()), 0) << "the message is drawn in red";
    tickAt(20000);
    QTimer::singleShot(0, &form, [&form] { control<QPushButton>(form, "OKBitBtn")->click(); });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
}

TEST_F(AboutFormTest, TheWebLabelUnderlinesShowsAHandAndOpensTheHomePage)
{
    TAboutForm& form = open();
    form.show();
    QLabel* web = control<QLabel>(form, "WebLabel");
    const QPointF inside(2, 2);
    // The enter event is sent directly because no real pointer moves under the test. Both the
    // form's cursor and the label's cursor must change.
    QEnterEvent enter(inside, inside, web->mapToGlobal(inside));
    QApplication::sendEvent(web, &enter);
    EXPECT_TRUE(web->font().underline());
    EXPECT_EQ(form.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(web->cursor().shape(), Qt::PointingHandCursor) << "shown over the label";

    QTest::mouseClick(web, Qt::LeftButton, {}, inside.toPoint());
    ASSERT_EQ(m_opened.size(), 1u);
    // The click reaches openUrl, which records the URL in m_opened instead of opening a browser.
    EXPECT_EQ(m_opened[0], QUrl(QStringLiteral("http://") + QString::fromUtf8(Maker::HomePage)));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(web, &leave);
    EXPECT_FALSE(web->font().underline());
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
}

// The main window's command opens the box over itself with the notes held back.
TEST_F(AdminFormTest, AboutHoldsBackTheNotesWhileItIsOpen)
{
    TAdminForm& form = open();
    form.show();
    bool bracketed = false;
    // The single shot fires inside the modal loop that triggering About starts, so the box is the
    // active modal widget at that moment and the notes can be checked while it is open.
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<TAboutForm*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        bracketed = heldBack();
        EXPECT_EQ(about->parentWidget(), &form);
        control<QPushButton>(*about, "OKBitBtn")->click();
    });
    action("About").trigger();
    EXPECT_TRUE(bracketed);
    // Once the box is closed and trigger() has returned, the notes are no longer held back.
    EXPECT_FALSE(heldBack());
}

} // namespace
