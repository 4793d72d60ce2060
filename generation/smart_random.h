// The SmartRandom engine.
//
// Fills the month in one pass in calendar order. For every cell each agent
// gets a penalty from the assignments already made, from vacation days and
// restrictions and from the agent's fair share of the month; the agent with
// the lowest penalty is placed, the agents being scanned from a random start
// so that equal penalties are settled at random. Then the weekend counts are
// evened out (weekend_balance.h).
#pragma once

#include "core/working_state.h"
#include "generation/engine_observer.h"
#include "platform/services.h"

namespace kesta {

// Penalties. The first three keep an agent off a vacation day or a restricted
// shift, a second slot of one shift and a second shift of one day; they dwarf
// the others, which spread the work.
inline constexpr double PENALTY_UNAVAILABLE = 1e11;
inline constexpr double PENALTY_SAME_SHIFT = 1e9;
inline constexpr double PENALTY_SAME_DAY = 30000000;
inline constexpr double PENALTY_EARLIER_CELL = 750;
inline constexpr double PENALTY_SPREAD = 2000;
inline constexpr double PENALTY_SAME_WEEKDAY = 300;
inline constexpr double PENALTY_OVER_SHARE = 30000000;
// A ratio that makes an agent ineligible for weekend balancing: the week has
// no shift of that kind.
inline constexpr double NO_SHIFTS_RATIO = 10000000;

// Open positions of the month: the (shift, slot) pairs of every day that is
// not a holiday.
int MonthSlots(const WorkingState& s);

// Int(0.67 x monthDays / (monthSlots / gAgentCount)): about two thirds of the
// average gap between two assignments of one agent; 0 without agents or slots.
int SpreadWindow(const WorkingState& s);

// The whole engine: the fill, the weekend balancing, and the agent list's
// remembered row put back to the first (gAgentListIndex = 0). Expects an
// erased grid.
void GenerateSmartRandom(WorkingState& s, IRandom& random, IEngineObserver& observer);

// The fill alone: sizes and computes gSmartFairShare, gSmartWeekendRatio and
// gSmartWeekdayRatio, then fills every open cell.
void FillSmartRandom(WorkingState& s, IRandom& random, IEngineObserver& observer);

}  // namespace kesta
