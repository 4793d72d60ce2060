/*
 * Measures the busiest weekday of the weekly pattern and turns agents per slot into a warning
 * level. It also maps a random fraction to an agent number, which the serial engines' base agent
 * draws through DrawAgent.
 */
#include "generation/capacity.h"

#include <algorithm>
#include <cmath>

namespace kesta {

int MaxDaySlots(const WorkingState& s)
{
    int best = 0;
    for (int w = 0; w <= 6; ++w) {
        int sum = 0;
        const int shifts = std::min(s.gShiftCount(w), MAX_SHIFT);
        // A staff figure of 2 counts slots 0..2, three agents. A figure of -1 or below counts
        // none, and figures above MAX_SLOT are capped.
        for (int sh = 1; sh <= shifts; ++sh) sum += std::clamp(s.gShiftStaff(w, sh), -1, MAX_SLOT) + 1;
        best = std::max(best, sum);
    }
    return best;
}

std::optional<double> AgentsPerMaxDaySlots(const WorkingState& s)
{
    const int slots = MaxDaySlots(s);
    if (slots <= 0) return std::nullopt;
    return static_cast<double>(std::max(s.gAgentCount, 0)) / slots;
}

CapacityWarning CapacityWarningFor(double ratio)
{
    if (ratio < 1) return CapacityWarning::TwiceInADay;
    if (ratio < 2) return CapacityWarning::AdjacentDays;
    return CapacityWarning::None;
}

int DrawAgent(int agentCount, double r)
{
    if (agentCount < 1) return 1;
    if (!(r >= 0)) r = 0;  // NaN or negative from a broken source
    const double scaled = std::floor(static_cast<double>(agentCount) * r);
    // With agentCount 5 and r 0.999, floor(4.995) is 4, so agent 5.
    const int pick = scaled >= agentCount ? agentCount : static_cast<int>(scaled) + 1;
    return std::min(pick, agentCount);
}

int RandomBaseAgent(const WorkingState& s, IRandom& random)
{
    return DrawAgent(s.gAgentCount, random.Next());
}

}  // namespace kesta
