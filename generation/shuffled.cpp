#include "generation/shuffled.h"

#include <algorithm>
#include <vector>

#include "core/log.h"
#include "generation/capacity.h"
#include "generation/engine_month.h"

namespace kesta {

namespace {

constexpr int COUNTER_LIMIT = 1000;
constexpr int TRIES_LIMIT = 10000;

}  // namespace

ShuffledRun GenerateShuffled(WorkingState& s, int& counter, IRandom& random)
{
    return GenerateShuffled(s, counter, random, AgentsPerMaxDaySlots(s).value_or(0.0));
}

ShuffledRun GenerateShuffled(WorkingState& s, int& counter, IRandom& random, double ratio)
{
    ShuffledRun run;
    const EngineMonth m(s);
    const int n = m.agents;
    s.gAgentScratch = MakeTable<double>(n);
    WriteLog(s, "Generating a schedule using the Shuffled engine");
    s.gSchedule.Reset();
    if (n == 0 || m.OpenPositions() == 0) return run;

    const bool sameDayRule = ratio >= 1;
    const bool dayBeforeRule = ratio >= 2;
    std::vector<char> used(static_cast<std::size_t>(n) + 1, 0);
    DayCounts held(n);
    int cycle = 0;

    for (int d = 1; d <= m.days; ++d) {
        if (!m.Open(d)) continue;
        const int w = m.Weekday(d);
        for (int sh = 1; sh <= m.Shifts(w); ++sh) {
            for (int k = 0; k < m.Slots(w, sh); ++k) {
                int tries = 0;
                int pick = 0;
                for (;;) {
                    pick = DrawAgent(n, random.Next());
                    ++counter;
                    ++tries;
                    if (counter > COUNTER_LIMIT) {
                        std::fill(used.begin(), used.end(), 0);
                        counter = 0;
                        continue;
                    }
                    if (tries > TRIES_LIMIT) {
                        ++run.forcedPlacements;
                        break;
                    }
                    if (used[pick] || m.Vacation(d, pick) || m.Restricted(w, sh, pick)) continue;
                    // Cells of the day and of the day before hold only what this run
                    // placed (the grid was erased), so the counts are the cell tests.
                    if (sameDayRule && held(d, pick) > 0) continue;
                    if (dayBeforeRule && held(d - 1, pick) > 0) continue;
                    ++cycle;
                    break;
                }
                used[pick] = 1;
                s.gSchedule.Set(s.gAgentDisplayName(pick), d, sh, k);
                held.Add(d, pick, 1);
                if (cycle == n) {
                    std::fill(used.begin(), used.end(), 0);
                    cycle = 0;
                }
            }
        }
    }
    for (int a = 1; a <= n; ++a) s.gAgentScratch.Set(used[a] ? 1.0 : 0.0, a);
    return run;
}

}  // namespace kesta
