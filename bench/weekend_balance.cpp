// The SmartRandom engine's weekend balancing alone, at 60, 100, 140 and 200
// agents: how its time grows with the number of agents. The sizes run in
// interleaved rounds; the exponent is fitted to the medians (and to the
// minimums) of the four sizes. Two months, both of 31 days with six shifts of
// four agents every day:
//  - the largest month as the engine's fill leaves it (the more agents, the
//    more swaps it needs);
//  - a lopsided month: every weekend cell held by the first half of the
//    agents, so that half the agents give and half take, and all 40 passes
//    swap, at every size.
#include <benchmark/benchmark.h>

#include <functional>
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

// The same shifts, no marks; the weekend cells dealt in turn to agents 1 to
// n / 2, the weekday cells to every agent in turn; everyone may give and take.
WorkingState LopsidedMonth(int agents)
{
    WorkingState s = testing::MakeMonth(agents, 31, 5);
    testing::SetEveryDay(s, 6, 4);
    int nextWeekend = 0, nextWeekday = 0;
    for (int d = 1; d <= 31; ++d) {
        const bool weekend = (d + 6 + s.gFirstWeekday) % 7 == 0 || (d + 6 + s.gFirstWeekday) % 7 == 6;
        for (int sh = 1; sh <= 6; ++sh)
            for (int k = 0; k <= 3; ++k) {
                const int a = weekend ? nextWeekend++ % (agents / 2) + 1 : nextWeekday++ % agents + 1;
                s.gSchedule.Set(testing::AgentName(a), d, sh, k);
            }
    }
    s.gSmartWeekendRatio = MakeTable<double>(agents);
    s.gSmartWeekdayRatio = MakeTable<double>(agents);
    return s;
}

void BM_WeekendBalanceGrowth(benchmark::State& state)
{
    const int rounds = static_cast<int>(state.range(1));
    std::vector<WorkingState> filled;
    for (const int n : SIZES) filled.push_back(state.range(0) == 0 ? FilledMonth(n) : LopsidedMonth(n));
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
// The arguments: the month (0 as filled by the engine, 1 lopsided) and the
// number of rounds.
BENCHMARK(BM_WeekendBalanceGrowth)->Args({0, 15})->Args({1, 15})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
