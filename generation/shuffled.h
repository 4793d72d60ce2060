// The Shuffled engine: agents drawn at random, in cycles.
//
// Within a cycle an agent who was placed is not drawn again; once as many
// placements as there are agents were counted, everybody is free again. An
// agent on vacation or restricted from the shift is never drawn for it, and
// nobody takes two slots of one shift. From a staffing ratio of 1 an agent is
// not placed twice on a day, from 2 not on the day after a working day. A draw
// counter over the run clears the cycle when it passes 1000. A slot that took
// more than 10000 draws is filled by a forced placement: the next draw picks
// among the agents who pass the tests once the softest ones are left out (the
// cycle, then the day before, then the same day); an agent on vacation or
// restricted only when nobody else can take the slot, and an agent twice on
// one shift only when everybody already holds a slot of it.
#pragma once

#include "core/working_state.h"
#include "platform/services.h"

namespace kesta {

struct ShuffledRun {
    int forcedPlacements = 0;  // slots filled with some tests left out after 10000 draws
};

// Erases the grid and fills every slot of every open day. `counter` is the
// draw counter, in and out (callers pass 0). The staffing ratio is computed
// from the current agents and shifts at every run, so a Reschedule after
// opening a file or changing the agents uses the right rules.
ShuffledRun GenerateShuffled(WorkingState& s, int& counter, IRandom& random);

// The same with a given staffing ratio (agents per places of the busiest weekday).
ShuffledRun GenerateShuffled(WorkingState& s, int& counter, IRandom& random, double agentsPerMaxDaySlots);

}  // namespace kesta
