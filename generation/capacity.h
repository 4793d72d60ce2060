// Staffing capacity of the weekly pattern, and the random draws of the engines.
#pragma once

#include <optional>

#include "core/working_state.h"
#include "platform/services.h"

namespace kesta {

// The largest number of agents any weekday needs: over the weekdays, the sum
// of (staff figure + 1) over the weekday's shifts.
int MaxDaySlots(const WorkingState& s);

// gAgentCount / MaxDaySlots; nothing when no weekday has a shift.
std::optional<double> AgentsPerMaxDaySlots(const WorkingState& s);

enum class CapacityWarning {
    None,
    TwiceInADay,   // below 1: some agent must work twice on a day
    AdjacentDays,  // 1 up to below 2: some agent must work two days in a row
};
CapacityWarning CapacityWarningFor(double agentsPerMaxDaySlots);

// A uniform agent number 1..agentCount from r in [0, 1): Int(agentCount * r + 1).
// Computed as floor(agentCount * r) + 1 and kept at most agentCount, because
// in floating point agentCount * r + 1 can round up to agentCount + 1 when r
// is the largest double below 1. Gives 1 when agentCount < 1.
int DrawAgent(int agentCount, double r);

// The Generate command's random base agent for the serial engines.
int RandomBaseAgent(const WorkingState& s, IRandom& random);

}  // namespace kesta
