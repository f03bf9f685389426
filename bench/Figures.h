#pragma once

#include <QString>
#include <vector>

// What the benchmarks make of their measurements.
namespace Figures
{

// The value below which the given share (0 to 1) of the values lie; 1 gives the largest.
double percentile(std::vector<double> values, double share);
double median(std::vector<double> values);

// The peak resident memory (VmHWM) of a running process as the kernel words it ("51992 kB"),
// or "?" when it cannot be read.
QString peakMemory(qint64 pid);
// The same in megabytes (2^20 bytes); 0 when it cannot be read.
double peakMegabytes(qint64 pid);

// user + system time a running process has used, in seconds.
double cpuSeconds(qint64 pid);

// Prints a figure beside its goal and whether it meets it ("what: figure (goal: goal; met)").
// When the environment's LUMO_BENCH_GOALS names a file, the same row is added to it, for the
// one table of every goal that bench/run ends with.
void goal(const QString& what, const QString& figure, const QString& goal, bool met);

} // namespace Figures
