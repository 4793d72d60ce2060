// The four lists of every constraint of the working month: each agent's
// vacation runs, each agent's shift restrictions, the holidays and the noted
// days, as the constraints list window shows them and the constraints page
// prints them.
//
// BuildConstraintLists reads the working state only. The window keeps the
// result as its working copy (Clear All empties a list on screen); OK then
// erases the data of every list that is empty (EraseEmptiedConstraints). The
// printed page takes the lines as the window shows them at that moment.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/program_commands.h"
#include "core/working_state.h"

namespace kesta {

// List indices, also the index of each list's Clear All button.
inline constexpr int CONSTRAINTS_VACATION_DAYS = 0;
inline constexpr int CONSTRAINTS_SHIFT_RESTRICTIONS = 1;
inline constexpr int CONSTRAINTS_HOLIDAYS = 2;
inline constexpr int CONSTRAINTS_NOTED_DAYS = 3;
inline constexpr int CONSTRAINT_LIST_COUNT = 4;

// Indentation of the lines under an agent's heading.
inline constexpr const char* CONSTRAINT_INDENT = "    ";

// ConstraintLists (core/program_commands.h): one list of lines per index above.
static_assert(std::tuple_size_v<ConstraintLists> == CONSTRAINT_LIST_COUNT);

// The four lists, lines in the order they are shown:
//   vacation days:      "First Last" once per agent that has any, then one line
//                       per run of consecutive days: indent + "March 3" or
//                       indent + "March 3-5";
//   shift restrictions: "First Last" once per agent that has any, then
//                       indent + "Monday, 9am-1pm" for every restricted weekday
//                       and shift 1 to 6 (also shifts above the weekday's
//                       current count, with whatever text that slot holds);
//   holidays:           "New Year's Day, January 1";
//   noted days:         "Staff meeting, March 14".
ConstraintLists BuildConstraintLists(const WorkingState& s);

// "Are you sure you want to erase all holidays?" and the like, for Clear All.
std::string ClearAllQuestion(int list);
// "Erasing all holidays" and the like, logged when Clear All is answered Yes.
std::string ClearAllLogLine(int list);

// Erases the data of every list that is empty: all vacation days, all
// restrictions (both tables sized afresh for gAgentCount agents), all
// holidays with their names, all noted days with their texts. Does not save.
void EraseEmptiedConstraints(WorkingState& s, const ConstraintLists& lists);

}  // namespace kesta
