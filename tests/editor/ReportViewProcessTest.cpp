#include "editor/ReportViewProcess.h"

#include "tests/TestEnvironment.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <optional>

using namespace ReportDocuments;

namespace
{

Report smallListing()
{
    ListingDocument listing;
    for (int word = 1; word <= 150; ++word)
        listing.addRecord(QStringLiteral("word%1").arg(word), QStringLiteral("дума"), QString());
    listing.finish();
    return Report(listing);
}

qint64 sentSize(const Report& report)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    report.writeTo(buffer);
    return bytes.size();
}

} // namespace

// Real programs in place of the report program: shell scripts that do what it might.
class ReportViewProcessTest : public TempEnvTest
{
protected:
    QString script(const QString& name, const QString& body,
                   const QString& firstLine = QStringLiteral("#!/bin/sh"))
    {
        const QString file = path(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write((firstLine + u'\n' + body + u'\n').toUtf8());
        out.close();
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ExeOwner);
        return file;
    }

    // Shows report through program with a window of the editor's open, typing into it while the
    // program runs and after: what arrived is kept in typedMeanwhile and typedAfter.
    void show(const Report& report, const QString& program, quint64 transientFor = 0)
    {
        QLineEdit mainWindow;
        mainWindow.show();
        QTimer::singleShot(0, &mainWindow, [&] {
            QTest::keyClicks(&mainWindow, QStringLiteral("a"));
            typedMeanwhile = mainWindow.text();
            greyedMeanwhile = !mainWindow.isEnabled();
        });
        const auto typeAfter = [&] {
            QTest::keyClicks(&mainWindow, QStringLiteral("b"));
            typedAfter = mainWindow.text();
        };
        try {
            showReport(report, program, transientFor);
        } catch (...) {
            typeAfter();
            throw;
        }
        typeAfter();
    }

    std::optional<QString> typedMeanwhile;
    bool greyedMeanwhile = true;
    QString typedAfter;
};

TEST_F(ReportViewProcessTest, TheProgramGetsTheReportThroughItsInputWhileTheEditorWaits)
{
    const Report report = smallListing();
    const QString received = path("received");
    // Reads exactly the report: the editor keeps the pipe open until the program ends.
    show(
        report,
        script(QStringLiteral("view"),
               QStringLiteral("head -c %1 > '%2'; sleep 0.2").arg(sentSize(report)).arg(received)));

    EXPECT_EQ(typedMeanwhile, QString()) << "the editor's windows took input meanwhile";
    EXPECT_FALSE(greyedMeanwhile) << "the editor's windows look as they did";
    EXPECT_EQ(typedAfter, QStringLiteral("b"));
    QFile file(received);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Report got = Report::readFrom(file);
    EXPECT_TRUE(got.isListing());
    EXPECT_EQ(got.text(), report.text());
    EXPECT_TRUE(file.atEnd()) << "nothing follows the report";
}

// The program is told the editor's window to stand over, and says when its window has closed:
// the editor takes input again from then on, while the program, its web engine shutting down,
// may still take a while to end.
TEST_F(ReportViewProcessTest, TheEditorTakesInputAgainAsSoonAsTheWindowHasClosed)
{
    const Report report = smallListing();
    const QString arguments = path("arguments");
    const QString release = path("release");
    const QString ended = path("ended");
    // It ends on its own after ten seconds at most, should the editor wait for it.
    show(report,
         script(QStringLiteral("view"),
                QStringLiteral("echo \"$@\" > '%1'; head -c %2 > /dev/null; "
                               "printf 'window closed\\n'; i=0; "
                               "while [ ! -e '%3' ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); "
                               "done; touch '%4'")
                    .arg(arguments)
                    .arg(sentSize(report))
                    .arg(release, ended)),
         4242);

    EXPECT_FALSE(QFile::exists(ended)) << "the editor waited for the program to end";
    EXPECT_EQ(typedMeanwhile, QString());
    EXPECT_EQ(typedAfter, QStringLiteral("b")) << "a key typed after the window closed was lost";
    QFile file(arguments);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("--transient-for 4242\n"));
    // The program ends by itself, unhindered.
    QFile(release).open(QIODevice::WriteOnly);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(ended); }, 10000));
}

TEST_F(ReportViewProcessTest, AProgramThatCannotStartOrFailsGivesAClearError)
{
    const struct {
        QString program;
        const char* said;
    } cases[] = {
        {path("no-such-program"), "The program that shows the information window is missing: "},
        {script(QStringLiteral("no-interpreter"), QString(), "#!/no/such/interpreter"),
         "The information window could not be started: "},
        {script(QStringLiteral("crash"), QStringLiteral("kill -SEGV $$")),
         "The information window ended unexpectedly."},
        {script(QStringLiteral("refuse"),
                QStringLiteral("echo 'The report could not be read: it ends early.'; exit 1")),
         "The information window could not be shown: The report could not be read: it ends "
         "early."},
        {script(QStringLiteral("silent"), QStringLiteral("exit 3")),
         "The information window could not be shown: exit code 3"},
    };
    for (const auto& [program, said] : cases) {
        typedAfter.clear();
        try {
            show(smallListing(), program);
            ADD_FAILURE() << "no error from " << program.toStdString();
        } catch (const std::runtime_error& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(QLatin1String(said)))
                << error.what();
        }
        EXPECT_EQ(typedAfter, QStringLiteral("b")) << "the editor takes input again after " << said;
    }
}

TEST_F(ReportViewProcessTest, TheReportProgramRefusesWhatIsNotAReport)
{
    const struct {
        QByteArray input;
        const char* said;
    } cases[] = {
        {QByteArray(), "The report could not be read: it ends early.\n"},
        {QByteArray("<html></html>"), "The report could not be read: its header is too large.\n"}};
    for (const auto& [input, said] : cases) {
        QProcess program;
        program.start(reportViewProgram(), {});
        ASSERT_TRUE(program.waitForStarted()) << reportViewProgram().toStdString();
        program.write(input);
        program.closeWriteChannel();
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1);
        EXPECT_EQ(program.readAllStandardOutput().toStdString(), said);
    }
}

// The report program is looked for only beside the editor, in its private library folder: the
// same place installed as in the build tree, and never a path of the machine it was built on.
TEST_F(ReportViewProcessTest, TheReportProgramIsFoundInTheEditorsPrivateFolderOnly)
{
    EXPECT_EQ(reportViewProgram(QStringLiteral("/usr/bin")),
              QStringLiteral("/usr/lib/lumo-vocabulary/lumo-reportview"));
    // This test program stands in the build tree as the editor does.
    EXPECT_EQ(QFileInfo(reportViewProgram()).canonicalFilePath(),
              QFileInfo(QStringLiteral(LUMO_REPORT_VIEW)).canonicalFilePath());

    // An editor copied elsewhere without it says which program is missing, and where.
    ASSERT_TRUE(QDir().mkpath(path("bin")));
    const QString missing = reportViewProgram(path("bin"));
    EXPECT_EQ(missing, path("lib/lumo-vocabulary/lumo-reportview"));
    try {
        show(smallListing(), missing);
        ADD_FAILURE() << "no error for a missing report program";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("The program that shows the information window is missing: ") +
                      missing);
    }
    EXPECT_EQ(typedAfter, QStringLiteral("b")) << "the editor takes input again";
}
