#include "editor/TInformationForm.h"

#include "editor/TProgressForm.h"
#include "store/ScreenSaverDataModule.h"
#include "store/StoreError.h"
#include "tests/TestEnvironment.h"
#include "tests/store/DictionaryFixture.h"

#include <QApplication>
#include <QIODevice>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <optional>

using namespace ReportDocuments;

namespace
{

// What the view gets for the query of an address; nothing when the report has no such part.
std::optional<QByteArray> read(const Report& report, const QString& query = QString())
{
    const std::unique_ptr<QIODevice> device(report.open(query));
    if (!device)
        return std::nullopt;
    return device->readAll();
}

QByteArray withoutBlocks(QByteArray text)
{
    return text.replace(BlockedListing::BlockClosing + BlockedListing::BlockOpening, "")
        .replace(BlockedListing::BlockOpening, "")
        .replace(BlockedListing::BlockClosing + "<hr>\r\n", "<hr>\r\n");
}

bool progressWindowOpen()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<TProgressForm*>(window))
            return true;
    return false;
}

} // namespace

class InformationFormTest : public TempEnvTest
{
protected:
    void SetUp() override
    {
        TempEnvTest::SetUp();
        m_dictionary = std::make_unique<DictionaryFile>(path("words.db"));
    }

    void TearDown() override
    {
        m_form.reset();
        m_store.reset();
        m_dictionary.reset();
        TempEnvTest::TearDown();
    }

    // The form, with the report it hands over to be shown kept in m_shown.
    TInformationForm& open()
    {
        m_store = std::make_unique<TScreenSaverDataModule>(ProgramVariant::Editor);
        QStringList messages;
        m_store->OpenDatabase(path("words.db"), messages);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        m_form = std::make_unique<TInformationForm>(
            *m_store, QStringLiteral("words.db"), [this](const Report& report) {
                EXPECT_FALSE(m_shown.has_value()) << "one report a showing";
                EXPECT_FALSE(progressWindowOpen()) << "the progress window goes first";
                m_shown = report;
            });
        return *m_form;
    }

    std::unique_ptr<DictionaryFile> m_dictionary;
    std::unique_ptr<TScreenSaverDataModule> m_store;
    std::unique_ptr<TInformationForm> m_form;
    std::optional<Report> m_shown;
};

TEST_F(InformationFormTest, StatisticsCountTheDictionaryOnDisk)
{
    // Levels 2 and 5 only, and one word at a level outside 0..9, which only the total counts.
    m_dictionary->insert({{1, "pear", "круша", "peə", 2},
                          {2, "apple", "ябълка", "ˈæpl", 5},
                          {3, "<b>odd</b>", "", "", 12},
                          {4, "cherry", "череша", "ˈtʃeri", 2}});
    TInformationForm& form = open();
    form.ShowStatistics();

    Statistics expected;
    expected.levelCounts = {0, 0, 2, 0, 0, 1, 0, 0, 0, 0};
    expected.total = 4;
    expected.dataFile = QStringLiteral("words.db");
    expected.lastFilledWord = QStringLiteral("cherry");
    EXPECT_EQ(form.document().toStdString(), statisticsDocument(expected).toStdString());
    ASSERT_TRUE(m_shown.has_value());
    EXPECT_FALSE(m_shown->isListing());
    EXPECT_EQ(m_shown->text(), form.document());
    EXPECT_EQ(read(*m_shown), form.document()) << "the view reads the document as built";
    EXPECT_FALSE(read(*m_shown, QStringLiteral("page=2")).has_value()) << "it has no pages";
}

TEST_F(InformationFormTest, ListingHoldsEveryWordInWordOrder)
{
    // More than one block of records, and words the index orders without regard to case.
    std::vector<FixtureRow> rows;
    for (int id = 1; id <= 250; ++id)
        rows.push_back({id, QStringLiteral("%1word%2").arg(id % 2 ? "B" : "a").arg(1000 - id),
                        QStringLiteral("дума\n%1").arg(id), id % 3 ? QVariant("wɜːd") : QVariant(),
                        id % 10});
    m_dictionary->insert(rows);
    TInformationForm& form = open();
    form.ShowListing();

    const auto ordered = m_dictionary->select(
        QStringLiteral("select ENAME, TRANS, BULG from English order by lower(ENAME), ID"));
    ListingDocument expected;
    for (const QVariantList& row : ordered)
        expected.addRecord(row[0].toString(), row[1].toString(), row[2].toString());
    expected.finish();
    EXPECT_EQ(form.document().toStdString(), expected.text().toStdString());
    ASSERT_TRUE(m_shown.has_value());
    EXPECT_TRUE(m_shown->isListing());
    EXPECT_EQ(m_shown->text(), form.document()) << "Ctrl+S saves the document as built";
    const QByteArray shown = *read(*m_shown);
    EXPECT_NE(shown, form.document()) << "the view reads the listing in blocks";
    EXPECT_EQ(withoutBlocks(shown).toStdString(), expected.text().toStdString());
    EXPECT_FALSE(progressWindowOpen()) << "the progress window goes with the building";
}

