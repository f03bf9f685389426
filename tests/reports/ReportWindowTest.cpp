/*
 * Tests ReportWindow through a RecordingView that stands in for the real view. The window hands
 * the view a function that opens a device for a query, and the view reads the first page at once.
 * The view then records reloads, searches, status text and context actions for the checks. The
 * streamed-listing tests feed a window built from a header alone with receive() and inputEnded().
 * They follow listingState(), isComplete(), what the view shows, and whether saveDocument() writes
 * the file or throws std::runtime_error.
 */
#include "reports/ReportWindow.h"

#include "reports/ReportView.h"
#include "tests/TestEnvironment.h"
#include "tests/reports/StreamedListing.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>
#include <memory>

using namespace ReportDocuments;

namespace
{

// Shows nothing: keeps what the window hands over and what it asks for.
class RecordingView : public QWidget, public ReportView
{
public:
    explicit RecordingView(QWidget* parent) : QWidget(parent) {}
    QWidget* widget() override { return this; }
    // The opener is stored and the empty query is loaded immediately, so the view holds the
    // document's first page as soon as the window sets it.
    void setDocument(const std::function<QIODevice*(const QString&)>& open) override
    {
        m_open = open;
        load(QString());
    }
    // Follows a link of the document.
    void load(const QString& query)
    {
        m_query = query;
        const std::unique_ptr<QIODevice> device(m_open(query));
        shown = device ? device->readAll() : QByteArray();
    }
    // Counts each reload and re-reads the current query, so a page opened while in progress picks
    // up newly arrived records.
    void reloadDocument() override
    {
        ++reloads;
        load(m_query);
    }
    // The handler is kept so a test can act as the view and push status text into the window.
    void setStatusTextHandler(const std::function<void(const QString&)>& handler) override
    {
        statusText = handler;
    }
    void setContextActions(const QList<QAction*>& actions) override { contextActions = actions; }
    // Each search is recorded as its direction followed by its text. For example, a forward search
    // for "pear" is recorded as ">pear" and answers false, because only "apple" is ever found.
    void findText(const QString& text, bool backward,
                  const std::function<void(bool)>& done) override
    {
        searches.append((backward ? QStringLiteral("<") : QStringLiteral(">")) + text);
        done(text == QLatin1String("apple"));
    }
    void printToPdf(const QString&, const std::function<void(bool)>&) override {}

    // The bytes of the page last read through load.
    QByteArray shown;
    int reloads = 0;
    std::function<void(const QString&)> statusText;
    QList<QAction*> contextActions;
    QStringList searches;

private:
    std::function<QIODevice*(const QString&)> m_open;
    QString m_query;
};

// Each word gets the translation "дума" and an empty third field. finish() is called before the
// listing becomes a Report.
Report listingOf(std::initializer_list<const char*> words)
{
    ListingDocument listing;
    for (const char* word : words)
        listing.addRecord(QString::fromUtf8(word), QStringLiteral("дума"), QString());
    listing.finish();
    return Report(listing);
}

// Returns the first window action whose shortcut equals keys, or null when none matches.
QAction* actionFor(QWidget& window, const QKeySequence& keys)
{
    for (QAction* action : window.actions())
        if (action->shortcut() == keys)
            return action;
    return nullptr;
}

} // namespace

class ReportWindowTest : public TempEnvTest
{
protected:
    // The factory runs while the new window is constructed, so m_view always refers to the latest
    // window's view. Assigning m_window then destroys the previous window.
    ReportWindow& open(const Report& report)
    {
        m_window = std::make_unique<ReportWindow>(report, [this](QWidget* parent) {
            m_view = new RecordingView(parent);
            return m_view;
        });
        return *m_window;
    }

    std::unique_ptr<ReportWindow> m_window;
    RecordingView* m_view = nullptr;
};

// A statistics report is expected at 600x520 and a listing at 700x520. Both are centred on the
// primary screen's available area and offer only the close button.
TEST_F(ReportWindowTest, ShowsTheReportAtItsSizeInTheMiddleOfTheScreen)
{
    Statistics statistics;
    statistics.total = 3;
    const struct {
        Report report;
        QSize size;
    } cases[] = {{Report(statisticsDocument(statistics)), {600, 520}},
                 {listingOf({"apple", "pear"}), {700, 520}}};
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& [report, size] : cases) {
        ReportWindow& window = open(report);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Information"));
        EXPECT_EQ(window.size(), size);
        EXPECT_EQ(window.geometry().center(), screen.center());
        EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(window.windowFlags() &
                     (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        // The report is opened again with the empty query, to compare its first part with what the
        // view read.
        const std::unique_ptr<QIODevice> first(report.open(QString()));
        EXPECT_EQ(m_view->shown, first->readAll()) << "the view reads the report's first part";
        EXPECT_EQ(window.document(), report.text());
    }
}

TEST_F(ReportWindowTest, SavesTheDocumentExactlyAndSaysWhyItCannot)
{
    // The words hold "&" and markup, so the saved bytes must equal document() as it is, with no
    // re-escaping.
    ReportWindow& window = open(listingOf({"a & b", "<b>c</b>"}));
    window.saveDocument(path("listing.html"));
    QFile saved(path("listing.html"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), window.document());

    try {
        // Saving into a folder that does not exist must throw, and the message must name the path.
        window.saveDocument(path("no-such-folder/listing.html"));
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const std::runtime_error& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QLatin1String("no-such-folder")));
    }
}

