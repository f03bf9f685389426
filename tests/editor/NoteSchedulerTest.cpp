// The learning notes on their own: a real dictionary file, the settable clock, and the note
// library answered by the test.

#include "editor/NoteScheduler.h"
#include "tests/editor/AdminFormFixture.h"

#include <QTimer>

namespace
{

// insertWords gives row i the id i + 1 and the suffix i on its translation, transcription and
// level. A note's English text therefore leads back to every other field through its index here.
const QStringList Words = {QStringLiteral("apple"), QStringLiteral("hour"), QStringLiteral("house"),
                           QStringLiteral("zebra")};

// Builds a NoteScheduler on the fixture's store, clock and note library, with m_settings and a
// lambda that reports m_mayShow. A test can set m_mayShow false to hold notes back.
class NoteSchedulerTest : public AdminFormTest
{
protected:
    void SetUp() override
    {
        AdminFormTest::SetUp();
        // Resident Mode starts on, so the RestartLearnTimer call in start() starts the timer.
        // Tests that need it off turn it off afterwards.
        m_settings.ResidentMode = true;
    }
    void TearDown() override
    {
        // The scheduler is destroyed before the fixture it was built from is torn down.
        m_scheduler.reset();
        AdminFormTest::TearDown();
    }

    void insertWords()
    {
        std::vector<FixtureRow> rows;
        // Ids start at 1 while the texts and levels start at 0. For example, "apple" gets id 1,
        // transcription "t0" and level 0.
        for (int i = 0; i < Words.size(); ++i)
            rows.push_back({i + 1, Words[i], QStringLiteral("превод %1").arg(i),
                            QStringLiteral("t%1").arg(i), i});
        m_dictionary->insert(rows);
    }

    NoteScheduler& start()
    {
        TScreenSaverDataModule& store = openStore();
        m_scheduler = std::make_unique<NoteScheduler>(store, m_settings, m_notes.library(), m_clock,
                                                      [this] { return m_mayShow; });
        // Starts the first period at the clock's current reading, and each test counts its ticks
        // from here.
        m_scheduler->RestartLearnTimer();
        return *m_scheduler;
    }

    // One tick of the note timer, ms after the last.
    void tickAfter(quint32 ms)
    {
        // The clock moves before LearnTimerTimer is called directly, so the Qt timer's own firing
        // plays no part. ms is the gap since the previous tick.
        m_clock.advance(ms);
        m_scheduler->LearnTimerTimer();
    }

    TAppRegInfo m_settings;
    bool m_mayShow = true;
    std::unique_ptr<NoteScheduler> m_scheduler;
};

TEST_F(NoteSchedulerTest, NotesComeAtTheFirstTickAfterEachWholePeriod)
{
    // An interval of 30 acts as a period of 30000 ms, as the ticks below show.
    m_settings.SequenceInterval = 30;
    m_settings.NoteColor = 0x123456;
    insertWords();
    NoteScheduler& scheduler = start();
    QStringList shown;
    QObject::connect(&scheduler, &NoteScheduler::noteShown,
                     [&shown](const QString& english) { shown << english; });

    // The clock starts 4096 ms below the wrap of the tick count, so this period crosses it.
    tickAfter(30000);
    // Exactly one period has passed, which is not more than it, so the library is not yet asked.
    EXPECT_EQ(m_notes.questions, 0) << "30000 ms is not more than the period";
    // 30001 ms is more than the period, so the library is asked once and one note is shown.
    tickAfter(1);
    ASSERT_EQ(m_notes.notes.size(), 1u);
    EXPECT_EQ(m_notes.questions, 1);

    // The new period counts from the tick that showed the note. 30000 ms later is therefore not
    // enough, and the further 1000 ms tick, 31000 ms in all, shows the second note.
    tickAfter(30000);
    EXPECT_EQ(m_notes.notes.size(), 1u) << "the next period starts at the note";
    tickAfter(1000);
    ASSERT_EQ(m_notes.notes.size(), 2u);

    const NoteLog::Note& note = m_notes.notes.back();
    // The test does not fix which row is shown, so the row is recovered from the English text and
    // the other fields are checked against that row.
    const int row = Words.indexOf(note.english);
    ASSERT_GE(row, 0) << note.english.toStdString();
    EXPECT_EQ(note.bulgarian, QStringLiteral("превод %1").arg(row));
    EXPECT_EQ(note.transcription, QStringLiteral("t%1").arg(row));
    EXPECT_EQ(note.level, row);
    EXPECT_EQ(note.settings.classTag, NotepopSettings::ClassTag);
    EXPECT_EQ(note.settings.NoteColor, 0x123456);
    EXPECT_EQ(note.settings.SequenceInterval, 30);
    EXPECT_EQ(scheduler.noteRecord().English, note.english) << "the texts stay with the scheduler";
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.last(), note.english);
}

