// Times the editor's table cursor, its grid model and the maintenance queries on dictionaries
// of any size, and prints the figures. Each dictionary is copied first, because appending and
// deleting change it. With --generate N PATH it first writes a dictionary of N generated words.
//
//   build/bench/table_bench [--generate N PATH]... DICT...
#include "bench/Figures.h"
#include "bench/GeneratedDictionary.h"
#include "platform/ProgramVariant.h"
#include "store/EnglishTableModel.h"
#include "store/ScreenSaverDataModule.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

// Nanoseconds to milliseconds as a double, keeping fractions of a millisecond.
double msSince(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// Times one call of work, so each measured step is exactly the body of the lambda passed in.
double timeMs(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return msSince(timer);
}

// Ends the run when OpenDatabase reports any message or leaves the table closed, so no figure is
// ever taken on a store that did not open.
void openStore(TScreenSaverDataModule& store, const QString& path)
{
    QStringList messages;
    store.OpenDatabase(path, messages);
    if (!messages.isEmpty() || !store.table().isOpen())
        qFatal("%s", qPrintable(messages.join('\n')));
}

void bench(const QString& original)
{
    // Works on a sibling copy named after the original; a leftover copy from an earlier run is
    // removed first, because QFile::copy does not overwrite an existing file.
    const QString path = original + QStringLiteral(".table-bench.db");
    QFile::remove(path);
    if (!QFile::copy(original, path))
        qFatal("cannot copy %s", qPrintable(original));

    std::vector<double> opens;
    // Five separate stores, each timed on its own open; the first time is printed apart from the
    // median.
    for (int i = 0; i < 5; ++i) {
        TScreenSaverDataModule store(ProgramVariant::Editor);
        opens.push_back(timeMs([&] { openStore(store, path); }));
    }

    TScreenSaverDataModule store(ProgramVariant::Editor);
    openStore(store, path);
    EnglishTable& table = store.table();
    // The model sits on the same table the cursor moves, so the screen reads below share the
    // store's state.
    EnglishTableModel model(table);
    const int n = table.rowCount();
    // Zero-based middle, printed plus one as a position: 1001 rows give middle 500, printed as
    // 501.
    const int middle = n / 2;
    std::printf("%s: %d words (a copy)\n", qPrintable(QFileInfo(original).fileName()), n);
    std::printf("  open of the table (OpenDatabase): first %.1f ms, median of 5 %.1f ms\n",
                opens.front(), Figures::median(opens));

    std::vector<double> firsts, lasts;
    // First and Last alternate, so each call moves the cursor across the whole table rather than
    // staying put.
    for (int i = 0; i < 101; ++i) {
        firsts.push_back(timeMs([&] { table.first(); }));
        lasts.push_back(timeMs([&] { table.last(); }));
    }
    const int steps = 10000;
    // The first read by position in a large table also walks the index once to note milestones.
    EnglishRow middleRow;
    // The same read twice: the first pays for noting milestones, the second shows the cost once
    // they are noted.
    const double milestones = timeMs([&] { middleRow = table.rowsAt(middle, 1).at(0); });
    const double again = timeMs([&] { middleRow = table.rowsAt(middle, 1).at(0); });
    std::printf("  row at position %d: first %.2f ms (%d milestones noted), again %.3f ms\n",
                middle + 1, milestones, table.milestoneCount(), again);
    // Next and Prior both start at the middle row, and Prior runs right after Next, walking back
    // over the rows Next just covered.
    table.locateId(middleRow.ID);
    const double nexts = timeMs([&] {
        for (int i = 0; i < steps; ++i)
            table.next();
    });
    const double priors = timeMs([&] {
        for (int i = 0; i < steps; ++i)
            table.prior();
    });
    std::printf("  First %.3f ms, Last %.3f ms (medians of 101); Next %.3f ms, Prior %.3f ms "
                "(means of %d steps from the middle)\n",
                Figures::median(firsts), Figures::median(lasts), nexts / steps, priors / steps,
                steps);

    // The search field looks the word up again at every keystroke.
    const QString word = middleRow.ENAME;
    std::vector<double> keystrokes;
    // One lookup per prefix, as the search field types them: "cat" gives "c", "ca", "cat"; the
    // cursor returns to the first row before each, so every lookup starts from the same place.
    for (qsizetype length = 1; length <= word.size(); ++length) {
        table.first();
        keystrokes.push_back(timeMs([&] { store.LocateWord(word.left(length)); }));
    }
    std::printf("  LocateWord, each keystroke of \"%s\" (position %d): median %.3f ms, "
                "max %.3f ms\n",
                qPrintable(word), middle + 1, Figures::median(keystrokes),
                *std::max_element(keystrokes.begin(), keystrokes.end()));

    int position = 0;
    std::vector<double> counted;
    for (int i = 0; i < 5; ++i) {
        // Coming from elsewhere, the cursor does not know the position of the row it lands on.
        table.first();
        table.locateId(middleRow.ID);
        counted.push_back(timeMs([&] { position = table.recNo(); }));
    }
    const double known = timeMs([&] { position = table.recNo(); });
    std::printf(
        "  RecNo of the row in the middle (%d) after a jump: counted %.3f ms (median of 5), "
        "then known %.4f ms\n",
        position, Figures::median(counted), known);

    const int screen = 50;
    // Reads every cell of 50 rows through model.data and counts the valid ones; any invalid cell
    // ends the run, so the times are for a fully filled screen.
    auto readScreen = [&](int from) {
        int filled = 0;
        for (int row = from; row < from + screen; ++row) {
            for (int column = 0; column < model.columnCount(); ++column)
                filled += model.data(model.index(row, column)).isValid();
        }
        if (filled != screen * model.columnCount())
            qFatal("the model left cells empty");
    };
    // The start row is n minus 100, kept between 0 and 500,000, leaving room for the second
    // screen: 1,000,000 rows give 500,000, and 300 rows give 200.
    const int at = std::min(500000, std::max(0, n - 2 * screen));
    // Cold reads rows the model has not fetched yet, the next screen reads further on, and the
    // third read returns to rows already held.
    const double coldScreen = timeMs([&] { readScreen(at); });
    const double nextScreen = timeMs([&] { readScreen(at + screen); });
    const double sameScreen = timeMs([&] { readScreen(at); });
    std::printf("  model, one screen of %d rows at row %d: %.2f ms cold, the next screen "
                "%.2f ms, the same again %.3f ms; rows held %d\n",
                screen, at, coldScreen, nextScreen, sameScreen, model.cachedRowCount());

    std::vector<double> appends;
    // Twenty-one distinct words, benchword0 to benchword20, with the last field cycling through 0
    // to 9.
    for (int i = 0; i < 21; ++i) {
        const TEnBgRecord record{QStringLiteral("benchword%1").arg(i), QStringLiteral("дума"),
                                 QStringLiteral("wɜːd"), i % 10};
        appends.push_back(timeMs([&] { store.AppendRecord(record); }));
    }
    std::printf("  AppendRecord: median %.2f ms of 21\n", Figures::median(appends));

    // The editor asks for the position at once to write its caption.
    // Processor time beside the time on the clock, which a busy machine stretches.
    std::vector<double> deletes, deleteCpu, captions;
    for (int i = 0; i < 3; ++i) {
        // Each round deletes the row whose ID is half the current row count: 1000 rows give ID
        // 500. The line printed after the loop uses the count left after all three deletes.
        table.locateId(table.rowCount() / 2);
        // Processor time of the whole process around the delete, turned from seconds into
        // milliseconds.
        const double cpuBefore = Figures::cpuSeconds(QCoreApplication::applicationPid());
        deletes.push_back(timeMs([&] { store.DeleteCurrent(); }));
        deleteCpu.push_back((Figures::cpuSeconds(QCoreApplication::applicationPid()) - cpuBefore) *
                            1e3);
        // recNo straight after the delete is timed as the caption's cost.
        captions.push_back(timeMs([&] { position = table.recNo(); }));
    }
    std::printf("  DeleteCurrent of ID %d (renumbering %d IDs): median %.1f ms of 3 (processor "
                "%.0f ms), then RecNo %.1f ms (milestones noted again)\n",
                table.rowCount() / 2, table.rowCount() / 2, Figures::median(deletes),
                Figures::median(deleteCpu), Figures::median(captions));
    // The goal passes when the median delete takes at most 1000 ms.
    Figures::goal(QStringLiteral("DeleteCurrent in the middle of %1 words (the store alone)")
                      .arg(QFileInfo(original).fileName()),
                  QStringLiteral("%1 ms").arg(Figures::median(deletes), 0, 'f', 0),
                  QStringLiteral("at most 1000 ms"), Figures::median(deletes) <= 1000);

    const int draws = 1000;
    const double randoms = timeMs([&] {
        for (int i = 0; i < draws; ++i)
            store.LocateRandomRecord(table);
    });
    std::printf("  LocateRandomRecord: mean %.3f ms of %d\n", randoms / draws, draws);
    std::printf("  peak memory of the process so far: %s\n",
                qPrintable(Figures::peakMemory(QCoreApplication::applicationPid())));

    // The database is closed before its files are removed; the -wal and -shm files are SQLite's
    // write-ahead log files beside the database.
    store.CloseDatabase();
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QStringList dictionaries;
    // Any argument other than --generate is a dictionary; --generate takes the next two arguments
    // as N and PATH. "--generate 1000 g.db a.db" generates g.db, then benches g.db and a.db. A
    // --generate without two following arguments stops the parsing, and anything after it is
    // dropped.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] != QLatin1String("--generate")) {
            dictionaries << args[i];
            continue;
        }
        if (i + 2 >= args.size())
            break;
        QElapsedTimer timer;
        timer.start();
        generateDictionary(args[i + 2], args[i + 1].toInt());
        std::printf("generated %d words in %.0f ms\n", args[i + 1].toInt(), msSince(timer));
        // Flushed so the generation line shows before the long bench output when stdout is piped.
        std::fflush(stdout);
        // The generated dictionary is benchmarked too.
        dictionaries << args[i + 2];
        // Skips N and PATH; the loop's own increment then moves past PATH.
        i += 2;
    }
    if (dictionaries.isEmpty()) {
        std::fprintf(stderr, "usage: table_bench [--generate N PATH]... DICT...\n");
        return 2;
    }
    for (const QString& path : dictionaries) {
        bench(path);
        // Flushed after each dictionary, so its figures appear as soon as it finishes.
        std::fflush(stdout);
    }
    return 0;
}
