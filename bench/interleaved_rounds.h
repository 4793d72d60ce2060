// Interleaved rounds for the benchmarks that compare a measure with a bare
// baseline, or one measure at several sizes: every round times each case
// once, in turn, so that a busy moment of the machine falls on all of them
// alike; the figures are the minimum and the median over the rounds.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

namespace kesta::bench {

// Seconds one call of f takes.
template <class F>
double SecondsOf(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Spread {
    double min = 0;
    double median = 0;
};

inline Spread SpreadOf(std::vector<double> times)
{
    if (times.empty()) return {};
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    return {times.front(), median};
}

// Runs `rounds` rounds; in each, every case once in the given order (each
// call of a case may prepare outside its timed part and return the seconds
// its timed part took). The spread of each case's times.
inline std::vector<Spread> InterleavedRounds(int rounds, const std::vector<std::function<double()>>& cases)
{
    std::vector<std::vector<double>> times(cases.size());
    for (int r = 0; r < rounds; ++r)
        for (std::size_t c = 0; c < cases.size(); ++c) times[c].push_back(cases[c]());
    std::vector<Spread> out;
    for (auto& t : times) out.push_back(SpreadOf(std::move(t)));
    return out;
}

// The exponent k of the least-squares fit time = c * size^k through the
// points (log size, log time).
inline double FittedExponent(const std::vector<double>& sizes, const std::vector<double>& times)
{
    const std::size_t n = std::min(sizes.size(), times.size());
    if (n < 2) return 0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = std::log(sizes[i]), y = std::log(times[i]);
        sx += x, sy += y, sxx += x * x, sxy += x * y;
    }
    const double dn = static_cast<double>(n);
    const double den = dn * sxx - sx * sx;
    return den == 0 ? 0 : (dn * sxy - sx * sy) / den;
}

}  // namespace kesta::bench
