// The wizard's own agent editor: its checks and messages, and the moves that
// keep every per-agent table with its agent while the sorted list changes.
//
// Agent i is always row i - 1 of the wizard's agent list, which reads
// "last name, first name" and is sorted without regard to case; a new or
// renamed agent goes after the rows that sort equal to it.
#pragma once

#include <string>

#include "core/working_state.h"

namespace kesta::wizard {

inline constexpr int AGENT_EDIT_ADD = 0;
inline constexpr int AGENT_EDIT_CHANGE = 1;

inline constexpr const char* CAPITALISATION_QUESTION =
    "For more professional printed reports, only the first letter of each name should be capitalized.  Would you "
    "like to correct the name now?";
// Names and addresses go into the working file's fields, which a "|" or a
// line break would split.
inline constexpr const char* FIELD_BREAK_MESSAGE =
    "Names and e-mail addresses cannot contain the character \"|\" or a line break.";

// "Please enter first and last name." (add) or "Please enter both the first
// and last name!" (edit).
std::string EmptyNameMessage(int mode);

// True when either name is exactly empty (blanks count as text).
bool NameMissing(const std::string& first, const std::string& last);

// True when any of the texts holds a "|" or a line break.
bool BreaksFileField(const std::string& first, const std::string& last, const std::string& email);

// The first agent k (1..gAgentCount) whose first and last names equal the
// texts without regard to case; in edit mode the edited row is skipped. 0 for none.
int FindDuplicate(const WorkingState& s, const std::string& first, const std::string& last, int mode, int editedRow);

// The duplicate message naming agent k as stored, with "a" or "an".
std::string DuplicateMessage(const WorkingState& s, int mode, int k);

// True when a name differs from its ProperCase form.
bool NeedsCapitalisation(const std::string& name);

// "Are you sure you want to delete " first " " last "?" of the row's agent.
std::string DeleteQuestion(const WorkingState& s, int row);

// The list position a row text takes among agents 1..gAgentCount.
int SortedRow(const WorkingState& s, const std::string& rowText);

// Adds the agent at its sorted place, with no vacation day and no
// restriction; every other agent keeps its own. Returns the new row
// (also left in gEditAgentIndex).
int CommitAdd(WorkingState& s, const std::string& first, const std::string& last, const std::string& email);

// Gives the agent of the row its new names and address and moves it to its
// sorted place with its own vacation days and restrictions. Returns its new
// row (also in gEditAgentIndex).
int CommitEdit(WorkingState& s, int row, const std::string& first, const std::string& last, const std::string& email);

// Removes the agent of the row; the agents after it move up with their marks.
// Returns the row to select afterwards (-1 when the list is empty).
int DeleteAgent(WorkingState& s, int row);

// The agent frame's caption as the window's activation writes it: two blanks
// before the parenthesis ("Agent list  (3 agents)").
std::string ActivatedAgentFrameCaption(int agentCount);

}  // namespace kesta::wizard
