// The Calendar Creator file of a full month: 300 agents, six shifts of four
// agents on every weekday, every slot held, every day a noted day. Users wait
// for it after choosing the file; it should take well under 20 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_home.h"
#include "core/calendar.h"
#include "core/working_state.h"
#include "output/csv_calendar_creator.h"

namespace {

using namespace kesta;

constexpr int AGENTS = 300;

WorkingState FullMonth()
{
    WorkingState s;
    InitCalendarTables(s);
    s.gCurrentMonth = 1;
    s.gCurrentYear = 2027;
    ComputeMonthLayout(s);
    s.gAgentCount = AGENTS;
    s.ResetAgentTables();
    for (int a = 1; a <= AGENTS; ++a) s.gAgentDisplayName.Set("Agent" + std::to_string(a), a);
    const char* texts[] = {"", "6am-8am", "8am-10:30am", "10:30am-noon", "noon-2pm", "2pm-5:30pm", "5:30pm-11pm"};
    for (int wd = 0; wd < 7; ++wd) {
        s.gShiftCount.Set(6, wd);
        for (int shift = 1; shift <= 6; ++shift) {
            s.gShiftText.Set(std::string(texts[shift]), wd, shift);
            s.gShiftStaff.Set(3, wd, shift);
        }
    }
    int next = 0;
    for (int day = 1; day <= 31; ++day) {
        for (int shift = 1; shift <= 6; ++shift)
            for (int slot = 0; slot <= 3; ++slot)
                s.gSchedule.Set(s.gAgentDisplayName(next++ % AGENTS + 1), day, shift, slot);
        s.gNotedDayFlag.Set(1, day);
        s.gNotedDayText.Set("Note of day " + std::to_string(day), day);
    }
    return s;
}

void BuildFile(benchmark::State& state)
{
    const WorkingState s = FullMonth();
    for (auto _ : state) benchmark::DoNotOptimize(BuildCalendarCreatorFile(s));
}
BENCHMARK(BuildFile)->Unit(benchmark::kMillisecond);

void BuildAndWriteFile(benchmark::State& state)
{
    const bench::OwnDataFolder home;
    WorkingState s = FullMonth();
    s.gLogFile = home.File("Kesta40.log");
    for (auto _ : state) RunCalendarCreatorPhase(s, home.File("2027 January.csv"));
}
BENCHMARK(BuildAndWriteFile)->Unit(benchmark::kMillisecond);

}  // namespace
