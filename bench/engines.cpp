// Generating a month with each engine: the largest month the tables hold and
// a typical office.
#include <benchmark/benchmark.h>

#include <random>

#include "bench/bench_home.h"
#include "generation/serial.h"
#include "generation/shuffled.h"
#include "generation/smart_random.h"
#include "tests/generation/month_fixture.h"

namespace {

using namespace kesta;
using kesta::testing::MakeMonth;
using kesta::testing::SeededRandom;
using kesta::testing::SetEveryDay;

// Nothing of the user's own data folder is touched.
const kesta::bench::OwnDataFolder kDataFolder;

// 31 days, six shifts of four every day, 60 agents, each with a few vacation
// days and two restricted shifts, two holidays.
WorkingState LargestMonth()
{
    WorkingState s = MakeMonth(60, 31, 5);
    SetEveryDay(s, 6, 4);
    std::mt19937 g(7);
    for (int a = 1; a <= 60; ++a) {
        for (int i = 0; i < 3; ++i) s.gVacation.Set(1, 1 + static_cast<int>(g() % 31), a);
        for (int i = 0; i < 2; ++i) s.gRestriction.Set(1, static_cast<int>(g() % 7), 1 + static_cast<int>(g() % 6), a);
    }
    s.gHolidayFlag.Set(1, 1);
    s.gHolidayFlag.Set(1, 25);
    return s;
}

// 12 agents, three shifts of two on weekdays and one of two on Saturdays,
// a couple of vacation weeks and restrictions.
WorkingState TypicalOffice()
{
    WorkingState s = MakeMonth(12, 30, 2);
    for (int w = 1; w <= 5; ++w) {
        s.gShiftCount.Set(3, w);
        for (int sh = 1; sh <= 3; ++sh) s.gShiftStaff.Set(1, w, sh);
    }
    s.gShiftCount.Set(1, 6);
    s.gShiftStaff.Set(1, 6, 1);
    for (int d = 8; d <= 14; ++d) s.gVacation.Set(1, d, 3);
    for (int d = 20; d <= 24; ++d) s.gVacation.Set(1, d, 9);
    s.gRestriction.Set(1, 1, 1, 5);
    s.gRestriction.Set(1, 6, 1, 7);
    return s;
}

WorkingState Month(const benchmark::State& state)
{
    return state.range(0) == 0 ? LargestMonth() : TypicalOffice();
}

void BM_SmartRandom(benchmark::State& state)
{
    WorkingState s = Month(state);
    SeededRandom random(1);
    SilentObserver quiet;
    for (auto _ : state) {
        s.gSchedule.Reset();
        GenerateSmartRandom(s, random, quiet);
        benchmark::DoNotOptimize(s.gSchedule);
    }
}

void BM_Shuffled(benchmark::State& state)
{
    WorkingState s = Month(state);
    SeededRandom random(1);
    for (auto _ : state) {
        int counter = 0;
        GenerateShuffled(s, counter, random);
        benchmark::DoNotOptimize(s.gSchedule);
    }
}

void BM_SerialHorizontal(benchmark::State& state)
{
    WorkingState s = Month(state);
    for (auto _ : state) {
        s.gSchedule.Reset();
        int agent = 5;
        GenerateSerialHorizontal(s, agent);
        benchmark::DoNotOptimize(s.gSchedule);
    }
}

void BM_SerialMixed(benchmark::State& state)
{
    WorkingState s = Month(state);
    for (auto _ : state) {
        s.gSchedule.Reset();
        int agent = 5;
        GenerateSerialMixed(s, agent);
        benchmark::DoNotOptimize(s.gSchedule);
    }
}

// Argument 0: the largest month; 1: a typical office.
BENCHMARK(BM_SmartRandom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Shuffled)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerialHorizontal)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerialMixed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
