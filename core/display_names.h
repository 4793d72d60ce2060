// The short names the schedule shows and stores for each agent.
#pragma once

#include "core/working_state.h"

namespace kesta {

// Rebuilds gAgentFirstDisplayName and gAgentDisplayName (0..gAgentCount) from
// the agents' names: a name that no other agent shares stands alone; namesakes
// get " (" + the shortest start of their other name that tells the whole group
// apart + ".)". Names are compared exactly (case matters) and starts are
// counted in characters, not bytes.
void BuildAgentDisplayNames(WorkingState& s);

}  // namespace kesta
