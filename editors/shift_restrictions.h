// The shift restrictions editor's decisions: which boxes show for an agent,
// what a ticked box stores, and the agent chooser's entries.
//
// The chooser lists the agents sorted by display name, which need not be the
// order of the agent tables (a last name that starts another one followed by
// a blank sorts differently in the two), so every entry carries its agent's
// number and the editor never takes a list position for an agent.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/working_state.h"

namespace kesta {

inline constexpr const char* RESTRICTIONS_INSTRUCTIONS =
    "The selected agent will not receive kesta time during the checked shifts.";

// One entry of the agent chooser.
struct AgentChoice {
    std::string name;  // the display name
    int agent = 0;     // the agent's number
};

// Every agent's display name, sorted without regard to case (agents of equal
// names in agent order).
std::vector<AgentChoice> RestrictionAgentChoices(const WorkingState& s);
// The position of the agent's entry, or -1.
int ChoicePosition(const std::vector<AgentChoice>& choices, int agent);

// The boxes of one agent: per weekday, the boxes of shifts 1 to its count show
// (box i stands for shift i + 1) with the shift's time text beside them.
struct RestrictionBoxes {
    std::array<int, 7> shown{};  // boxes shown per weekday, 0..6
    std::array<std::array<std::string, MAX_SHIFT>, 7> text{};
    std::array<std::array<bool, MAX_SHIFT>, 7> ticked{};
};

RestrictionBoxes ShownRestrictions(const WorkingState& s, int agent);

// Writes the shown boxes back for the agent: 1 for a ticked box, 0 for a
// clear one, shifts above a weekday's count left as they are.
void StoreRestrictions(WorkingState& s, int agent, const RestrictionBoxes& boxes);

// "Viewing shift restrictions for Ann Lee" and the OK and Cancel lines.
std::string ViewingRestrictionsLogLine(const WorkingState& s, int agent);
std::string SavingRestrictionsLogLine(const WorkingState& s, int agent);
std::string ExitingRestrictionsLogLine(const WorkingState& s, int agent);

// The chooser picked `agent`. Unless it is the agent shown (gRestrictionAgent):
// the shown boxes are stored for the shown agent, the working file saved,
// gDirty set, and the picked agent becomes gRestrictionAgent (logged). Returns
// whether the agent changed.
bool ChooseRestrictionAgent(WorkingState& s, const RestrictionBoxes& shown, int agent);

// OK: gDirty set, logged, the shown boxes stored and the working file saved.
void AcceptRestrictions(WorkingState& s, const RestrictionBoxes& shown);

}  // namespace kesta
