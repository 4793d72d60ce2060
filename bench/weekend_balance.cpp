// The SmartRandom engine's weekend balancing alone, on the largest month (31
// days, six shifts of four agents every day) filled by the engine, at 60, 100,
// 140 and 200 agents: how its time grows with the number of agents. The sizes
// run in interleaved rounds; the exponent is fitted to the medians (and to the
// minimums) of the four sizes.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench/bench_home.h"
#include "bench/interleaved_rounds.h"
#include "generation/smart_random.h"
#include "generation/weekend_balance.h"
#include "tests/generation/month_fixture.h"

namespace {

using namespace kesta;

// Nothing of the user's own data folder is touched.
const bench::OwnDataFolder kDataFolder;

constexpr int SIZES[] = {60, 100, 140, 200};

// 31 days from a Friday (ten weekend days), six shifts of four every day,
// `agents` agents each with a few vacation days and two restricted shifts,
// two holidays; filled by the engine from a fixed seed, not yet balanced.
WorkingState FilledMonth(int agents)
{
    WorkingState s = testing::MakeMonth(agents, 31, 5);
    testing::SetEveryDay(s, 6, 4);
    std::mt19937 g(7);
    for (int a = 1; a <= agents; ++a) {
        for (int i = 0; i < 3; ++i) s.gVacation.Set(1, 1 + static_cast<int>(g() % 31), a);
        for (int i = 0; i < 2; ++i) s.gRestriction.Set(1, static_cast<int>(g() % 7), 1 + static_cast<int>(g() % 6), a);
    }
    s.gHolidayFlag.Set(1, 1);
    s.gHolidayFlag.Set(1, 25);
    testing::SeededRandom random(1);
    SilentObserver quiet;
    FillSmartRandom(s, random, quiet);
    return s;
}

void BM_WeekendBalanceGrowth(benchmark::State& state)
{
    const int rounds = static_cast<int>(state.range(0));
    std::vector<WorkingState> filled;
    for (const int n : SIZES) filled.push_back(FilledMonth(n));
    std::vector<int> swaps(filled.size(), 0);
    for (auto _ : state) {
        std::vector<std::function<double()>> cases;
        for (std::size_t i = 0; i < filled.size(); ++i)
            cases.emplace_back([&, i] {
                WorkingState s = filled[i];
                SilentObserver quiet;
                return bench::SecondsOf([&] { swaps[i] = BalanceWeekendShifts(s, quiet); });
            });
        const std::vector<bench::Spread> spread = bench::InterleavedRounds(rounds, cases);
        std::vector<double> sizes, mins, medians;
        for (std::size_t i = 0; i < filled.size(); ++i) {
            const std::string n = std::to_string(SIZES[i]);
            state.counters["ms_min_" + n] = spread[i].min * 1e3;
            state.counters["ms_median_" + n] = spread[i].median * 1e3;
            state.counters["swaps_" + n] = swaps[i];
            sizes.push_back(SIZES[i]);
            mins.push_back(spread[i].min);
            medians.push_back(spread[i].median);
        }
        state.counters["exponent_median"] = bench::FittedExponent(sizes, medians);
        state.counters["exponent_min"] = bench::FittedExponent(sizes, mins);
    }
}
// The argument is the number of rounds.
BENCHMARK(BM_WeekendBalanceGrowth)->Arg(15)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
