// The serial engines: agents handed out in a fixed rotation.
//
// Every slot gets the agent after the one placed last (agent 1 after the last
// agent), passing over agents on vacation that day or restricted from the
// shift; after 150 passed-over candidates the next one is placed untested.
// Nothing else is weighed. The grid is not erased: cells the walk does not
// visit keep what they held.
#pragma once

#include "core/working_state.h"

namespace kesta {

// Walks the month day by day. `agent` is the agent before the first one to
// place (0 and gAgentCount both start with agent 1); on return it is the last
// agent placed. Stores the value passed in as gLastBaseAgent.
void GenerateSerialHorizontal(WorkingState& s, int& agent);

// Walks the Sundays first, then the Saturdays from the last one back to the
// first (last shift first), then the other days in date order, so the weekend
// duties take the first turns of the rotation. Same argument as above.
void GenerateSerialMixed(WorkingState& s, int& agent);

}  // namespace kesta