TEST_F(InformationFormTest, StopEndsTheListingWithTheRecordsSoFar)
{
    m_dictionary->insertSeries(100000, QStringLiteral("printf('w%06d', x)"));
    TInformationForm& form = open();
    int atStop = -1;
    bool progressWithoutCloseBox = false;
    form.setProgressObserver([&](TProgressForm& progress) {
        progressWithoutCloseBox = !(progress.windowFlags() & Qt::WindowCloseButtonHint) &&
                                  progress.windowTitle() == QStringLiteral("Progres") &&
                                  progress.isVisible();
        if (atStop < 0 && progress.position() > 0) {
            atStop = progress.position();
            progress.stopButton().click();
        }
    });
    form.ShowListing();

    ASSERT_GT(atStop, 0) << "the progress window came up while the listing was built";
    EXPECT_TRUE(progressWithoutCloseBox);
    const QByteArray& document = form.document();
    // The records up to the Stop and no more, then the closing lines.
    EXPECT_EQ(document.count("<table width="), atStop);
    EXPECT_LT(atStop, 100000);
    EXPECT_TRUE(
        document.contains(QStringLiteral("w%1").arg(atStop, 6, 10, QLatin1Char('0')).toUtf8()));
    EXPECT_FALSE(
        document.contains(QStringLiteral("w%1").arg(atStop + 1, 6, 10, QLatin1Char('0')).toUtf8()));
    EXPECT_TRUE(document.endsWith("<hr>\r\n" + footerLine() + "\r\n</body>\r\n</html>\r\n"));
    ASSERT_TRUE(m_shown.has_value());
    EXPECT_EQ(withoutBlocks(*read(*m_shown)), document);
    EXPECT_FALSE(progressWindowOpen());
}

// While the listing is built, the events in between go on, but only Stop takes input: a key or a
// click meant for the editor's windows would run a command inside the build.
TEST_F(InformationFormTest, WhileTheListingIsBuiltOnlyStopTakesInput)
{
    m_dictionary->insertSeries(100000, QStringLiteral("printf('w%06d', x)"));
    TInformationForm& form = open();
    QWidget editor;
    QLineEdit search(&editor);
    QPushButton command(QStringLiteral("Delete All"), &editor);
    command.move(0, 40);
    int commands = 0;
    QObject::connect(&command, &QPushButton::clicked, [&] { ++commands; });
    editor.show();
    search.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    bool tried = false;
    bool modal = false;
    form.setProgressObserver([&](TProgressForm& progress) {
        if (tried || progress.position() == 0)
            return;
        tried = true;
        modal = progress.isModal() && QApplication::activeModalWidget() == &progress;
        QWindow* editorWindow = editor.windowHandle();
        QTest::keyClick(editorWindow, Qt::Key_X);
        QTest::mouseClick(editorWindow, Qt::LeftButton, {}, command.geometry().center());
        QTest::mouseClick(progress.windowHandle(), Qt::LeftButton, {},
                          progress.stopButton().geometry().center());
    });
    form.ShowListing();

    ASSERT_TRUE(tried) << "the progress window came up while the listing was built";
    EXPECT_TRUE(modal);
    EXPECT_EQ(search.text(), QString()) << "a key reached the editor";
    EXPECT_EQ(commands, 0) << "a click reached the editor";
    EXPECT_LT(form.document().count("<table width="), 100000) << "Stop took its click";
}

TEST_F(InformationFormTest, ALongListingIsShownInPagesAndKeptWhole)
{
    constexpr int Words = BlockedListing::pagedAbove + 1;
    m_dictionary->insertSeries(Words, QStringLiteral("printf('w%06d', x)"));
    TInformationForm& form = open();
    form.ShowListing();

    ASSERT_TRUE(m_shown.has_value());
    const QByteArray& document = m_shown->text();
    EXPECT_EQ(document.count("<table width="), Words) << "the document is whole";
    const int pages = (Words + BlockedListing::recordsPerPage - 1) / BlockedListing::recordsPerPage;
    // The first page at first; each page by its link, the last with the closing lines; no page
    // past the last, and no other address.
    const QByteArray first = *read(*m_shown);
    EXPECT_EQ(read(*m_shown, QStringLiteral("page=1")), first);
    EXPECT_TRUE(first.contains("\r\nw000001\r\n"));
    EXPECT_FALSE(first.contains("<hr>"));
    const std::optional<QByteArray> last = read(*m_shown, QStringLiteral("page=%1").arg(pages));
    ASSERT_TRUE(last.has_value());
    EXPECT_TRUE(last->contains(QStringLiteral("\r\nw%1\r\n").arg(Words).toUtf8()));
    EXPECT_TRUE(last->endsWith("<hr>\r\n" + footerLine() + "\r\n</body>\r\n</html>\r\n"));
    for (const QString& query : {QStringLiteral("page=%1").arg(pages + 1), QStringLiteral("page=0"),
                                 QStringLiteral("all")})
        EXPECT_FALSE(read(*m_shown, query).has_value()) << query.toStdString();
}

TEST_F(InformationFormTest, AFailureClosesTheProgressWindowAndReachesTheCaller)
{
    m_dictionary->insertNumbered(3);
    TInformationForm& form = open();
    m_dictionary->exec(QStringLiteral("drop table English"));
    EXPECT_THROW(form.ShowListing(), StoreError);
    EXPECT_FALSE(progressWindowOpen());
    EXPECT_FALSE(m_shown.has_value()) << "nothing is shown";
}
