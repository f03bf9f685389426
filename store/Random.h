#pragma once

#include <QtGlobal>

// The process's pseudo-random generator for picking words.
namespace Random
{

void reseedFromClock();

// A uniformly drawn integer from 0 to n - 1 (0 when n is 0), without the bias a modulo would add.
quint32 below(quint32 n);

} // namespace Random
