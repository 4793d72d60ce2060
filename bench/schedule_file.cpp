// Loading and saving a large configuration: 300 agents, every vacation day and
// every restriction set, six shifts of four agents on every weekday, and a
// full month in the schedule file. Every benchmark has a data folder of its
// own, which also holds the working file, as the program's does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_home.h"
#include "bench/large_office.h"
#include "core/schedule_file.h"
#include "core/working_state.h"

namespace {

using namespace kesta;
using bench::Fresh;
using bench::LargeState;

void BM_SaveWorkingFile(benchmark::State& state)
{
    const bench::OwnDataFolder home;
    WorkingState s = LargeState(home.path());
    for (auto _ : state) benchmark::DoNotOptimize(SaveSchedule(s, ""));
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(s.gIniFile));
}
BENCHMARK(BM_SaveWorkingFile)->Unit(benchmark::kMillisecond);

void BM_LoadWorkingFile(benchmark::State& state)
{
    const bench::OwnDataFolder home;
    WorkingState saved = LargeState(home.path());
    if (!SaveSchedule(saved, "")) std::abort();
    for (auto _ : state) {
        WorkingState s = Fresh(saved.gIniFile);
        benchmark::DoNotOptimize(LoadSchedule(s, ""));
    }
}
BENCHMARK(BM_LoadWorkingFile)->Unit(benchmark::kMillisecond);

// What a change in an editor costs: the working file read at start, then
// rewritten whole. The whole data folder (working file, settings store, log)
// is in a memory file system where there is one, so that the figure leaves
// out every flush to disk.
void BM_LoadAndSaveWorkingFile(benchmark::State& state)
{
    const bench::OwnDataFolder home(bench::MemoryFolder());
    WorkingState saved = LargeState(home.path());
    if (!SaveSchedule(saved, "")) std::abort();
    for (auto _ : state) {
        WorkingState s = Fresh(saved.gIniFile);
        s.gCurrentMonth = 1;
        s.gCurrentYear = 2027;
        s.gDaysInMonth.Set(31, 1);
        if (!LoadSchedule(s, "") || !SaveSchedule(s, "")) std::abort();
    }
}
BENCHMARK(BM_LoadAndSaveWorkingFile)->Unit(benchmark::kMillisecond);

void BM_SaveScheduleFile(benchmark::State& state)
{
    const bench::OwnDataFolder home;
    WorkingState s = LargeState(home.path());
    const std::string path = home.File("January.kst");
    for (auto _ : state) benchmark::DoNotOptimize(SaveSchedule(s, path));
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_SaveScheduleFile)->Unit(benchmark::kMillisecond);

void BM_LoadScheduleFile(benchmark::State& state)
{
    const bench::OwnDataFolder home;
    WorkingState saved = LargeState(home.path());
    const std::string path = home.File("January.kst");
    if (!SaveSchedule(saved, path)) std::abort();
    for (auto _ : state) {
        WorkingState s = Fresh(saved.gIniFile);
        benchmark::DoNotOptimize(LoadSchedule(s, path));
    }
}
BENCHMARK(BM_LoadScheduleFile)->Unit(benchmark::kMillisecond);

// A working file in which every agent has the same last name, so that one
// group of namesakes holds them all.
void BM_LoadNamesakes(benchmark::State& state)
{
    const bench::OwnDataFolder home;
    const int agents = static_cast<int>(state.range(0));
    WorkingState saved = Fresh(home.File("Kesta40.ini"));
    saved.gAgentCount = agents;
    saved.ResetAgentTables();
    for (int a = 1; a <= agents; ++a) {
        saved.gAgentLastName.Set("Smith", a);
        saved.gAgentFirstName.Set("Firstname" + std::to_string(a), a);
    }
    if (!SaveSchedule(saved, "")) std::abort();
    for (auto _ : state) {
        WorkingState s = Fresh(saved.gIniFile);
        benchmark::DoNotOptimize(LoadSchedule(s, ""));
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(saved.gIniFile));
}
BENCHMARK(BM_LoadNamesakes)->Arg(1000)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
