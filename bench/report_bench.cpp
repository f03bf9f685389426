// Measures the statistics page's companion, the HTML listing, for each dictionary given:
//  - building the listing text in this process, beside sqlite3 reading the same rows in the
//    same order into nothing;
//  - in the real editor on the X server it runs on (start it under xvfb-run): from HTML Preview
//    to the first screen of the listing (its first red heading, which shows as soon as the first
//    page has come while the rest is still being built), and from then to its end
//    (the footer's link) by Ctrl+End, on a listing shown in pages after following the link to
//    the last page with the keyboard (Tab, Tab, Return: Next, Last); the peak memory of the editor
//    (VmHWM, beside its goal) and of the editor with every process it started (the report window's
//    program and the web engine's below it), sampled meanwhile; the editor's memory before the
//    listing, while it is shown and 3 s after its window closed.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/report_bench DICT...
#include "paint/TRegInfo.h"
#include "reports/ReportDocuments.h"
#include "reports/ReportListing.h"
#include "store/EnglishTable.h"
#include "store/ScreenSaverDataModule.h"

#include "bench/Figures.h"
#include "bench/ScreenTiming.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

constexpr int Rounds = 3;
// The first heading of the listing, and the link of its footer, as the engine paints them.
const QRgb HeadingRed = qRgb(255, 0, 0);
const QRgb LinkBlue = qRgb(0, 0, 238);

QString xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished();
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// A value in kB of /proc/PID/status ("VmRSS:", "VmHWM:") or of another file of the same form
// ("smaps_rollup", "Pss:"); 0 when the process is gone.
qint64 statusKb(qint64 pid, const char* name, const char* fileName = "status")
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(fileName)));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(qstrlen(name) + 1).trimmed().split(' ').first().toLongLong();
    return 0;
}

// The memory of pid and every process below it, in kB: resident, where the pages the processes
// share are counted in each of them, so an upper bound; and proportional, where each process
// counts its share of them.
struct TreeMemory {
    qint64 rssKb = 0;
    qint64 pssKb = 0;
};

TreeMemory treeMemory(qint64 pid)
{
    std::vector<std::pair<qint64, qint64>> parents; // (pid, parent)
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 child = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The parent is the second field after the command, which is in parentheses.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parents.emplace_back(child, fields[1].toLongLong());
    }
    std::vector<qint64> tree = {pid};
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (const auto& [child, parent] : parents)
            if (parent == tree[i])
                tree.push_back(child);
    TreeMemory total;
    for (const qint64 member : tree) {
        total.rssKb += statusKb(member, "VmRSS:");
        total.pssKb += statusKb(member, "Pss:", "smaps_rollup");
    }
    return total;
}

void keepPeak(TreeMemory& peak, const TreeMemory& now)
{
    peak.rssKb = std::max(peak.rssKb, now.rssKb);
    peak.pssKb = std::max(peak.pssKb, now.pssKb);
}

double buildListingMs(const QString& path, int& records, qsizetype& bytes)
{
    TScreenSaverDataModule store(ProgramVariant::Editor);
    QStringList messages;
    store.OpenDatabase(path, messages);
    EnglishTable table;
    table.open(store.connectionName());
    QElapsedTimer timer;
    timer.start();
    ReportDocuments::ListingDocument listing;
    ReportDocuments::appendRecords(table, listing, [](int) { return true; });
    listing.finish();
    const double ms = timer.nsecsElapsed() / 1e6;
    records = listing.recordCount();
    bytes = listing.text().size();
    return ms;
}

double sqliteReadMs(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    QProcess sqlite;
    sqlite.setStandardOutputFile(QProcess::nullDevice());
    sqlite.start(QStringLiteral("sqlite3"),
                 {path, QStringLiteral("select ENAME, TRANS, BULG from English order by ENAME "
                                       "collate nocase, ID")});
    sqlite.waitForFinished(-1);
    return timer.nsecsElapsed() / 1e6;
}

// The number of records.
int measureBuild(const QString& path, const QString& name)
{
    std::vector<double> ours, sqlite;
    int records = 0;
    qsizetype bytes = 0;
    for (int round = 0; round < Rounds; ++round) {
        ours.push_back(buildListingMs(path, records, bytes));
        sqlite.push_back(sqliteReadMs(path));
    }
    std::printf("%s: listing of %d words (%.1f MB) built in %.0f ms; sqlite3 reading the same "
                "rows in the same order: %.0f ms (median of %d)\n",
                qPrintable(name), records, bytes / 1e6, Figures::median(ours),
                Figures::median(sqlite), Rounds);
    return records;
}

// Waits for color on the screen, sampling the memory of the editor's tree meanwhile, and doing
// again twice a second, when given, what should bring it; the milliseconds since timer started,
// or -1 after timeoutMs.
double waitShowing(QRgb color, const QElapsedTimer& timer, int timeoutMs, qint64 pid,
                   TreeMemory& treePeak, const std::function<void()>& again = {})
{
    qint64 lastTry = 0;
    while (!ScreenTiming::screenShows(color)) {
        keepPeak(treePeak, treeMemory(pid));
        if (timer.elapsed() > timeoutMs)
            return -1;
        if (again && timer.elapsed() - lastTry >= 500) {
            again();
            lastTry = timer.elapsed();
        }
        QThread::msleep(20);
    }
    keepPeak(treePeak, treeMemory(pid));
    return timer.nsecsElapsed() / 1e6;
}

