/*
 * Checks that report documents, the report window and the report program follow the desktop's
 * language, with Bulgarian and English cases side by side. Each test holds a LanguageScope for its
 * whole body, and the documents and windows built inside that scope are expected in its language.
 * Quoted data stays as it was given: the dictionary path and the last filled word. The window
 * checks go through a fixture that builds a ReportWindow over a view that shows nothing. The last
 * test runs the report program as a child process with only LANGUAGE changed, and compares what it
 * prints about an empty report.
 */
#include "reports/ReportDocuments.h"
#include "reports/ReportView.h"
#include "reports/ReportWindow.h"

#include "tests/InterfaceTexts.h"
#include "tests/TestEnvironment.h"

#include <QAction>
#include <QIODevice>
#include <QProcess>
#include <memory>

using namespace ReportDocuments;

namespace
{

// Shows nothing; keeps the actions the window offers on its view.
class SilentView : public QWidget, public ReportView
{
public:
    explicit SilentView(QWidget* parent) : QWidget(parent) {}
    QWidget* widget() override { return this; }
    // The document is ignored because these tests only read the window's own texts and actions,
    // never the page.
    void setDocument(const std::function<QIODevice*(const QString&)>&) override {}
    void reloadDocument() override {}
    void setStatusTextHandler(const std::function<void(const QString&)>&) override {}
    void setContextActions(const QList<QAction*>& actions) override { contextActions = actions; }
    // Reports "not found" at once, so a search never leaves a callback pending.
    void findText(const QString&, bool, const std::function<void(bool)>& done) override
    {
        done(false);
    }
    void printToPdf(const QString&, const std::function<void(bool)>&) override {}

    QList<QAction*> contextActions;
};

// Both records sit at level 0. The data file path holds Cyrillic letters, and the last filled word
// is spelled like an English heading, so a Bulgarian page must translate the heading but keep the
// word as given.
Statistics someStatistics()
{
    Statistics statistics;
    statistics.total = 2;
    statistics.levelCounts[0] = 2;
    statistics.dataFile = QStringLiteral("/home/ученик/english.mdb");
    statistics.lastFilledWord = QStringLiteral("Word Level");
    return statistics;
}

TEST(ReportLanguage, DocumentsNameTheirHeadingsInBulgarianAndQuoteTheDictionaryAsItIs)
{
    const LanguageScope bulgarian{QLocale(QLocale::Bulgarian, QLocale::Bulgaria)};
    // The document comes as UTF-8 bytes and is decoded before the Cyrillic headings are searched
    // for.
    const QString page = QString::fromUtf8(statisticsDocument(someStatistics()));
    for (const char* heading : {"<title>Справка</title>", ">Ниво на думата<", ">Брой<",
                                "<b>Файл на речника</b> /home/ученик/english.mdb",
                                "<b>Последно въведена дума <font color=\"red\">Word Level<"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(heading))) << heading;
    // No English heading may be left untranslated on the Bulgarian page.
    EXPECT_FALSE(page.contains(u"DataBase File"_qs));
    // The page index is zero-based: pageBar(0, 2) is the first of two pages and is shown as "1 of
    // 2". First and Previous are plain text, while Next and Last both link to ?page=2.
    EXPECT_EQ(QString::fromUtf8(BlockedListing::pageBar(0, 2)),
              u"<p style=\"background:#DDDDDD;padding:4px\">Първа | Предишна | Страница 1 от 2 | "
              u"<a href=\"?page=2\" style=\"color:navy\">Следваща</a> | "
              u"<a href=\"?page=2\" style=\"color:navy\">Последна</a></p>\r\n"_qs);
}

TEST(ReportLanguage, DocumentsKeepTheirEnglishHeadingsInEnglish)
{
    const LanguageScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
    const QString page = QString::fromUtf8(statisticsDocument(someStatistics()));
    for (const char* heading : {"<title>Report</title>", ">Word Level<", ">Count<",
                                "<b>DataBase File</b> /home/ученик/english.mdb",
                                "<b>Last filled word <font color=\"red\">Word Level<"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(heading))) << heading;
    // pageBar(1, 2) is the last page, so the links flip: First and Previous point to ?page=1,
    // while Next and Last are plain text.
    EXPECT_EQ(QString::fromUtf8(BlockedListing::pageBar(1, 2)),
              u"<p style=\"background:#DDDDDD;padding:4px\"><a href=\"?page=1\" "
              u"style=\"color:navy\">First</a> | <a href=\"?page=1\" style=\"color:navy\">"
              u"Previous</a> | Page 2 of 2 | Next | Last</p>\r\n"_qs);
}

// The helper builds one window over a statistics report and checks its title, its find label and
// its actions in whatever language is in scope.
class ReportWindowLanguageTest : public TempEnvTest
{
protected:
    void expectWindowTexts(const char* title, const char* find, const QStringList& actions)
    {
        SilentView* view = nullptr;
        // The window calls the factory with itself as parent, and the lambda keeps the view it
        // made.
        ReportWindow window(Report(statisticsDocument(someStatistics())), [&](QWidget* parent) {
            view = new SilentView(parent);
            return view;
        });
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(title));
        // The label is found by object name, and ASSERT_NE ends the helper early if it is missing.
        QObject* findLabel = window.findChild<QObject*>(QStringLiteral("FindLabel"));
        ASSERT_NE(findLabel, nullptr);
        EXPECT_EQ(shownText(*findLabel), QString::fromUtf8(find));
        QStringList offered;
        // Only presence is checked: the window may offer more actions than those listed.
        for (QAction* action : window.actions())
            offered.append(action->text());
        for (const QString& action : actions)
            EXPECT_TRUE(offered.contains(action)) << action.toStdString();
        // Every text the environment reports as not fitting is a separate failure, so longer
        // translations are checked for clipping too.
        for (const std::string& cut : textsThatDoNotFit(window))
            ADD_FAILURE() << cut;
    }
};

