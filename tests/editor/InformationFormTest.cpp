#include "editor/TInformationForm.h"

#include "editor/ReportView.h"
#include "editor/TProgressForm.h"
#include "store/ScreenSaverDataModule.h"
#include "store/StoreError.h"
#include "tests/TestEnvironment.h"
#include "tests/store/DictionaryFixture.h"

#include <QApplication>
#include <QFile>
#include <QIODevice>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

using namespace ReportDocuments;

namespace
{

// Shows nothing: keeps the text the window hands over at first, read from the device as the
// engine reads it, and reads others as a followed link would.
class RecordingView : public QWidget, public ReportView
{
public:
    explicit RecordingView(QWidget* parent) : QWidget(parent) {}
    QWidget* widget() override { return this; }
    void setDocument(const std::function<QIODevice*(const QString&)>& open) override
    {
        document = open;
        shown = *read(QString());
    }
    // What the view gets for the query of an address; nothing when it gets no device.
    std::optional<QByteArray> read(const QString& query) const
    {
        const std::unique_ptr<QIODevice> device(document(query));
        if (!device)
            return std::nullopt;
        return device->readAll();
    }
    void setStatusTextHandler(const std::function<void(const QString&)>& handler) override
    {
        statusText = handler;
    }
    void setContextActions(const QList<QAction*>& actions) override { contextActions = actions; }
    void findText(const QString&, bool, const std::function<void(bool)>&) override {}
    void printToPdf(const QString&, const std::function<void(bool)>&) override {}

    std::function<QIODevice*(const QString&)> document;
    QByteArray shown;
    std::function<void(const QString&)> statusText;
    QList<QAction*> contextActions;
};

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
        m_store.reset();
        m_dictionary.reset();
        TempEnvTest::TearDown();
    }

    TInformationForm& open()
    {
        m_store = std::make_unique<TScreenSaverDataModule>(ProgramVariant::Editor);
        QStringList messages;
        m_store->OpenDatabase(path("words.db"), messages);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        m_form = std::make_unique<TInformationForm>(*m_store, QStringLiteral("words.db"),
                                                    [this](QWidget* parent) {
                                                        m_view = new RecordingView(parent);
                                                        return m_view;
                                                    });
        return *m_form;
    }

    // Runs show (which shows the window modally) and closes the window as soon as it is up,
    // after looking at it.
    void showAndClose(const std::function<void()>& show,
                      const std::function<void()>& whileShown = {})
    {
        QTimer poll;
        bool seen = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!m_form->isVisible())
                return;
            seen = true;
            if (whileShown)
                whileShown();
            m_form->close();
        });
        poll.start(5);
        show();
        EXPECT_TRUE(seen) << "the window was shown";
    }

    std::unique_ptr<DictionaryFile> m_dictionary;
    std::unique_ptr<TScreenSaverDataModule> m_store;
    std::unique_ptr<TInformationForm> m_form;
    RecordingView* m_view = nullptr;
};

TEST_F(InformationFormTest, StatisticsCountTheDictionaryOnDisk)
{
    // Levels 2 and 5 only, and one word at a level outside 0..9, which only the total counts.
    m_dictionary->insert({{1, "pear", "круша", "peə", 2},
                          {2, "apple", "ябълка", "ˈæpl", 5},
                          {3, "<b>odd</b>", "", "", 12},
                          {4, "cherry", "череша", "ˈtʃeri", 2}});
    TInformationForm& form = open();
    std::optional<QSize> size;
    showAndClose([&] { form.ShowStatistics(); }, [&] { size = form.size(); });

    Statistics expected;
    expected.levelCounts = {0, 0, 2, 0, 0, 1, 0, 0, 0, 0};
    expected.total = 4;
    expected.dataFile = QStringLiteral("words.db");
    expected.lastFilledWord = QStringLiteral("cherry");
    EXPECT_EQ(form.document().toStdString(), statisticsDocument(expected).toStdString());
    EXPECT_EQ(m_view->shown, form.document()) << "the view shows the document as built";
    EXPECT_FALSE(m_view->read(QStringLiteral("page=2")).has_value()) << "it has no pages";
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Information"));
    EXPECT_EQ(size, QSize(600, 520));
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
    std::optional<int> width;
    showAndClose([&] { form.ShowListing(); }, [&] { width = form.width(); });

    const auto ordered = m_dictionary->select(
        QStringLiteral("select ENAME, TRANS, BULG from English order by lower(ENAME), ID"));
    ListingDocument expected;
    for (const QVariantList& row : ordered)
        expected.addRecord(row[0].toString(), row[1].toString(), row[2].toString());
    expected.finish();
    EXPECT_EQ(form.document().toStdString(), expected.text().toStdString());
    EXPECT_NE(m_view->shown, form.document()) << "the view reads the listing in blocks";
    EXPECT_EQ(withoutBlocks(m_view->shown).toStdString(), expected.text().toStdString());
    EXPECT_EQ(width, 700);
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
                                  progress.isVisible() && !progress.isModal();
        if (atStop < 0 && progress.position() > 0) {
            atStop = progress.position();
            progress.stopButton().click();
        }
    });
    showAndClose([&] { form.ShowListing(); });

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
    EXPECT_EQ(withoutBlocks(m_view->shown), document);
    EXPECT_FALSE(progressWindowOpen());
}