TEST_F(ReportWindowTest, StatusBarShowsTheViewsStatusTextAndTheMenuOffersTheCommands)
{
    ReportWindow& window = open(listingOf({"apple"}));
    ASSERT_TRUE(m_view->statusText);
    // Text from the view reaches the status bar unchanged, and an empty string clears it.
    m_view->statusText(QStringLiteral("http://www.morvane.example"));
    EXPECT_EQ(window.statusText(), QStringLiteral("http://www.morvane.example"));
    m_view->statusText(QString());
    EXPECT_EQ(window.statusText(), QString());

    QStringList shortcuts;
    for (const QAction* action : m_view->contextActions)
        shortcuts.append(action->shortcut().toString());
    // The view's context menu must offer find, save and print in this order.
    EXPECT_EQ(shortcuts, (QStringList{"Ctrl+F", "Ctrl+S", "Ctrl+P"}));
}

TEST_F(ReportWindowTest, FindsAsTypedAndEscapeClosesTheFindBarThenTheWindow)
{
    ReportWindow& window = open(listingOf({"apple"}));
    window.show();
    // The find bar's parts are looked up by object name, and the ASSERT stops the test if any is
    // missing.
    auto* findBar = window.findChild<QWidget*>(QStringLiteral("FindBar"));
    auto* findEdit = window.findChild<QLineEdit*>(QStringLiteral("FindEdit"));
    auto* result = window.findChild<QLabel*>(QStringLiteral("FindResultLabel"));
    ASSERT_TRUE(findBar && findEdit && result);
    QAction* find = actionFor(window, QKeySequence::Find);
    QAction* escape = actionFor(window, QKeySequence(Qt::Key_Escape));
    ASSERT_TRUE(find && escape);

    find->trigger();
    EXPECT_TRUE(findBar->isVisible());
    // Setting the text searches forward at once with no key press. "pear" is not found, so the
    // label reads "Not found". "apple" is found, so the label empties.
    findEdit->setText(QStringLiteral("pear"));
    EXPECT_EQ(result->text(), QStringLiteral("Not found"));
    findEdit->setText(QStringLiteral("apple"));
    EXPECT_EQ(result->text(), QString());
    EXPECT_EQ(m_view->searches, (QStringList{">pear", ">apple"}));

    // The first Escape hides the bar and searches for the empty text, which clears the marks,
    // while the window stays open. Only the second Escape closes the window.
    escape->trigger();
    EXPECT_FALSE(findBar->isVisible());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(m_view->searches.last(), QStringLiteral(">")) << "the marks are cleared";
    escape->trigger();
    EXPECT_FALSE(window.isVisible());
}

namespace
{

// Reads one page of a report. The empty query gives the first page, and "page=2" gives the second.
QByteArray pageOf(const Report& report, const QString& query = QString())
{
    const std::unique_ptr<QIODevice> device(report.open(query));
    return device->readAll();
}

// The text of the message the window shows, or nothing.
QString messageOf(QWidget& window)
{
    // Only a visible QMessageBox counts, because hidden boxes may remain as children of the
    // window.
    for (QMessageBox* box : window.findChildren<QMessageBox*>())
        if (box->isVisible())
            return box->text();
    return {};
}

} // namespace

