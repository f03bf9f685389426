/*
 * Turns measurements into figures: percentiles of timings, and the peak memory and processor time
 * of a process read from its Linux /proc files. It also prints goal rows to standard output and,
 * when LUMO_BENCH_GOALS names a file, appends them there as tab-separated lines. The /proc readers
 * give "?" or 0 when the file cannot be opened, so a benchmark still gets a figure.
 */
#include "bench/Figures.h"

#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <utility>

namespace Figures
{

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    // The index is size times share, truncated, then capped at the last index: 5 values with share
    // 0.5 give index 2, the middle one; share 1.0 gives 5, capped to 4, the largest.
    return values[std::min(values.size() - 1, size_t(double(values.size()) * share))];
}

double median(std::vector<double> values)
{
    // With an even count this is the upper of the two middle values, not their mean: 4 values give
    // index 2.
    return percentile(std::move(values), 0.5);
}

QString peakMemory(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    // The line reads "VmHWM:" then padding and the figure; mid(6) drops the label and trimmed()
    // the padding.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return QString::fromLatin1(line.mid(6).trimmed());
    return QStringLiteral("?");
}

// The first space-separated part, 51992, divided by 1024 gives about 50.8; "?" converts to 0.
double peakMegabytes(qint64 pid)
{
    // "51992 kB"
    return peakMemory(pid).section(QLatin1Char(' '), 0, 0).toDouble() / 1024;
}

double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QString text = QString::fromLatin1(stat.readAll());
    // After the program's name in brackets: utime and stime are fields 14 and 15.
    const QStringList fields =
        text.mid(text.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
    // The list starts at field 3 after ")" and its space, so fields 14 and 15 sit at indexes 11
    // and 12. Searching for the last ")" keeps brackets or spaces in the name from shifting them.
    // The tick count divided by the clock rate gives seconds.
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) /
           double(sysconf(_SC_CLK_TCK));
}

void goal(const QString& what, const QString& figure, const QString& goal, bool met)
{
    const QString verdict = met ? QStringLiteral("met") : QStringLiteral("NOT met");
    std::printf("%s: %s (goal: %s; %s)\n", qPrintable(what), qPrintable(figure), qPrintable(goal),
                qPrintable(verdict));
    // Flushing keeps this row in order with other output when standard output is a pipe.
    std::fflush(stdout);
    const QString table = qEnvironmentVariable("LUMO_BENCH_GOALS");
    if (table.isEmpty())
        return;
    QFile file(table);
    // Append mode lets each benchmark add its rows to one shared table; a file that cannot be
    // opened ends the program.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        qFatal("cannot add to %s", qPrintable(table));
    // Tab-separated, one goal a line; the texts hold no tabs.
    QTextStream(&file) << what << '\t' << figure << '\t' << goal << '\t' << verdict << '\n';
}

} // namespace Figures