void measureEditor(const QString& editor, const QString& name, bool paged)
{
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.setStandardOutputFile(QProcess::nullDevice());
    run.start(editor, {});
    const qint64 pid = run.processId();
    QString window;
    for (int i = 0; i < 600 && window.isEmpty(); ++i) {
        QThread::msleep(100);
        window = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                          QStringLiteral("--name"), QStringLiteral("^Lumo Vocabulary - ")})
                     .section(QLatin1Char('\n'), 0, 0);
    }
    if (window.isEmpty()) {
        std::fprintf(stderr, "%s: the editor did not come up\n", qPrintable(name));
        ScreenTiming::stop(run);
        return;
    }
    QThread::msleep(1000);
    const qint64 before = statusKb(pid, "VmRSS:");
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});

    TreeMemory treePeak;
    QElapsedTimer timer;
    timer.start();
    xdotool({QStringLiteral("key"), QStringLiteral("alt+h"), QStringLiteral("Down"),
             QStringLiteral("Return")});
    const double shown = waitShowing(HeadingRed, timer, 120000, pid, treePeak);
    const QString information = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                         QStringLiteral("--name"), QStringLiteral("^Information$")})
                                    .section(QLatin1Char('\n'), 0, 0);
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), information});
    timer.restart();
    if (paged)
        xdotool({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                 QStringLiteral("Return")});
    // While the engine still reads the document, the end it scrolls to is not yet the last;
    // the key is pressed again until the footer shows, as a user would.
    const double end = waitShowing(LinkBlue, timer, 120000, pid, treePeak, [] {
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+End")});
    });
    const qint64 editorPeak = statusKb(pid, "VmHWM:");
    const qint64 whileShown = statusKb(pid, "VmRSS:");

    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    QThread::msleep(3000);
    const qint64 after = statusKb(pid, "VmRSS:");
    const qint64 afterFiles = statusKb(pid, "RssFile:");
    std::printf("%s: HTML Preview to the first screen of the listing %.0f ms; Ctrl+End to its "
                "end %.0f ms\n",
                qPrintable(name), shown, end);
    std::printf("%s: peak memory: editor %.0f MB, editor with the report window's processes "
                "%.0f MB resident (shared pages in each), %.0f MB proportional (sampled); "
                "editor before %.0f MB, while the listing is shown %.0f MB, 3 s after the window "
                "closed %.0f MB (%.0f MB of it mapped files)\n",
                qPrintable(name), editorPeak / 1024.0, treePeak.rssKb / 1024.0,
                treePeak.pssKb / 1024.0, before / 1024.0, whileShown / 1024.0, after / 1024.0,
                afterFiles / 1024.0);
    Figures::goal(QStringLiteral("HTML Preview to the first screen of the listing, %1").arg(name),
                  QStringLiteral("%1 ms").arg(shown, 0, 'f', 0), QStringLiteral("at most 2000 ms"),
                  shown >= 0 && shown <= 2000);
    Figures::goal(QStringLiteral("editor's peak memory (VmHWM) from its start past the listing, %1")
                      .arg(name),
                  QStringLiteral("%1 MB").arg(editorPeak / 1024.0, 0, 'f', 0),
                  QStringLiteral("at most 200 MB"), editorPeak > 0 && editorPeak <= 200 * 1024);
    Figures::goal(QStringLiteral("editor's memory while the listing is shown, %1").arg(name),
                  QStringLiteral("%1 MB").arg(whileShown / 1024.0, 0, 'f', 0),
                  QStringLiteral("at most 200 MB"), whileShown <= 200 * 1024);
    Figures::goal(
        QStringLiteral("editor's memory 3 s after the listing closed, beside before, %1").arg(name),
        QStringLiteral("%1%2 MB")
            .arg(after >= before ? QStringLiteral("+") : QString())
            .arg((after - before) / 1024.0, 0, 'f', 0),
        QStringLiteral("at most +10 MB"), after - before <= 10 * 1024);
    ScreenTiming::stop(run);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    // Each figure as soon as it is measured.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc < 2) {
        std::fprintf(stderr, "usage: report_bench DICT...\n");
        return 2;
    }
    const QString editor =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../editor/wordbench");
    const ScreenTiming::OwnSettings ownSettings;
    for (int i = 1; i < argc; ++i) {
        const QString path = QDir().absoluteFilePath(QString::fromLocal8Bit(argv[i]));
        const QString name = QFileInfo(path).fileName();
        TRegInfo settings(ProgramVariant::Saver);
        settings.DataFile = path;
        settings.Save();
        const int records = measureBuild(path, name);
        measureEditor(editor, name, records > ReportDocuments::BlockedListing::pagedAbove);
    }
    return 0;
}
