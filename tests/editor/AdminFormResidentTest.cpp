// The main window's background work: learning notes on the settable clock, the tray icon's menu
// and the clipboard capture, on a real dictionary file.

#include "editor/TEditForm.h"
#include "tests/editor/AdminFormFixture.h"

#include <QClipboard>
#include <QMenu>
#include <QTimer>

namespace
{

const QStringList Words = {QStringLiteral("apple"), QStringLiteral("hour"), QStringLiteral("house"),
                           QStringLiteral("zebra")};

} // namespace

class AdminFormResidentTest : public AdminFormTest
{
protected:
    void SetUp() override
    {
        AdminFormTest::SetUp();
        QGuiApplication::clipboard()->clear();
    }

    void saveSettings(const std::function<void(TAppRegInfo&)>& change)
    {
        TAppRegInfo settings;
        change(settings);
        settings.Save();
    }

    void insertWords()
    {
        std::vector<FixtureRow> rows;
        for (int i = 0; i < Words.size(); ++i)
            rows.push_back({i + 1, Words[i], QStringLiteral("превод %1").arg(i),
                            QStringLiteral("t%1").arg(i), i});
        m_dictionary->insert(rows);
    }

    // One tick of the note timer, ms after the last.
    void tickAfter(quint32 ms)
    {
        m_clock.advance(ms);
        m_form->LearnTimerTimer();
    }

    static void copy(const QString& text) { QGuiApplication::clipboard()->setText(text); }
};

TEST_F(AdminFormResidentTest, NotesComeAtTheFirstTickAfterEachWholePeriod)
{
    saveSettings([](TAppRegInfo& settings) {
        settings.ResidentMode = true;
        settings.SequenceInterval = 30;
        settings.NoteColor = 0x123456;
    });
    insertWords();
    TAdminForm& form = open();
    EXPECT_TRUE(form.learnTimer().isActive());
    EXPECT_EQ(form.learnTimer().interval(), 1000);

    // The clock starts 4096 ms below the wrap of the tick count, so this period crosses it.
    tickAfter(30000);
    EXPECT_EQ(m_notes.questions, 0) << "30000 ms is not more than the period";
    tickAfter(1);
    ASSERT_EQ(m_notes.notes.size(), 1u);
    EXPECT_EQ(m_notes.questions, 1);

    tickAfter(30000);
    EXPECT_EQ(m_notes.notes.size(), 1u) << "the next period starts at the note";
    tickAfter(1000);
    ASSERT_EQ(m_notes.notes.size(), 2u);

    const NoteLog::Note& note = m_notes.notes.back();
    const int row = Words.indexOf(note.english);
    ASSERT_GE(row, 0) << note.english.toStdString();
    EXPECT_EQ(note.bulgarian, QStringLiteral("превод %1").arg(row));
    EXPECT_EQ(note.transcription, QStringLiteral("t%1").arg(row));
    EXPECT_EQ(note.level, row);
    EXPECT_EQ(note.settings.classTag, NotepopSettings::ClassTag);
    EXPECT_EQ(note.settings.NoteColor, 0x123456);
    EXPECT_EQ(note.settings.SequenceInterval, 30);
    EXPECT_EQ(form.noteRecord().English, note.english) << "the texts stay with the window";
}

TEST_F(AdminFormResidentTest, AnEmptyTableIsAskedAboutEveryPeriodAndShowsNothing)
{
    saveSettings([](TAppRegInfo& settings) {
        settings.ResidentMode = true;
        settings.SequenceInterval = 0;
    });
    open();
    for (int tick = 1; tick <= 3; ++tick) {
        tickAfter(1000);
        EXPECT_EQ(m_notes.questions, tick) << "an interval of 0 tries at every tick";
    }
    EXPECT_TRUE(m_notes.notes.empty());
    EXPECT_TRUE(m_log.errors.empty());
}

