#include "editor/TInformationForm.h"

#include "editor/ReportViewProcess.h"
#include "editor/TProgressForm.h"
#include "store/ScreenSaverDataModule.h"
#include "store/StoreError.h"
#include "tests/TestEnvironment.h"
#include "tests/store/DictionaryFixture.h"

#include <QApplication>
#include <QBuffer>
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

// Takes the reports in place of the report program: what is written stays in written, and what
// had come of it at each pass in passes.
class BufferOutlet : public ReportOutlet
{
public:
    QIODevice& open() override
    {
        EXPECT_FALSE(m_buffer.isOpen()) << "one report a showing";
        m_buffer.open(QIODevice::WriteOnly);
        return m_buffer;
    }
    bool pass() override
    {
        onPass();
        return !windowClosed;
    }
    void waitUntilClosed() override
    {
        EXPECT_FALSE(waited);
        waited = true;
    }

    // The report as the window got it.
    Report report() const
    {
        QBuffer in;
        in.setData(written);
        in.open(QIODevice::ReadOnly);
        return Report::readFrom(in);
    }

    QByteArray written;
    bool windowClosed = false;
    bool waited = false;
    std::function<void()> onPass = [] {};

private:
    QBuffer m_buffer{&written};
};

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

    // The form, with the report it hands over going to m_outlet.
    TInformationForm& open()
    {
        m_store = std::make_unique<TScreenSaverDataModule>(ProgramVariant::Editor);
        QStringList messages;
        m_store->OpenDatabase(path("words.db"), messages);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        m_form = std::make_unique<TInformationForm>(*m_store, QStringLiteral("words.db"), m_outlet);
        return *m_form;
    }

    // The report shown, once its window was waited for.
    Report shown()
    {
        EXPECT_TRUE(m_outlet.waited) << "the window was not waited for";
        EXPECT_FALSE(progressWindowOpen()) << "the progress window goes with the building";
        return m_outlet.report();
    }

    std::unique_ptr<DictionaryFile> m_dictionary;
    std::unique_ptr<TScreenSaverDataModule> m_store;
    std::unique_ptr<TInformationForm> m_form;
    BufferOutlet m_outlet;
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
    const Report report = shown();
    EXPECT_FALSE(report.isListing());
    EXPECT_EQ(report.text().toStdString(), statisticsDocument(expected).toStdString());
    EXPECT_EQ(read(report), report.text()) << "the view reads the document as built";
    EXPECT_FALSE(read(report, QStringLiteral("page=2")).has_value()) << "it has no pages";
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
    const Report report = shown();
    EXPECT_TRUE(report.isListing());
    EXPECT_FALSE(report.wasStopped());
    EXPECT_EQ(report.text().toStdString(), expected.text().toStdString())
        << "Ctrl+S saves the document as built";
    const QByteArray view = *read(report);
    EXPECT_NE(view, report.text()) << "the view reads the listing in blocks";
    EXPECT_EQ(withoutBlocks(view).toStdString(), expected.text().toStdString());
}

