// Weekend balancing, the last phase of the SmartRandom engine.
//
// In up to 40 passes: while the largest weekend count among the agents who
// may give weekend cells and the smallest among those who may take them
// differ by more than one, one weekend cell of a giver with the largest count
// is swapped against one Monday-to-Friday cell of a taker with the smallest
// count, choosing the swap that least disturbs the two agents' spread over
// the month.
#pragma once

#include "core/working_state.h"
#include "generation/engine_observer.h"

namespace kesta {

inline constexpr int BALANCE_PASSES = 40;
// An agent restricted from this share of the week's shifts of a kind (or
// more) neither gives nor takes weekend cells.
inline constexpr double BALANCE_RATIO_LIMIT = 0.4;

// Uses gSmartWeekendRatio and gSmartWeekdayRatio from the fill. Changes the
// grid only by swapping two cells' agents: every agent keeps its total.
// A swap never puts an agent on a vacation day, on a restricted shift or into
// a second slot of a shift the agent already holds that day. Returns the
// number of swaps made.
int BalanceWeekendShifts(WorkingState& s, IEngineObserver& observer);

}  // namespace kesta
