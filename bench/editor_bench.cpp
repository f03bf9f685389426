// Measures the dictionary editor on the X server it runs on (start it under xvfb-run), for each
// dictionary given:
//  - start to the first painted grid, beside a bare Qt window's start in the same run;
//  - one keystroke in the search field: the search, the caption, the grid and the bound fields
//    following it, and the repaint, beside LocateWord alone;
//  - peak memory (VmHWM) of the program after its start and a few searches;
//  - a delete of the first word and of one in the middle, in the window (the delete with the
//    renumbering of the IDs after it, the grid, the bound fields and the caption following it,
//    and the repaint) beside the same delete without a window, on a copy of the dictionary.
// With --server, each dictionary is then copied to a PostgreSQL server of the benchmark's own and
// measured the same way there, through the server's Unix socket, each figure beside the file's.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/editor_bench [--server] DICT...
#include "editor/TAdminForm.h"
#include "paint/TRegInfo.h"
#include "store/ScreenSaverDataModule.h"

#include "bench/Figures.h"
#include "bench/ScreenTiming.h"
#include "bench/ServerCopy.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

constexpr int Rounds = 5;
constexpr int Words = 300;
// From this many words on, a dictionary counts as large for the start's goal.
constexpr int LargeDictionary = 100000;
// A dictionary on a server: its start, whatever its size, and a keystroke's search.
constexpr double ServerStartGoalMs = 1000;
constexpr double ServerKeystrokeGoalMs = 10;

// The figures of a dictionary file, for its copy on a server to be shown beside.
struct FileFigures {
    double startMs = 0;
    double keystrokeP99Ms = 0;
    double middleDeleteMs = 0;
};

void useDictionary(const QString& path)
{
    TRegInfo settings(ProgramVariant::Saver);
    settings.DataFile = path;
    settings.Save();
}

// Words of the dictionary the settings name, for the searches.
std::vector<QString> randomWords(int count)
{
    TRegInfo settings(ProgramVariant::Saver);
    settings.Load();
    TScreenSaverDataModule store(ProgramVariant::Saver);
    QStringList messages;
    store.OpenDatabase(settings.DataFile, messages);
    std::vector<QString> words;
    for (int i = 0; i < count; ++i) {
        TEnBgRecord record;
        store.ReadRandomRecord(record);
        words.push_back(record.English);
    }
    return words;
}

int wordCount(const QString& path)
{
    TScreenSaverDataModule store(ProgramVariant::Saver);
    QStringList messages;
    store.OpenDatabase(path, messages);
    return store.QueryMaxId();
}