// A listing that comes while the editor builds it: a page still being built says so, and shows
// as soon as it is whole; the status bar counts the words; Ctrl+S refuses half a listing with a
// message, and saves the whole document, exactly, once it is complete.
TEST_F(ReportWindowTest, AListingComingWhileItIsBuiltShowsEachPageOnceWholeAndSavesItComplete)
{
    // One word past pagedAbove, so the whole listing has a second page for the test to follow.
    constexpr int Words = BlockedListing::pagedAbove + 1;
    constexpr int PerPage = BlockedListing::recordsPerPage;
    // stopAt equals the word count, so the listing is never stopped. A part is sent after every
    // 1000 records.
    const StreamedListing stream(Words, Words, 1000);
    const Report whole(StreamedListing::whole(Words));
    // The window starts from the header alone, so the view shows the in-progress page and the
    // count is zero.
    ReportWindow& window = open(stream.started());
    window.show();
    EXPECT_EQ(m_view->shown, BlockedListing::pageInProgress());
    EXPECT_EQ(window.listingState(), QStringLiteral("Building the listing: 0 words so far..."));

    // Delivers the bytes from the end of the header to the end of the first part holding record
    // PerPage. After this the first page is whole, and the view is reloaded exactly once.
    window.receive(QByteArrayView(stream.bytes)
                       .sliced(stream.headerEnd, stream.endOfRecord(PerPage) - stream.headerEnd));
    EXPECT_TRUE(m_view->shown == pageOf(whole)) << "the first page, once whole";
    EXPECT_EQ(m_view->reloads, 1);
    EXPECT_EQ(window.listingState(),
              QStringLiteral("Building the listing: %1 words so far...").arg(PerPage));
    // The next page by its link, while it is still being built.
    m_view->load(QStringLiteral("page=2"));
    EXPECT_EQ(m_view->shown, BlockedListing::pageInProgress());

    QAction* save = actionFor(window, QKeySequence::Save);
    ASSERT_TRUE(save);
    // Ctrl+S answers with a message, while a direct saveDocument throws. Neither writes a file.
    save->trigger();
    EXPECT_EQ(messageOf(window),
              QStringLiteral("The listing is still being built. It can be saved once it is "
                             "complete."));
    EXPECT_THROW(window.saveDocument(path("half.html")), std::runtime_error);
    EXPECT_FALSE(QFile::exists(path("half.html")));

    // The remaining bytes complete the listing. The view, still on page=2, must then show the
    // finished second page, and the state text is cleared.
    window.receive(QByteArrayView(stream.bytes).sliced(stream.endOfRecord(PerPage)));
    EXPECT_TRUE(window.isComplete());
    EXPECT_TRUE(m_view->shown == pageOf(whole, QStringLiteral("page=2")));
    EXPECT_EQ(window.listingState(), QString());
    window.saveDocument(path("listing.html"));
    QFile saved(path("listing.html"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll() == whole.text()) << "the whole document, exactly";
}

// The editor's Stop ends the listing where it stands: the window shows the words so far, with the
// closing lines, says that the listing was stopped, and saves it as it came.
TEST_F(ReportWindowTest, AStoppedListingSaysSoAndSavesTheWordsSoFar)
{
    constexpr int Words = BlockedListing::pagedAbove + 1;
    // Two full pages plus seven records. Because this is below Words, the sender finishes the
    // listing as stopped.
    constexpr int StopAt = 2 * BlockedListing::recordsPerPage + 7;
    const StreamedListing stream(Words, StopAt, 1000);
    ReportWindow& window = open(stream.started());
    // Everything after the header arrives in one call.
    window.receive(QByteArrayView(stream.bytes).sliced(stream.headerEnd));
    EXPECT_TRUE(window.isComplete());
    EXPECT_EQ(window.listingState(),
              QStringLiteral("The listing was stopped after %1 words.").arg(StopAt));
    // The expected document is the listing built whole from the first StopAt words, closing lines
    // included.
    const Report expected(StreamedListing::whole(StopAt));
    EXPECT_TRUE(m_view->shown == pageOf(expected)) << "shown whole, one page as it is";
    window.saveDocument(path("listing.html"));
    QFile saved(path("listing.html"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll() == expected.text());
}

// The input ends before the listing does (the editor was killed), or brings what is no part of a
// listing: the window keeps what came, says why it came no further, and saves nothing.
TEST_F(ReportWindowTest, AListingThatComesNoFurtherSaysWhyAndKeepsWhatCame)
{
    constexpr int Words = BlockedListing::pagedAbove + 1;
    constexpr int PerPage = BlockedListing::recordsPerPage;
    const StreamedListing stream(Words, Words, 1000);
    const Report whole(StreamedListing::whole(Words));
    // Cut where the next part would start.
    const qsizetype middle = stream.endOfRecord(PerPage);
    // An empty after means the pipe closed, tested through inputEnded(). Sixty-four 'x' bytes are
    // input that no listing would bring, and the window must refuse it with the header error.
    const struct {
        QByteArray after;
        QString said;
    } cases[] = {
        {QByteArray(),
         QStringLiteral("The listing ended early, after %1 words: the editor stopped sending it.")
             .arg(PerPage)},
        {QByteArray(64, 'x'),
         QStringLiteral("The report could not be read: its header is too large.")},
    };
    for (const auto& [after, said] : cases) {
        SCOPED_TRACE(said.toStdString());
        ReportWindow& window = open(stream.started());
        window.show();
        // Each case first receives up to the end of the first page, so that page is already whole
        // before the failure.
        window.receive(
            QByteArrayView(stream.bytes).sliced(stream.headerEnd, middle - stream.headerEnd));
        if (after.isEmpty())
            window.inputEnded();
        else
            window.receive(after);
        EXPECT_EQ(window.listingState(), said);
        EXPECT_EQ(messageOf(window), said);
        EXPECT_TRUE(m_view->shown == pageOf(whole)) << "the first page stays";
        // Nothing more is taken, and nothing saved.
        window.receive(QByteArrayView(stream.bytes).sliced(middle));
        EXPECT_FALSE(window.isComplete());
        try {
            window.saveDocument(path("half.html"));
            ADD_FAILURE() << "half a listing saved";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(QString::fromStdString(error.what()),
                      QStringLiteral("The listing cannot be saved: it ended before it was "
                                     "complete."));
        }
        EXPECT_FALSE(QFile::exists(path("half.html")));
    }
}