TEST_F(InformationFormTest, ALongListingIsShownInPagesAndSavedWhole)
{
    constexpr int Words = BlockedListing::pagedAbove + 1;
    m_dictionary->insertSeries(Words, QStringLiteral("printf('w%06d', x)"));
    TInformationForm& form = open();
    showAndClose([&] { form.ShowListing(); });

    const QByteArray& document = form.document();
    EXPECT_EQ(document.count("<table width="), Words) << "the document is whole";
    const int pages = (Words + BlockedListing::recordsPerPage - 1) / BlockedListing::recordsPerPage;
    // The first page at first; each page by its link, the last with the closing lines; no page
    // past the last, and no other address.
    EXPECT_EQ(m_view->read(QStringLiteral("page=1")), m_view->shown);
    EXPECT_TRUE(m_view->shown.contains("\r\nw000001\r\n"));
    EXPECT_FALSE(m_view->shown.contains("<hr>"));
    const std::optional<QByteArray> last = m_view->read(QStringLiteral("page=%1").arg(pages));
    ASSERT_TRUE(last.has_value());
    EXPECT_TRUE(last->contains(QStringLiteral("\r\nw%1\r\n").arg(Words).toUtf8()));
    EXPECT_TRUE(last->endsWith("<hr>\r\n" + footerLine() + "\r\n</body>\r\n</html>\r\n"));
    for (const QString& query : {QStringLiteral("page=%1").arg(pages + 1), QStringLiteral("page=0"),
                                 QStringLiteral("all")})
        EXPECT_FALSE(m_view->read(query).has_value()) << query.toStdString();
}

TEST_F(InformationFormTest, AFailureClosesTheProgressWindowAndReachesTheCaller)
{
    m_dictionary->insertNumbered(3);
    TInformationForm& form = open();
    m_dictionary->exec(QStringLiteral("drop table English"));
    EXPECT_THROW(form.ShowListing(), StoreError);
    EXPECT_FALSE(progressWindowOpen());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(InformationFormTest, SavesTheDocumentExactlyAndSaysWhyItCannot)
{
    m_dictionary->insert({{1, "a & b", "и", "", 1}});
    TInformationForm& form = open();
    showAndClose([&] { form.ShowListing(); });

    form.saveDocument(path("listing.html"));
    QFile saved(path("listing.html"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), form.document());

    try {
        form.saveDocument(path("no-such-folder/listing.html"));
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const std::runtime_error& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QLatin1String("no-such-folder")));
    }
}

TEST_F(InformationFormTest, StatusBarShowsTheViewsStatusTextAndTheMenuOffersTheCommands)
{
    TInformationForm& form = open();
    ASSERT_TRUE(m_view->statusText);
    m_view->statusText(QStringLiteral("http://www.morvane.example"));
    EXPECT_EQ(form.statusText(), QStringLiteral("http://www.morvane.example"));
    m_view->statusText(QString());
    EXPECT_EQ(form.statusText(), QString());

    QStringList shortcuts;
    for (const QAction* action : m_view->contextActions)
        shortcuts.append(action->shortcut().toString());
    EXPECT_EQ(shortcuts, (QStringList{"Ctrl+F", "Ctrl+S", "Ctrl+P"}));
}
