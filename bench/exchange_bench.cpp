// Imports a generated Anki deck of 100,000 notes and a generated KVTML file of 100 MB with
// lumo-vocab, each in a process of its own, and prints the time and the peak memory of each
// beside its goal. The files are made once in FOLDER and kept for the next run.
//
//   build/bench/exchange_bench FOLDER
#include "bench/Figures.h"
#include "bench/GeneratedDictionary.h"
#include "tools/DictionaryImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

constexpr int DeckNotes = 100000;
constexpr qint64 KvtmlBytes = 100LL * 1024 * 1024;

struct Run {
    double seconds = 0;
    double peakMegabytes = 0;
};

// lumo-vocab import DICT SOURCE in a process of its own, whose own peak memory the kernel
// reports when it ends.
Run import(const QString& dictionary, const QString& source)
{
    QFile::remove(dictionary);
    const QByteArray tool = QFile::encodeName(QStringLiteral(LUMO_VOCAB_TOOL));
    const QByteArray target = QFile::encodeName(dictionary);
    const QByteArray from = QFile::encodeName(source);
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(tool.constData(), tool.constData(), "import", target.constData(), from.constData(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage {
    };
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        qFatal("lumo-vocab import %s failed", from.constData());
    return {timer.nsecsElapsed() / 1e9, usage.ru_maxrss / 1024.0};
}

// The KVTML file: entries like a trainer's, until the file has reached its size.
void writeKvtml(const QString& path)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    out.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\">\n"
              " <identifiers>\n  <identifier id=\"0\"><name>English</name><locale>en</locale>"
              "</identifier>\n  <identifier id=\"1\"><name>Bulgarian</name><locale>bg</locale>"
              "</identifier>\n </identifiers>\n <entries>\n");
    QByteArray buffer;
    for (qint64 i = 0; out.size() + buffer.size() < KvtmlBytes; ++i) {
        buffer += "  <entry id=\"" + QByteArray::number(i) +
                  "\">\n   <translation id=\"0\">\n    <text>word " + QByteArray::number(i) +
                  "</text>\n    <pronunciation>wɜːd</pronunciation>\n    <grade><currentgrade>" +
                  QByteArray::number(i % 8) +
                  "</currentgrade><count>3</count><errorcount>1</errorcount></grade>\n"
                  "   </translation>\n   <translation id=\"1\">\n    <text>дума номер " +
                  QByteArray::number(i) + "\nслово</text>\n   </translation>\n  </entry>\n";
        if (buffer.size() > 1 << 20) {
            out.write(buffer);
            buffer.clear();
        }
    }
    out.write(buffer + " </entries>\n</kvtml>\n");
}

// The time beside its goal in seconds, when it has one, and the peak memory beside its goal.
void print(const QString& what, const Run& run, double timeGoal)
{
    const QString seconds = QStringLiteral("%1 s").arg(run.seconds, 0, 'f', 2);
    if (timeGoal > 0)
        Figures::goal(what, seconds, QStringLiteral("under %1 s").arg(timeGoal),
                      run.seconds < timeGoal);
    else
        std::printf("%s: %s\n", qPrintable(what), qPrintable(seconds));
    Figures::goal(QStringLiteral("peak memory of the ") + what,
                  QStringLiteral("%1 MB").arg(run.peakMegabytes, 0, 'f', 1),
                  QStringLiteral("under 150 MB"), run.peakMegabytes < 150);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fputs("usage: exchange_bench FOLDER\n", stderr);
        return 2;
    }
    const QDir folder(app.arguments()[1]);
    QDir().mkpath(folder.path());

    const QString deck = folder.filePath(QStringLiteral("deck-100000.apkg"));
    if (!QFileInfo::exists(deck)) {
        const QString words = folder.filePath(QStringLiteral("deck-words.db"));
        generateDictionary(words, DeckNotes);
        exportDictionary(words, deck);
    }
    const QString kvtml = folder.filePath(QStringLiteral("words-100mb.kvtml"));
    if (!QFileInfo::exists(kvtml))
        writeKvtml(kvtml);

    print(QStringLiteral("import of a 100,000-note Anki deck"),
          import(folder.filePath(QStringLiteral("from-deck.db")), deck), 3);
    print(QStringLiteral("import of a 100 MB KVTML file"),
          import(folder.filePath(QStringLiteral("from-kvtml.db")), kvtml), 0);
    return 0;
}
