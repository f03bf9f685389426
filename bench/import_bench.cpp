// Imports a generated tab-separated file of about SIZE megabytes (200 when not given) with
// lumo-vocab, into a new dictionary and then into that one again, and prints the time and the
// tool's peak memory of each beside the goal.
//
//   build/bench/import_bench LUMO-VOCAB WORKDIR [SIZE]
#include "bench/Figures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <cstdio>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

constexpr double GoalMb = 100;

// Lines of about the width of a real word list's: a word, its transcription, two senses.
qint64 writeSource(const QString& path, qint64 megabytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write("English\tTranscription\tBulgarian\tLevel\n");
    qint64 words = 0;
    QByteArray chunk;
    while (file.size() < megabytes * 1024 * 1024) {
        chunk.clear();
        for (int i = 0; i < 10000; ++i, ++words) {
            chunk += "word" + QByteArray::number(words) + "\tˈwɜːd" +
                     QByteArray::number(words % 97) + "\tдума номер " + QByteArray::number(words) +
                     "\\nслово, реч, израз\t" + QByteArray::number(words % 10) + "\n";
        }
        file.write(chunk);
    }
    return words;
}

struct Run {
    double seconds = 0;
    double peakMb = 0;
    bool ok = false;
};

// Runs the tool as the only child, so that the largest resident size of the children is its own.
Run import(const QString& tool, const QString& dictionary, const QString& source)
{
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The tool's summary and progress would come between the figures.
        const int nowhere = ::open("/dev/null", O_WRONLY);
        ::dup2(nowhere, STDOUT_FILENO);
        ::dup2(nowhere, STDERR_FILENO);
        const QByteArray program = QFile::encodeName(tool);
        const QByteArray into = QFile::encodeName(dictionary);
        const QByteArray from = QFile::encodeName(source);
        ::execl(program.constData(), program.constData(), "import", into.constData(),
                from.constData(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    Run run;
    run.seconds = timer.nsecsElapsed() / 1e9;
    run.peakMb = usage.ru_maxrss / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        qFatal("usage: import_bench LUMO-VOCAB WORKDIR [SIZE-MB]");
    const qint64 megabytes = args.size() > 2 ? args[2].toLongLong() : 200;
    QDir().mkpath(args[1]);
    const QString source = QDir(args[1]).filePath(QStringLiteral("import-bench.tsv"));
    const QString dictionary = QDir(args[1]).filePath(QStringLiteral("import-bench.db"));
    const qint64 words = writeSource(source, megabytes);
    for (const char* into : {"a new dictionary", "that dictionary again"}) {
        if (into[0] == 'a')
            QFile::remove(dictionary);
        const Run run = import(args[0], dictionary, source);
        std::printf("import of a %lld MB tab-separated file (%lld words) into %s: %.1f s%s\n",
                    static_cast<long long>(megabytes), static_cast<long long>(words), into,
                    run.seconds, run.ok ? "" : " FAILED");
        Figures::goal(QStringLiteral("peak memory of the import of a %1 MB tab-separated file "
                                     "into %2")
                          .arg(megabytes)
                          .arg(QLatin1String(into)),
                      QStringLiteral("%1 MB").arg(run.peakMb, 0, 'f', 0),
                      QStringLiteral("under %1 MB").arg(GoalMb), run.ok && run.peakMb < GoalMb);
    }
    QFile::remove(source);
    QFile::remove(dictionary);
    return 0;
}
