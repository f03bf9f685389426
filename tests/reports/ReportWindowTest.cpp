#include "reports/ReportWindow.h"

#include "reports/ReportView.h"
#include "tests/TestEnvironment.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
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
    void setDocument(const std::function<QIODevice*(const QString&)>& open) override
    {
        const std::unique_ptr<QIODevice> device(open(QString()));
        shown = device->readAll();
    }
    void setStatusTextHandler(const std::function<void(const QString&)>& handler) override
    {
        statusText = handler;
    }
    void setContextActions(const QList<QAction*>& actions) override { contextActions = actions; }
    void findText(const QString& text, bool backward,
                  const std::function<void(bool)>& done) override
    {
        searches.append((backward ? QStringLiteral("<") : QStringLiteral(">")) + text);
        done(text == QLatin1String("apple"));
    }
    void printToPdf(const QString&, const std::function<void(bool)>&) override {}

    QByteArray shown;
    std::function<void(const QString&)> statusText;
    QList<QAction*> contextActions;
    QStringList searches;
};

Report listingOf(std::initializer_list<const char*> words)
{
    ListingDocument listing;
    for (const char* word : words)
        listing.addRecord(QString::fromUtf8(word), QStringLiteral("дума"), QString());
    listing.finish();
    return Report(listing);
}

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
        const std::unique_ptr<QIODevice> first(report.open(QString()));
        EXPECT_EQ(m_view->shown, first->readAll()) << "the view reads the report's first part";
        EXPECT_EQ(window.document(), report.text());
    }
}

TEST_F(ReportWindowTest, SavesTheDocumentExactlyAndSaysWhyItCannot)
{
    ReportWindow& window = open(listingOf({"a & b", "<b>c</b>"}));
    window.saveDocument(path("listing.html"));
    QFile saved(path("listing.html"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), window.document());

    try {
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
    m_view->statusText(QStringLiteral("http://www.morvane.example"));
    EXPECT_EQ(window.statusText(), QStringLiteral("http://www.morvane.example"));
    m_view->statusText(QString());
    EXPECT_EQ(window.statusText(), QString());

    QStringList shortcuts;
    for (const QAction* action : m_view->contextActions)
        shortcuts.append(action->shortcut().toString());
    EXPECT_EQ(shortcuts, (QStringList{"Ctrl+F", "Ctrl+S", "Ctrl+P"}));
}

TEST_F(ReportWindowTest, FindsAsTypedAndEscapeClosesTheFindBarThenTheWindow)
{
    ReportWindow& window = open(listingOf({"apple"}));
    window.show();
    auto* findBar = window.findChild<QWidget*>(QStringLiteral("FindBar"));
    auto* findEdit = window.findChild<QLineEdit*>(QStringLiteral("FindEdit"));
    auto* result = window.findChild<QLabel*>(QStringLiteral("FindResultLabel"));
    ASSERT_TRUE(findBar && findEdit && result);
    QAction* find = actionFor(window, QKeySequence::Find);
    QAction* escape = actionFor(window, QKeySequence(Qt::Key_Escape));
    ASSERT_TRUE(find && escape);

    find->trigger();
    EXPECT_TRUE(findBar->isVisible());
    findEdit->setText(QStringLiteral("pear"));
    EXPECT_EQ(result->text(), QStringLiteral("Not found"));
    findEdit->setText(QStringLiteral("apple"));
    EXPECT_EQ(result->text(), QString());
    EXPECT_EQ(m_view->searches, (QStringList{">pear", ">apple"}));

    escape->trigger();
    EXPECT_FALSE(findBar->isVisible());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(m_view->searches.last(), QStringLiteral(">")) << "the marks are cleared";
    escape->trigger();
    EXPECT_FALSE(window.isVisible());
}
