// The speech engine's cost to the editor and the dictionary tool: the engine's first load in a
// fresh process, the IPA of one word once it is loaded (over every word of DICT), and
// `lumo-vocab transcribe --all` over a copy of DICT, as words per second.
//
//   build/bench/speech_bench DICT
#include "bench/Figures.h"
#include "speech/SpeechEngine.h"
#include "tools/DictionaryTranscribe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace
{

// How many fresh child processes firstLoads starts, each measuring one first load; an odd count
// leaves the median a single middle run.
constexpr int LoadRounds = 7;

// Converts the timer's nanoseconds to milliseconds as a double, so sub-millisecond times keep
// their fraction: 1,234,567 ns gives 1.234567 ms.
double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Run as a child: the first load of this process, in milliseconds, on stdout.
int firstLoad()
{
    // The timer starts before the engine is constructed, so the figure covers construction as well
    // as load.
    QElapsedTimer timer;
    timer.start();
    SpeechEngine engine;
    engine.load();
    std::printf("%.3f\n", msSince(timer));
    return 0;
}

std::vector<double> firstLoads()
{
    std::vector<double> times;
    for (int i = 0; i < LoadRounds; ++i) {
        QProcess child;
        // Starts this same executable with --first-load, so each round pays the load in a process
        // that has loaded nothing before.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first-load")});
        // A child that runs longer than 60 s, or exits with a non-zero code, stops the whole
        // benchmark with the child's standard error, so a failed round is never counted as a time.
        if (!child.waitForFinished(60000) || child.exitCode() != 0)
            qFatal("the first-load run failed: %s", child.readAllStandardError().constData());
        // Trimming drops the newline that firstLoad prints after the number.
        times.push_back(child.readAllStandardOutput().trimmed().toDouble());
    }
    return times;
}

QStringList wordsOf(const QString& path)
{
    QStringList words;
    {
        // A connection named "words" leaves the default connection alone; the inner block destroys
        // db and query before removeDatabase runs, because Qt removes a connection only once
        // nothing uses it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "words");
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(path));
        QSqlQuery query(db);
        // Words come in ID order from the ENAME column; an empty table gives an empty list, and
        // the loop below then times nothing.
        query.exec(QStringLiteral("SELECT ENAME FROM English ORDER BY ID"));
        while (query.next())
            words.append(query.value(0).toString());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("words"));
    return words;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // Child mode is chosen only when this is the one and only argument.
    if (arguments == QStringList{QStringLiteral("--first-load")})
        return firstLoad();
    if (arguments.size() != 1) {
        std::fputs("usage: speech_bench DICT\n", stderr);
        return 2;
    }
    const QString dictionary = arguments[0];

    const std::vector<double> loads = firstLoads();
    std::printf("speech engine, first load in a fresh process: median %.1f ms, largest %.1f ms "
                "(%d runs)\n",
                Figures::median(loads), Figures::percentile(loads, 1.0), LoadRounds);
    Figures::goal(QStringLiteral("speech engine's first load in a fresh process (median)"),
                  QStringLiteral("%1 ms").arg(Figures::median(loads), 0, 'f', 1),
                  QStringLiteral("at most 300 ms"), Figures::median(loads) <= 300);

    const QStringList words = wordsOf(dictionary);
    SpeechEngine engine;
    // Loaded once before the loop, so the per-word times exclude loading.
    engine.load();
    std::vector<double> times;
    times.reserve(size_t(words.size()));
    for (const QString& word : words) {
        QElapsedTimer timer;
        timer.start();
        // The transcription is thrown away; only the time of the call is kept.
        engine.transcription(word);
        times.push_back(msSince(timer));
    }
    std::printf("IPA of one word, engine loaded, %lld words: median %.3f ms, 99th percentile "
                "%.3f ms, largest %.3f ms\n",
                static_cast<long long>(words.size()), Figures::median(times),
                Figures::percentile(times, 0.99), Figures::percentile(times, 1.0));
    // Judged on the largest per-word time (percentile 1.0), not the median, so one slow word is
    // enough to miss the goal.
    Figures::goal(QStringLiteral("IPA of one word, engine loaded (largest)"),
                  QStringLiteral("%1 ms").arg(Figures::percentile(times, 1.0), 0, 'f', 3),
                  QStringLiteral("at most 5 ms"), Figures::percentile(times, 1.0) <= 5);

    // The run works on a copy inside a temporary directory that is deleted when scratch goes out
    // of scope, leaving DICT as it was.
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("copy.db"));
    if (!QFile::copy(dictionary, copy))
        qFatal("cannot copy %s", qPrintable(dictionary));
    QElapsedTimer timer;
    timer.start();
    // The lambda reuses the engine already loaded above, so this time excludes loading; progress
    // is left empty.
    const TranscribeCounts counts = transcribeDictionary(
        copy, [&engine](const QString& word) { return engine.transcription(word); },
        {.all = true, .progress = {}});
    const double seconds = msSince(timer) / 1000.0;
    // Words counted as done are those transcribed plus those without a transcription; cut words
    // are printed apart and not added.
    const qint64 done = counts.transcribed + counts.withoutOne;
    std::printf("transcribe --all: %lld words in %.2f s, %.0f words/s (%lld cut, %lld without "
                "one)\n",
                static_cast<long long>(done), seconds, double(done) / seconds,
                static_cast<long long>(counts.cut), static_cast<long long>(counts.withoutOne));
    return 0;
}