TEST_F(InformationFormTest, StopEndsTheListingWithTheRecordsSoFar)
{
    m_dictionary->insertSeries(100000, QStringLiteral("printf('w%06d', x)"));
    TInformationForm& form = open();
    int atStop = -1;
    bool progressWithoutCloseBox = false;
    form.setProgressObserver([&](TProgressForm& progress) {
        // Without a close box, and above the report's window, which comes up meanwhile.
        progressWithoutCloseBox = !(progress.windowFlags() & Qt::WindowCloseButtonHint) &&
                                  (progress.windowFlags() & Qt::WindowStaysOnTopHint) &&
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
    const Report report = shown();
    EXPECT_TRUE(report.wasStopped()) << "the window says that the listing was stopped";
    const QByteArray& document = report.text();
    // The records up to the Stop and no more, then the closing lines.
    EXPECT_EQ(document.count("<table width="), atStop);
    EXPECT_LT(atStop, 100000);
    EXPECT_TRUE(
        document.contains(QStringLiteral("w%1").arg(atStop, 6, 10, QLatin1Char('0')).toUtf8()));
    EXPECT_FALSE(
        document.contains(QStringLiteral("w%1").arg(atStop + 1, 6, 10, QLatin1Char('0')).toUtf8()));
    EXPECT_TRUE(document.endsWith("<hr>\r\n" + footerLine() + "\r\n</body>\r\n</html>\r\n"));
    EXPECT_EQ(withoutBlocks(*read(report)), document);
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
    EXPECT_LT(shown().text().count("<table width="), 100000) << "Stop took its click";
}

TEST_F(InformationFormTest, ALongListingIsShownInPagesAndKeptWhole)
{
    constexpr int Words = BlockedListing::pagedAbove + 1;
    m_dictionary->insertSeries(Words, QStringLiteral("printf('w%06d', x)"));
    TInformationForm& form = open();
    form.ShowListing();

    const Report report = shown();
    const QByteArray& document = report.text();
    EXPECT_EQ(document.count("<table width="), Words) << "the document is whole";
    const int pages = (Words + BlockedListing::recordsPerPage - 1) / BlockedListing::recordsPerPage;
    // The first page at first; each page by its link, the last with the closing lines; no page
    // past the last, and no other address.
    const QByteArray first = *read(report);
    EXPECT_EQ(read(report, QStringLiteral("page=1")), first);
    EXPECT_TRUE(first.contains("\r\nw000001\r\n"));
    EXPECT_FALSE(first.contains("<hr>"));
    const std::optional<QByteArray> last = read(report, QStringLiteral("page=%1").arg(pages));
    ASSERT_TRUE(last.has_value());
    EXPECT_TRUE(last->contains(QStringLiteral("\r\nw%1\r\n").arg(Words).toUtf8()));
    EXPECT_TRUE(last->endsWith("<hr>\r\n" + footerLine() + "\r\n</body>\r\n</html>\r\n"));
    for (const QString& query : {QStringLiteral("page=%1").arg(pages + 1), QStringLiteral("page=0"),
                                 QStringLiteral("all")})
        EXPECT_FALSE(read(report, query).has_value()) << query.toStdString();
}

TEST_F(InformationFormTest, AFailureClosesTheProgressWindowAndReachesTheCaller)
{
    m_dictionary->insertNumbered(3);
    TInformationForm& form = open();
    m_dictionary->exec(QStringLiteral("drop table English"));
    EXPECT_THROW(form.ShowListing(), StoreError);
    EXPECT_FALSE(progressWindowOpen());
    EXPECT_FALSE(m_outlet.waited) << "no window is waited for";
}

namespace
{

// The report as far as it has come in bytes.
Report comeSoFar(const QByteArray& bytes)
{
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    Report report = Report::readStart(in);
    report.receive(in.readAll());
    return report;
}

} // namespace

// The window gets the listing part by part while it is built: the first page as soon as its last
// word is built, while the progress window still counts the rest.
TEST_F(InformationFormTest, TheFirstPageGoesToTheWindowWhileTheRestIsStillBuilt)
{
    constexpr int Words = BlockedListing::pagedAbove + 50000;
    constexpr int PerPage = BlockedListing::recordsPerPage;
    m_dictionary->insertSeries(Words, QStringLiteral("printf('w%06d', x)"));
    TInformationForm& form = open();
    std::optional<int> recordsAtFirstPage;
    bool stillBuilding = false;
    QByteArray firstPage;
    m_outlet.onPass = [&] {
        if (recordsAtFirstPage)
            return;
        const Report soFar = comeSoFar(m_outlet.written);
        if (!soFar.isWhole(QString()))
            return;
        recordsAtFirstPage = soFar.recordCount();
        stillBuilding = progressWindowOpen();
        firstPage = *read(soFar);
    };
    form.ShowListing();

    ASSERT_TRUE(recordsAtFirstPage.has_value());
    EXPECT_LT(*recordsAtFirstPage, 2 * PerPage) << "the first page waited for more";
    EXPECT_TRUE(stillBuilding);
    const Report report = shown();
    EXPECT_EQ(report.recordCount(), Words);
    EXPECT_TRUE(firstPage == *read(report)) << "the first page as the whole listing has it";
    EXPECT_TRUE(firstPage.contains("\r\nw020000\r\n"));
}

// The user closes the window while the listing is still built: the building ends there, and
// nothing more goes to the window.
TEST_F(InformationFormTest, AWindowClosedWhileTheListingIsBuiltEndsTheBuilding)
{
    m_dictionary->insertSeries(100000, QStringLiteral("printf('w%06d', x)"));
    TInformationForm& form = open();
    qsizetype writtenAtClose = -1;
    m_outlet.onPass = [&] {
        if (writtenAtClose < 0) {
            m_outlet.windowClosed = true;
            writtenAtClose = m_outlet.written.size();
        }
    };
    form.ShowListing();

    ASSERT_GT(writtenAtClose, 0);
    EXPECT_EQ(m_outlet.written.size(), writtenAtClose) << "sent on after the window closed";
    EXPECT_TRUE(m_outlet.waited);
    EXPECT_FALSE(progressWindowOpen());
    EXPECT_FALSE(comeSoFar(m_outlet.written).isComplete());
}
