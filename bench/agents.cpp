// The agent editor's changes in a 300-agent office, without the save of the
// working file that follows each of them: adding an agent that sorts first,
// renaming the last agent so that it moves to the first row, and deleting the
// first agent, each followed by the rebuild of the display names. Every agent
// has vacation days and restrictions that must move with it.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <optional>
#include <string>

#include "bench/bench_home.h"
#include "core/display_names.h"
#include "core/working_state.h"
#include "mainwindow/agent_table.h"

namespace {

using namespace kesta;

constexpr int AGENTS = 300;

// Nothing of the user's own data folder is touched.
const kesta::bench::OwnDataFolder kDataFolder;

// A running program's heap keeps what it has grown to; without this the
// copies made between the timed changes hand their pages back to the system
// and every change pays for fresh pages, which the program does not.
const bool kKeepHeap = [] {
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    return true;
}();

WorkingState Office()
{
    WorkingState s;
    s.gCurrentMonth = 1;
    s.gCurrentYear = 2027;
    s.gDaysInMonth.Set(31, 1);
    s.gAgentCount = AGENTS;
    s.ResetAgentTables();
    s.ResetVacations();
    s.ResetRestrictions();
    for (int a = 1; a <= AGENTS; ++a) {
        // "Agent100", "Agent101", ... sort in number order; every tenth shares a last name.
        s.gAgentLastName.Set("Agent" + std::to_string(100 + a - a % 10), a);
        s.gAgentFirstName.Set("First" + std::to_string(1000 + a), a);
        s.gAgentEmail.Set("agent" + std::to_string(a) + "@office.example", a);
        for (int d = 1; d <= 31; d += 3) s.gVacation.Set(1, d, a);
        for (int w = 0; w <= 6; ++w) s.gRestriction.Set(1, w, 1 + (a + w) % 6, a);
    }
    BuildAgentDisplayNames(s);
    return s;
}

// Only the change itself is timed: making the office's copy and freeing it
// afterwards are not part of what the user waits for.
template <class Change>
void Measure(benchmark::State& state, Change change)
{
    const WorkingState office = Office();
    std::optional<WorkingState> s;
    for (auto _ : state) {
        state.PauseTiming();
        s.reset();
        s.emplace(office);
        state.ResumeTiming();
        change(*s);
        BuildAgentDisplayNames(*s);
        benchmark::DoNotOptimize(s->gAgentCount);
    }
}

void BM_AddAgentFirst(benchmark::State& state)
{
    Measure(state, [](WorkingState& s) { InsertAgent(s, {"Aaron", "Aardvark", "aaron@office.example"}); });
}

void BM_RenameLastToFirst(benchmark::State& state)
{
    Measure(state, [](WorkingState& s) { ReplaceAgent(s, AGENTS - 1, {"Zoe", "Aardvark", s.gAgentEmail(AGENTS)}); });
}

void BM_DeleteFirst(benchmark::State& state)
{
    Measure(state, [](WorkingState& s) { RemoveAgent(s, 0); });
}

BENCHMARK(BM_AddAgentFirst)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenameLastToFirst)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeleteFirst)->Unit(benchmark::kMicrosecond);

}  // namespace
