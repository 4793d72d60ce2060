#include "generation/shuffled.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/log.h"
#include "generation/capacity.h"
#include "generation/engine_month.h"

namespace kesta {

namespace {

constexpr int COUNTER_LIMIT = 1000;
constexpr int TRIES_LIMIT = 10000;

// What a forced placement leaves out of the tests, each level also leaving
// out those before it.
enum class Relaxed { Nothing, Cycle, DayBefore, SameDay, Absence, SameShift };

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
    std::vector<int> candidates;
    candidates.reserve(static_cast<std::size_t>(n));

    for (int d = 1; d <= m.days; ++d) {
        if (!m.Open(d)) continue;
        const int w = m.Weekday(d);
        for (int sh = 1; sh <= m.Shifts(w); ++sh) {
            std::array<int, MAX_SLOT + 1> shiftHolders{};  // agents on the earlier slots of this shift
            const int slots = m.Slots(w, sh);
            for (int k = 0; k < slots; ++k) {
                const auto holdsShift = [&](int a) {
                    return std::find(shiftHolders.begin(), shiftHolders.begin() + k, a) != shiftHolders.begin() + k;
                };
                // The tests an agent must pass for this slot, from the softest
                // (the cycle) to the hardest (holding the shift already); a
                // forced placement leaves out the first `relaxed` of them.
                // Cells of the day and of the day before hold only what this
                // run placed (the grid was erased), so the counts are the cell
                // tests.
                const auto passes = [&](int a, Relaxed relaxed) {
                    if (relaxed < Relaxed::Cycle && used[a]) return false;
                    if (relaxed < Relaxed::DayBefore && dayBeforeRule && held(d - 1, a) > 0) return false;
                    if (relaxed < Relaxed::SameDay && sameDayRule && held(d, a) > 0) return false;
                    if (relaxed < Relaxed::Absence && (m.Vacation(d, a) || m.Restricted(w, sh, a))) return false;
                    if (relaxed < Relaxed::SameShift && holdsShift(a)) return false;
                    return true;
                };
                int tries = 0;
                int pick = 0;
                for (;;) {
                    const double r = random.Next();
                    pick = DrawAgent(n, r);
                    ++counter;
                    ++tries;
                    if (counter > COUNTER_LIMIT) {
                        std::fill(used.begin(), used.end(), 0);
                        counter = 0;
                        continue;
                    }
                    if (tries > TRIES_LIMIT) {
                        // Nobody was drawn who passes every test: the draw picks
                        // among those who pass with the fewest tests left out.
                        Relaxed relaxed = Relaxed::Nothing;
                        for (;; relaxed = static_cast<Relaxed>(static_cast<int>(relaxed) + 1)) {
                            candidates.clear();
                            for (int a = 1; a <= n; ++a)
                                if (passes(a, relaxed)) candidates.push_back(a);
                            if (!candidates.empty()) break;
                        }
                        pick =
                            candidates[static_cast<std::size_t>(DrawAgent(static_cast<int>(candidates.size()), r) - 1)];
                        if (relaxed == Relaxed::Nothing) {
                            ++cycle;  // the draws missed an agent who was free after all
                        } else {
                            ++run.forcedPlacements;
                        }
                        break;
                    }
                    if (!passes(pick, Relaxed::Nothing)) continue;
                    ++cycle;
                    break;
                }
                used[pick] = 1;
                shiftHolders[static_cast<std::size_t>(k)] = pick;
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