// file: the figures of the file the dictionary on a server was copied from; null for a file.
double measureStart(const QString& editor, const QString& bare, const QString& name, int words,
                    const FileFigures* file)
{
    // The grid marks its current row in the highlight colour, which the editor takes from the
    // same style as this program.
    const QRgb highlight = QApplication::palette().color(QPalette::Highlight).rgb();
    std::vector<double> editorStart, bareStart;
    for (int round = 0; round < Rounds; ++round) {
        QProcess bareRun;
        bareStart.push_back(ScreenTiming::timeToColor(bare, {}, qRgb(0, 255, 0), bareRun, 60000));
        ScreenTiming::stop(bareRun);
        QProcess editorRun;
        editorStart.push_back(ScreenTiming::timeToColor(editor, {}, highlight, editorRun, 60000));
        ScreenTiming::stop(editorRun);
    }
    const double editorMedian = Figures::median(editorStart);
    const double bareMedian = Figures::median(bareStart);
    std::printf("%s: start to first painted grid: wordbench %.0f ms, bare Qt window %.0f ms, "
                "ratio %.2f (median of %d)\n",
                qPrintable(name), editorMedian, bareMedian, editorMedian / bareMedian, Rounds);
    if (file) {
        std::printf("%s: start to first painted grid: %.0f ms; the file: %.0f ms\n",
                    qPrintable(name), editorMedian, file->startMs);
        Figures::goal(QStringLiteral("editor start to first painted grid, %1").arg(name),
                      QStringLiteral("%1 ms").arg(editorMedian, 0, 'f', 0),
                      QStringLiteral("under %1 ms").arg(ServerStartGoalMs),
                      editorMedian < ServerStartGoalMs);
    } else {
        // A large dictionary may cost the start more than a small one, up to twice a bare
        // window.
        const double goal = words >= LargeDictionary ? 2.0 : 1.3;
        Figures::goal(
            QStringLiteral("editor start to first painted grid vs a bare Qt window, %1").arg(name),
            QStringLiteral("%1x").arg(editorMedian / bareMedian, 0, 'f', 2),
            QStringLiteral("at most %1x").arg(goal), editorMedian / bareMedian <= goal);
    }

    QProcess run;
    ScreenTiming::timeToColor(editor, {}, highlight, run, 60000);
    // A few searches by real keystrokes, so that the figure holds what searching costs.
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                       QStringLiteral("--name"), QStringLiteral("^Lumo Vocabulary - "),
                       QStringLiteral("windowfocus"), QStringLiteral("--sync")});
    const auto xdotool = [](const QStringList& arguments) {
        QProcess process;
        process.start(QStringLiteral("xdotool"), arguments);
        process.waitForFinished();
        return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    };
    for (const QString& word : randomWords(4)) {
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")});
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), word});
    }
    QThread::msleep(300);
    // Shows that the keystrokes reached the editor: the caption of the word found last.
    std::printf(
        "%s: caption after the searches: %s\n", qPrintable(name),
        qPrintable(xdotool({QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")})));
    std::printf("%s: peak memory after start and four searches: %s\n", qPrintable(name),
                qPrintable(Figures::peakMemory(run.processId())));
    ScreenTiming::stop(run);
    return editorMedian;
}

// Returns the 99th percentile of a keystroke's handling; file as for measureStart.
double measureKeystrokes(const QString& name, const FileFigures* file)
{
    TScreenSaverDataModule store(ProgramVariant::Editor);
    AdminFormEnvironment environment;
    environment.dialogs.showError = [](QWidget*, const QString&, const QString& text) {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
    };
    QElapsedTimer construction;
    construction.start();
    TAdminForm form(store, {}, environment);
    const double created = construction.nsecsElapsed() / 1e6;
    form.show();
    QCoreApplication::processEvents();
    std::printf("%s: in this process, the window with the dictionary open takes %.0f ms to "
                "create and %.0f ms until its first paint\n",
                qPrintable(name), created, construction.nsecsElapsed() / 1e6);
    auto* search = form.findChild<QLineEdit*>(QStringLiteral("SearchEdit"));

    // Words of the dictionary itself, typed letter by letter after emptying the field.
    std::vector<QString> words;
    for (int i = 0; i < Words; ++i) {
        TEnBgRecord record;
        store.ReadRandomRecord(record);
        words.push_back(record.English.left(12));
    }
    QElapsedTimer timer;
    timer.start();
    search->setText(QStringLiteral("m"));
    QCoreApplication::processEvents();
    const double first = timer.nsecsElapsed() / 1e6;

    std::vector<double> handler, painted, locate;
    for (const QString& word : words) {
        search->clear();
        QCoreApplication::processEvents();
        for (qsizetype n = 1; n <= word.size(); ++n) {
            timer.restart();
            search->setText(word.left(n));
            handler.push_back(timer.nsecsElapsed() / 1e6);
            QCoreApplication::processEvents();
            painted.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    for (const QString& word : words)
        for (qsizetype n = 1; n <= word.size(); ++n) {
            timer.restart();
            store.LocateWord(word.left(n));
            locate.push_back(timer.nsecsElapsed() / 1e6);
        }
    std::printf("%s: keystroke in the search field (%zu keystrokes): median %.2f ms, 99th "
                "percentile %.2f ms, max %.2f ms; with the repaint: median %.2f ms, 99th "
                "percentile %.2f ms; LocateWord alone: median %.3f ms, 99th percentile %.3f ms; "
                "first keystroke after start %.1f ms\n",
                qPrintable(name), handler.size(), Figures::median(handler),
                Figures::percentile(handler, 0.99), Figures::percentile(handler, 1.0),
                Figures::median(painted), Figures::percentile(painted, 0.99),
                Figures::median(locate), Figures::percentile(locate, 0.99), first);
    const double p99 = Figures::percentile(handler, 0.99);
    if (file) {
        std::printf("%s: keystroke in the search field, 99th percentile %.2f ms; the file: "
                    "%.2f ms\n",
                    qPrintable(name), p99, file->keystrokeP99Ms);
        Figures::goal(
            QStringLiteral("keystroke in the editor's search field, 99th percentile, %1").arg(name),
            QStringLiteral("%1 ms").arg(p99, 0, 'f', 2),
            QStringLiteral("under %1 ms").arg(ServerKeystrokeGoalMs), p99 < ServerKeystrokeGoalMs);
    }
    return p99;
}

// Three deletes of the first word in word order, or of the one in the middle: how long
// DeleteCurrent takes, how long until the events it left are handled (the repaint), and the
// processor time of both, which a busy machine disturbs less than the time on the clock.
struct DeleteTimes {
    std::vector<double> handler, painted, cpu;
    qint32 renumbered = 0;
};

DeleteTimes timeDeletes(TScreenSaverDataModule& store, bool middle)
{
    DeleteTimes times;
    EnglishTable& table = store.table();
    for (int round = 0; round < 3; ++round) {
        if (middle) {
            const int position = table.rowCount() / 2;
            table.locateId(table.rowsAt(position, 1).at(0).ID, position + 1);
        } else {
            table.first();
        }
        QCoreApplication::processEvents();
        times.renumbered = table.rowCount() - table.currentRow().ID;
        const double cpuBefore = Figures::cpuSeconds(QCoreApplication::applicationPid());
        QElapsedTimer timer;
        timer.start();
        store.DeleteCurrent();
        times.handler.push_back(timer.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
        times.painted.push_back(timer.nsecsElapsed() / 1e6);
        times.cpu.push_back((Figures::cpuSeconds(QCoreApplication::applicationPid()) - cpuBefore) *
                            1e3);
    }
    return times;
}

// Returns the delete of the middle word in the window, with the repaint. A file is copied first;
// a dictionary on a server, a copy already, is changed itself. file as for measureStart.
double measureDeletes(const QString& path, const QString& name, const FileFigures* file)
{
    const QString copy = file ? path : path + QStringLiteral(".editor-bench.db");
    if (!file) {
        QFile::remove(copy);
        if (!QFile::copy(path, copy))
            qFatal("cannot copy %s", qPrintable(path));
    }
    useDictionary(copy);
    double middleDelete = 0;
    DeleteTimes alone[2];
    {
        TScreenSaverDataModule store(ProgramVariant::Editor);
        QStringList messages;
        store.OpenDatabase(copy, messages);
        if (!messages.isEmpty())
            qFatal("%s", qPrintable(messages.join('\n')));
        for (const bool middle : {false, true})
            alone[middle] = timeDeletes(store, middle);
    }
    {
        TScreenSaverDataModule store(ProgramVariant::Editor);
        AdminFormEnvironment environment;
        environment.dialogs.showError = [](QWidget*, const QString&, const QString& text) {
            std::fprintf(stderr, "error: %s\n", qPrintable(text));
        };
        TAdminForm form(store, {}, environment);
        form.show();
        QCoreApplication::processEvents();
        for (const bool middle : {false, true}) {
            const DeleteTimes shown = timeDeletes(store, middle);
            std::printf("%s: delete of the %s word (renumbering about %d IDs): in the window "
                        "%.0f ms, with the repaint %.0f ms (processor %.0f ms); without a window "
                        "%.0f ms (processor %.0f ms) (medians of 3)\n",
                        qPrintable(name), middle ? "middle" : "first", shown.renumbered,
                        Figures::median(shown.handler), Figures::median(shown.painted),
                        Figures::median(shown.cpu), Figures::median(alone[middle].handler),
                        Figures::median(alone[middle].cpu));
            if (middle)
                middleDelete = Figures::median(shown.painted);
            if (middle && file)
                std::printf("%s: delete of the middle word in the window, with the repaint: "
                            "%.0f ms; the file: %.0f ms\n",
                            qPrintable(name), middleDelete, file->middleDeleteMs);
            else if (middle)
                Figures::goal(
                    QStringLiteral("delete of the middle word in the window, with the "
                                   "repaint, %1")
                        .arg(name),
                    QStringLiteral("%1 ms").arg(Figures::median(shown.painted), 0, 'f', 0),
                    QStringLiteral("at most 1000 ms"), Figures::median(shown.painted) <= 1000);
            // Processor time is counted in clock ticks of 10 ms: a share of a delete shorter
            // than 20 of them would be one tick more or less.
            const double aloneCpu = Figures::median(alone[middle].cpu);
            if (aloneCpu >= 200) {
                const double added = Figures::median(shown.cpu) / aloneCpu - 1;
                Figures::goal(QStringLiteral("processor time the window adds to the delete of "
                                             "the %1 word, %2")
                                  .arg(QLatin1String(middle ? "middle" : "first"), name),
                              QStringLiteral("%1%").arg(added * 100, 0, 'f', 0),
                              QStringLiteral("under 10%"), added < 0.10);
            }
        }
    }
    if (!file)
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(copy + QLatin1String(suffix));
    return middleDelete;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool server = args.removeAll(QStringLiteral("--server")) > 0;
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: editor_bench [--server] DICT...\n");
        return 2;
    }
    const QString binDir = QCoreApplication::applicationDirPath();
    const QString editor = binDir + QStringLiteral("/../editor/wordbench");
    const QString bare = binDir + QStringLiteral("/bare_window");

    const ScreenTiming::OwnSettings ownSettings;

    for (const QString& arg : args) {
        const QString path = QDir().absoluteFilePath(arg);
        const QString name = QFileInfo(path).fileName();
        useDictionary(path);
        const int words = wordCount(path);
        FileFigures figures;
        figures.startMs = measureStart(editor, bare, name, words, nullptr);
        figures.keystrokeP99Ms = measureKeystrokes(name, nullptr);
        figures.middleDeleteMs = measureDeletes(path, name, nullptr);
        if (server) {
            const QString uri = ServerCopy::of(path);
            const QString onServer = name + QStringLiteral(" on a server");
            useDictionary(uri);
            measureStart(editor, bare, onServer, words, &figures);
            measureKeystrokes(onServer, &figures);
            measureDeletes(uri, onServer, &figures);
        }
        useDictionary(path);
    }
    ServerCopy::stop();
    return 0;
}
