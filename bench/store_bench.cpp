// Opens a dictionary through the saver's store and reads 10,000 random words, then has the
// sqlite3 command-line tool run the same statements on the same file, and prints both times and
// their ratio. With --generate N it first writes a dictionary of N generated words. With --server
// it then copies the dictionary to a PostgreSQL server of its own, on a Unix socket, and times the
// same reads there beside the file's.
//
//   build/bench/store_bench [--generate N] [--server] DICT
#include "bench/Figures.h"
#include "bench/GeneratedDictionary.h"
#include "bench/ServerCopy.h"
#include "platform/ProgramVariant.h"
#include "store/ScreenSaverDataModule.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

constexpr int Reads = 10000;
constexpr int Rounds = 5;

double timeStore(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    TScreenSaverDataModule store(ProgramVariant::Saver);
    QStringList messages;
    store.OpenDatabase(path, messages);
    if (!messages.isEmpty())
        qFatal("%s", qPrintable(messages.join('\n')));
    TEnBgRecord record;
    for (int i = 0; i < Reads; ++i)
        store.ReadRandomRecord(record);
    return timer.nsecsElapsed() / 1e6;
}

// The same statements the store runs: the highest ID once, then one select per word.
QString writeScript(qint32 maxId)
{
    QTemporaryFile script;
    script.setAutoRemove(false);
    if (!script.open())
        qFatal("cannot write the sqlite3 script");
    script.write("select Max(ID) as MAXID from English;\n");
    for (int i = 0; i < Reads; ++i)
        script.write(QByteArray("select * from English where ID = ") +
                     QByteArray::number(1 + (i * 7919) % std::max(maxId, 1)) + ";\n");
    return script.fileName();
}

double timeSqlite3(const QString& path, const QString& script)
{
    QProcess sqlite;
    sqlite.setStandardInputFile(script);
    sqlite.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), path});
    if (!sqlite.waitForFinished(-1) || sqlite.exitCode() != 0)
        qFatal("sqlite3 failed: %s", sqlite.readAllStandardError().constData());
    return timer.nsecsElapsed() / 1e6;
}

// The same reads on a copy of the dictionary on a server, through its Unix socket, beside the
// file's time.
void timeOnServer(const QString& path, double fileMs)
{
    const QString uri = ServerCopy::of(path);
    std::vector<double> times;
    for (int round = 0; round < Rounds; ++round)
        times.push_back(timeStore(uri));
    ServerCopy::stop();
    const double ms = Figures::median(times);
    const QString name = QFileInfo(path).fileName();
    std::printf("%s on the server: OpenDatabase + %d ReadRandomRecord: %.1f ms (%.3f ms a pick); "
                "the file: %.1f ms; ratio %.2f (median of %d)\n",
                qPrintable(name), Reads, ms, ms / Reads, fileMs, ms / fileMs, Rounds);
    Figures::goal(QStringLiteral("random pick on a server vs the file, %1").arg(name),
                  QStringLiteral("%1x").arg(ms / fileMs, 0, 'f', 2), QStringLiteral("at most 3x"),
                  ms / fileMs <= 3);
    Figures::goal(QStringLiteral("random pick on a server, each (OpenDatabase + %1 "
                                 "ReadRandomRecord, divided), %2")
                      .arg(Reads)
                      .arg(name),
                  QStringLiteral("%1 ms").arg(ms / Reads, 0, 'f', 3), QStringLiteral("under 1 ms"),
                  ms / Reads < 1);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool server = args.removeAll(QStringLiteral("--server")) > 0;
    if (args.size() == 3 && args[0] == QLatin1String("--generate")) {
        QElapsedTimer timer;
        timer.start();
        generateDictionary(args[2], args[1].toInt());
        std::printf("generated %d words in %.0f ms\n", args[1].toInt(), timer.elapsed() * 1.0);
        args = args.mid(2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: store_bench [--generate N] [--server] DICT\n");
        return 2;
    }
    const QString path = args[0];

    TScreenSaverDataModule probe(ProgramVariant::Saver);
    QStringList messages;
    probe.OpenDatabase(path, messages);
    const qint32 maxId = probe.QueryMaxId();
    probe.CloseDatabase();
    const QString script = writeScript(maxId);

    std::vector<double> ours, theirs;
    for (int round = 0; round < Rounds; ++round) {
        ours.push_back(timeStore(path));
        theirs.push_back(timeSqlite3(path, script));
    }
    QFile::remove(script);
    const double a = Figures::median(ours), b = Figures::median(theirs);
    std::printf("%s: %d words; OpenDatabase + %d ReadRandomRecord: %.1f ms; sqlite3, same "
                "statements: %.1f ms; ratio %.2f (median of %d)\n",
                qPrintable(path), maxId, Reads, a, b, a / b, Rounds);
    Figures::goal(QStringLiteral("random pick (OpenDatabase + %1 ReadRandomRecord) vs sqlite3, %2")
                      .arg(Reads)
                      .arg(QFileInfo(path).fileName()),
                  QStringLiteral("%1x").arg(a / b, 0, 'f', 2), QStringLiteral("at most 0.8x"),
                  a / b <= 0.8);
    if (server)
        timeOnServer(path, a);
    return 0;
}