TEST_F(AdminFormResidentTest, APeriodTheLibraryRefusesIsOverAllTheSame)
{
    saveSettings([](TAppRegInfo& settings) {
        settings.ResidentMode = true;
        settings.SequenceInterval = 10;
    });
    insertWords();
    open();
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

TEST_F(AdminFormResidentTest, NoNoteWhileTheDeleteQuestionIsOpenAndTheNextAWholePeriodLater)
{
    saveSettings([](TAppRegInfo& settings) {
        settings.ResidentMode = true;
        settings.SequenceInterval = 5;
    });
    insertWords();
    TAdminForm& form = open();
    m_log.whileAsked = [this] { tickAfter(60000); };
    form.DeleteExecute();
    ASSERT_EQ(m_log.questions.size(), 1u);
    EXPECT_EQ(m_notes.questions, 0) << "the library is not even asked";

    tickAfter(5000);
    EXPECT_EQ(m_notes.questions, 0);
    tickAfter(1);
    EXPECT_EQ(m_notes.notes.size(), 1u);
}

TEST_F(AdminFormResidentTest, StartLmTurnsTheNotesOnAndTheStateOutlivesTheEditor)
{
    insertWords();
    TAdminForm& form = open();
    QAction& item = *control<QAction>(form.trayPopupMenu(), "StartStopTMI");
    EXPECT_FALSE(form.learnTimer().isActive());
    EXPECT_EQ(item.text(), QStringLiteral("Start LM"));
    const qint64 startPicture = item.icon().cacheKey();

    item.trigger();
    EXPECT_TRUE(form.learnTimer().isActive());
    EXPECT_EQ(item.text(), QStringLiteral("Stop LM"));
    EXPECT_NE(item.icon().cacheKey(), startPicture);
    // The period starts at the click.
    tickAfter(30000);
    EXPECT_EQ(m_notes.questions, 0);
    tickAfter(1000);
    EXPECT_EQ(m_notes.notes.size(), 1u);

    m_form.reset();
    TAppRegInfo stored(nullptr);
    EXPECT_TRUE(stored.ResidentMode);
    open();
    EXPECT_TRUE(m_form->learnTimer().isActive());
    EXPECT_EQ(control<QAction>(m_form->trayPopupMenu(), "StartStopTMI")->text(),
              QStringLiteral("Stop LM"));
}

TEST_F(AdminFormResidentTest, TrayIconCarriesTheTitleAndItsMenuTheItemsInOrder)
{
    insertWords();
    TAdminForm& form = open();
    ASSERT_NE(form.trayIcon(), nullptr);
    EXPECT_EQ(form.trayIcon()->toolTip(), QStringLiteral("Lumo Vocabulary 2007"));
    EXPECT_FALSE(form.trayIcon()->icon().isNull());

    QStringList items;
    for (const QAction* item : form.trayPopupMenu().actions())
        items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(items, (QStringList{QStringLiteral("Open"), QStringLiteral("About"),
                                  QStringLiteral("-"), QStringLiteral("Start LM"),
                                  QStringLiteral("-"), QStringLiteral("Exit")}));
    EXPECT_EQ(form.trayPopupMenu().defaultAction(), &action("Open"));
}

TEST_F(AdminFormResidentTest, TrayMenuAndDoubleClickDoNothingWhileADialogIsOpen)
{
    insertWords();
    TAdminForm& form = open();
    form.hide();
    m_log.whileAsked = [&form] {
        form.WMTrayNotify(QSystemTrayIcon::Context);
        form.WMTrayNotify(QSystemTrayIcon::DoubleClick);
    };
    form.DeleteExecute();
    EXPECT_FALSE(form.trayPopupMenu().isVisible());
    EXPECT_FALSE(form.isVisible());

    form.WMTrayNotify(QSystemTrayIcon::Context);
    EXPECT_TRUE(form.trayPopupMenu().isVisible());
    form.trayPopupMenu().close();
    form.WMTrayNotify(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(form.isVisible()) << "a single click does nothing";
    form.WMTrayNotify(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(AdminFormResidentTest, CopiedTextIsLookedUpAndShowsTheHiddenWindow)
{
    insertWords();
    TAdminForm& form = open();
    form.hide();
    copy(QStringLiteral("hou"));
    EXPECT_EQ(searchEdit().text(), QStringLiteral("hou"));
    EXPECT_EQ(currentWord(), QStringLiteral("hour"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(caption(), QStringLiteral("Lumo Vocabulary - 4 records Pos:2"));

    copy(QStringLiteral("HOUS"));
    EXPECT_EQ(currentWord(), QStringLiteral("house"));
    EXPECT_EQ(searchEdit().text(), QStringLiteral("HOUS"));
    EXPECT_TRUE(m_log.errors.empty());
}

TEST_F(AdminFormResidentTest, CopiesThatAreNotLookedUp)
{
    struct Case {
        const char* name;
        bool copyFromClipboard;
        bool whileAsked;
        QString text;
    };
    const Case cases[] = {
        {"with CopyFromClipboard off", false, false, QStringLiteral("zeb")},
        {"while the delete question is open", true, true, QStringLiteral("zeb")},
        {"when the clipboard is emptied", true, false, QString()},
    };
    insertWords();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        saveSettings(
            [&c](TAppRegInfo& settings) { settings.CopyFromClipboard = c.copyFromClipboard; });
        TAdminForm& form = open();
        form.hide();
        const auto copyIt = [&c] {
            if (c.text.isEmpty())
                QGuiApplication::clipboard()->clear();
            else
                copy(c.text);
        };
        if (c.whileAsked)
            m_log.whileAsked = copyIt;
        else
            copyIt();
        if (c.whileAsked)
            form.DeleteExecute();
        EXPECT_EQ(currentWord(), QStringLiteral("apple"));
        EXPECT_EQ(searchEdit().text(), QString());
        EXPECT_FALSE(form.isVisible());
        m_log.whileAsked = nullptr;
        m_form.reset();
    }
}

TEST_F(AdminFormResidentTest, WithoutADictionaryThereIsNoTrayNoNotesAndNoCapture)
{
    saveSettings([](TAppRegInfo& settings) { settings.ResidentMode = true; });
    useDictionary(path("missing/words.db"));
    TAdminForm& form = open();
    EXPECT_EQ(form.trayIcon(), nullptr);
    EXPECT_FALSE(form.learnTimer().isActive());
    copy(QStringLiteral("hou"));
    EXPECT_EQ(searchEdit().text(), QString());
}

TEST_F(AdminFormResidentTest, NewAndRedactOpenTheWordDialogInTheirModes)
{
    insertWords();
    TAdminForm& form = open();
    form.show();
    struct Seen {
        bool visible = false;
        int mode = -1;
        bool noModalDialog = true;
    } seen;
    for (QAction* command : {&action("New"), &action("Redact")}) {
        QTimer::singleShot(0, &form, [&form, &seen] {
            seen = {form.editForm().isVisible(), form.editForm().mode(), form.noModalDialog()};
            form.editForm().reject();
        });
        command->trigger();
        EXPECT_TRUE(seen.visible);
        EXPECT_EQ(seen.mode, command == &action("New") ? TEditForm::NewMode : TEditForm::EditMode);
        EXPECT_FALSE(seen.noModalDialog);
        EXPECT_TRUE(form.noModalDialog());
    }
    EXPECT_EQ(m_dictionary->select(QStringLiteral("SELECT COUNT(*) FROM English"))[0][0].toInt(),
              4);
}
