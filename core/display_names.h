// The short names the schedule shows and stores for each agent.
#pragma once

#include <string>
#include <vector>

#include "core/working_state.h"

namespace kesta {

// Rebuilds gAgentFirstDisplayName and gAgentDisplayName (0..gAgentCount) from
// the agents' names: a name that no other agent shares stands alone; namesakes
// get " (" + the shortest start of their other name that tells the whole group
// apart + ".)". Names are compared exactly (case matters) and starts are
// counted in characters, not bytes.
void BuildAgentDisplayNames(WorkingState& s);

// One agent's last-name display name before and after a change of the agents
// (the same name twice for an agent whose name stays, or who was deleted).
struct DisplayNameChange {
    std::string from;
    std::string to;
};

// The schedule's cells hold the agents' display names, so a change that
// renames an agent would leave its shifts under a name nobody has. Every cell
// of the grid that holds a `from` gets its `to`, all in one pass: names that
// trade places or follow one another in a chain each stay with their agent. A
// name that two changes take to different names (two agents with the same
// names, or a deleted agent's name shared with another) is left as it is.
// Empty cells and "Leave empty" hold no name.
void RenameScheduleCells(WorkingState& s, const std::vector<DisplayNameChange>& changes);

// The cells of the working month's schedule (its days, their shifts and
// slots) that hold a text but no agent's display name nor "Leave empty",
// and the distinct texts they hold in the order met.
struct ShiftsWithoutAgent {
    int shifts = 0;
    std::vector<std::string> names;
};
ShiftsWithoutAgent FindShiftsWithoutAgent(const WorkingState& s);

}  // namespace kesta
