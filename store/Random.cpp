/*
 * Uses one Mersenne Twister per process, seeded from random_device at first use. reseedFromClock()
 * feeds both 32-bit halves of the steady clock count to seed_seq.
 */
#include "store/Random.h"

#include <chrono>
#include <random>

namespace Random
{

namespace
{

std::mt19937& generator()
{
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

} // namespace

void reseedFromClock()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::seed_seq seed{quint32(now), quint32(quint64(now) >> 32)};
    generator().seed(seed);
}

quint32 below(quint32 n)
{
    // For n of 0, n - 1 would wrap to the largest quint32.
    if (n == 0)
        return 0;
    return std::uniform_int_distribution<quint32>(0, n - 1)(generator());
}

} // namespace Random
