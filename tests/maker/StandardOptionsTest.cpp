/*
 * Starts each of the four programs as a child process with --version and then with --help, and
 * checks what they print against the texts in MakerInfo. Each answer is gathered by ask, which
 * strips every display setting from the child's environment, so these checks also prove that a
 * program answers both options before it needs a screen. Both tests walk the programs table under
 * SCOPED_TRACE, so a failure names the program it came from.
 */
#include "maker/MakerInfo.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace
{

// The name is the text a program must print for itself; the file is the path that ask starts.
struct Program {
    const char* name;
    const char* file;
};

const Program programs[] = {
    {"wordbench", LUMO_WORDBENCH},
    {"wordglow", LUMO_WORDGLOW},
    {"lumo-vocab", LUMO_VOCAB_TOOL},
    {"lumo-frames", LUMO_FRAMES_TOOL},
};

// An exitCode of -1 stands for a timeout or a crash, and neither can pass the tests' zero check.
struct Answer {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program without any display: one that made its application object before answering
// would abort here instead of answering.
Answer ask(const char* file, const QString& option)
{
    // The child starts from the test's own environment minus these three names, so it sees no X or
    // Wayland display and does not inherit the offscreen platform that main sets.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QString::fromLocal8Bit(file), {option});
    Answer answer;
    // After ten seconds the child is killed and reaped, so no process outlives the test; the
    // untouched Answer, with -1, is returned.
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return answer;
    }
    // A crashed program counts as -1 even though exitCode still holds a number.
    answer.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    answer.out = QString::fromUtf8(process.readAllStandardOutput());
    answer.err = QString::fromUtf8(process.readAllStandardError());
    return answer;
}

TEST(StandardOptions, VersionNamesProgramPackageAndVersionThenTheCopyrightAndTheWordsSource)
{
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name);
        const Answer answer = ask(program.file, QStringLiteral("--version"));
        EXPECT_EQ(answer.exitCode, 0);
        EXPECT_EQ(answer.err, QString());
        EXPECT_EQ(answer.out, QString::fromUtf8(program.name) +
                                  QStringLiteral(" (Lumo Vocabulary) ") +
                                  QString::fromUtf8(Maker::Version) + u'\n' +
                                  QString::fromUtf8(Maker::CopyrightLine) + u'\n' +
                                  QString::fromUtf8(Maker::WordsLine) + u'\n');
    }
}

TEST(StandardOptions, HelpShowsTheProgramsUsageAndBothOptionsWithoutADisplay)
{
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name);
        const Answer answer = ask(program.file, QStringLiteral("--help"));
        EXPECT_EQ(answer.exitCode, 0);
        EXPECT_EQ(answer.err, QString());
        EXPECT_TRUE(answer.out.startsWith(QStringLiteral("Usage: ") +
                                          QString::fromUtf8(program.name) + u' '))
            << answer.out.toStdString();
        // Both option lines must appear exactly, with their leading spaces and aligned
        // descriptions.
        for (const char* line : {"      --help     display this help and exit\n",
                                 "      --version  output version information and exit\n"})
            EXPECT_TRUE(answer.out.contains(QString::fromLatin1(line))) << answer.out.toStdString();
        EXPECT_TRUE(answer.out.endsWith(QStringLiteral("Home page: <http://") +
                                        QString::fromUtf8(Maker::HomePage) + QStringLiteral(">\n")))
            << answer.out.toStdString();
    }
}

} // namespace