TEST_F(ReportWindowLanguageTest, SpeaksBulgarianOnABulgarianDesktop)
{
    const LanguageScope bulgarian{QLocale(QLocale::Bulgarian, QLocale::Bulgaria)};
    expectWindowTexts("Информация",
                      "Търсене:", {u"Търсене..."_qs, u"Запиши като..."_qs, u"Печат в PDF..."_qs});
}

TEST_F(ReportWindowLanguageTest, KeepsItsEnglishTextsInEnglish)
{
    const LanguageScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
    expectWindowTexts("Information",
                      "Find:", {u"Find..."_qs, u"Save As..."_qs, u"Print to PDF..."_qs});
}

// The report program reads the report before its application object exists; what it says of a
// report it cannot read (the editor shows it) is in the desktop's language all the same.
TEST(ReportLanguage, TheProgramRefusesWhatIsNotAReportInTheDesktopsLanguage)
{
    // Each case pairs a LANGUAGE value with the exact text expected on standard output, trailing
    // newline included.
    const struct {
        const char* language;
        const char* said;
    } cases[] = {
        {"bg", "Справката не може да бъде прочетена: свършва преждевременно.\n"},
        {"en", "The report could not be read: it ends early.\n"},
    };
    for (const auto& [language, said] : cases) {
        SCOPED_TRACE(language);
        QProcess program;
        // The whole system environment is copied so that only LANGUAGE differs from the parent.
        // insert replaces any LANGUAGE already set.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"LANGUAGE"_qs, QLatin1String(language));
        program.setProcessEnvironment(environment);
        // LUMO_REPORT_VIEW is a build-time macro giving the program's path. The ASSERT below
        // prints it when the program cannot start.
        program.start(QStringLiteral(LUMO_REPORT_VIEW), {});
        ASSERT_TRUE(program.waitForStarted()) << LUMO_REPORT_VIEW;
        // Closing stdin at once gives the program an empty report, which it must refuse as ending
        // early.
        program.closeWriteChannel();
        // The program gets up to ten seconds. A refusal must exit with code 1, and the message is
        // read from standard output, not standard error.
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitCode(), 1);
        EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()), QString::fromUtf8(said));
    }
}

} // namespace