TEST_F(NoteSchedulerTest, TheTimerLooksEverySecondExactlyWhileResidentModeIsOn)
{
    insertWords();
    NoteScheduler& scheduler = start();
    // The timer ticks every 1000 ms, and each tick decides whether a whole period has passed.
    EXPECT_TRUE(scheduler.learnTimer().isActive());
    EXPECT_EQ(scheduler.learnTimer().interval(), 1000);

    m_settings.ResidentMode = false;
    // RestartLearnTimer reads ResidentMode on each call, and turned off it stops the timer.
    scheduler.RestartLearnTimer();
    EXPECT_FALSE(scheduler.learnTimer().isActive());

    // Turned on again, the period starts at the restart, not at the start of the scheduler.
    m_settings.ResidentMode = true;
    m_settings.SequenceInterval = 10;
    // 60000 ms pass while the timer is off. If the period still counted from start(), the 10000 ms
    // tick below would already bring a note.
    m_clock.advance(60000);
    scheduler.RestartLearnTimer();
    EXPECT_TRUE(scheduler.learnTimer().isActive());
    tickAfter(10000);
    EXPECT_EQ(m_notes.questions, 0);
    tickAfter(1);
    EXPECT_EQ(m_notes.notes.size(), 1u);
}

TEST_F(NoteSchedulerTest, AnEmptyTableIsAskedAboutEveryPeriodAndShowsNothing)
{
    // With an interval of 0 and no rows inserted, every tick asks the library, nothing is shown,
    // and an empty table is not reported through failed.
    m_settings.SequenceInterval = 0;
    NoteScheduler& scheduler = start();
    QStringList failed;
    QObject::connect(&scheduler, &NoteScheduler::failed,
                     [&failed](const QString& message) { failed << message; });
    for (int tick = 1; tick <= 3; ++tick) {
        tickAfter(1000);
        EXPECT_EQ(m_notes.questions, tick) << "an interval of 0 tries at every tick";
    }
    EXPECT_TRUE(m_notes.notes.empty());
    EXPECT_TRUE(failed.isEmpty());
}

TEST_F(NoteSchedulerTest, APeriodTheLibraryRefusesIsOverAllTheSame)
{
    m_settings.SequenceInterval = 10;
    insertWords();
    start();
    // The library refuses the 10001 ms tick, but the period still restarts there: 9000 ms later
    // nothing is asked, and at 10001 ms in all the library is asked again.
    m_notes.answer = false;
    tickAfter(10001);
    EXPECT_EQ(m_notes.questions, 1);
    EXPECT_TRUE(m_notes.notes.empty());

    m_notes.answer = true;
    tickAfter(9000);
    EXPECT_EQ(m_notes.questions, 1);
    tickAfter(1001);
    EXPECT_EQ(m_notes.questions, 2);
    EXPECT_EQ(m_notes.notes.size(), 1u);
}

TEST_F(NoteSchedulerTest, APeriodHeldBackAsksNothingAndTheNextNoteComesAWholePeriodLater)
{
    m_settings.SequenceInterval = 5;
    insertWords();
    start();
    // While held back for 60000 ms the library is never asked. The next period counts from the
    // held-back tick, so 5000 ms after it is not enough and 5001 ms shows a note.
    m_mayShow = false;
    tickAfter(60000);
    EXPECT_EQ(m_notes.questions, 0) << "the library is not even asked";

    m_mayShow = true;
    tickAfter(5000);
    EXPECT_EQ(m_notes.questions, 0);
    tickAfter(1);
    EXPECT_EQ(m_notes.notes.size(), 1u);
}

TEST_F(NoteSchedulerTest, ADictionaryThatFailsIsReportedAndTheNextPeriodTriesAgain)
{
    m_settings.SequenceInterval = 1;
    insertWords();
    NoteScheduler& scheduler = start();
    QStringList failed;
    QObject::connect(&scheduler, &NoteScheduler::failed,
                     [&failed](const QString& message) { failed << message; });
    // The drop makes reading the English table fail. Its empty result from exec is checked before
    // the test relies on the drop.
    ASSERT_TRUE(m_dictionary->exec(QStringLiteral("drop table English")).isEmpty());
    // 1001 ms is just over an interval of 1. The failure goes out through failed, with a message
    // that names the table.
    tickAfter(1001);
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed[0].contains(QStringLiteral("English"))) << failed[0].toStdString();
    EXPECT_TRUE(m_notes.notes.empty());
    // The next period reads the table again and fails again. questions reaching 2 shows the
    // library was asked in both failing periods.
    tickAfter(1001);
    EXPECT_EQ(failed.size(), 2);
    EXPECT_EQ(m_notes.questions, 2);
}

} // namespace
