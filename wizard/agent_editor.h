// The wizard's own agent editor: its checks and messages, and the moves that
// keep every per-agent table with its agent while the sorted list changes.
//
// Agent i is always row i - 1 of the wizard's agent list, which reads
// "last name, first name" and is sorted without regard to case; a new or
// renamed agent goes after the rows that sort equal to it.
#pragma once

#include <string>

#include "core/working_state.h"
#include "mainwindow/agent_editor.h"

namespace kesta::wizard {

// The edit modes, the capitalisation question, the refusal of texts that
// would break the working file's lines (FieldBreakingFileLines) and the moves
// of the agent table are the main agent editor's, so that both programs sort,
// refuse and carry agents alike.

// "Please enter first and last name." (add) or "Please enter both the first
// and last name!" (edit).
std::string EmptyNameMessage(int mode);

// True when either name is exactly empty (blanks count as text).
bool NameMissing(const std::string& first, const std::string& last);

// The first agent k (1..gAgentCount) whose first and last names equal the
// texts without regard to case; in edit mode the edited row is skipped. 0 for none.
int FindDuplicate(const WorkingState& s, const std::string& first, const std::string& last, int mode, int editedRow);

// The duplicate message naming agent k as stored, with "a" or "an".
std::string DuplicateMessage(const WorkingState& s, int mode, int k);

// "Are you sure you want to delete " first " " last "?" of the row's agent.
std::string DeleteQuestion(const WorkingState& s, int row);

// Adds the agent at its sorted place, with no vacation day and no
// restriction; every other agent keeps its own. Returns the new row
// (also left in gEditAgentIndex).
int CommitAdd(WorkingState& s, const std::string& first, const std::string& last, const std::string& email);

// Gives the agent of the row its new names and address and moves it to its
// sorted place with its own vacation days and restrictions. Returns its new
// row (also in gEditAgentIndex).
int CommitEdit(WorkingState& s, int row, const std::string& first, const std::string& last, const std::string& email);

// Removes the agent of the row; the agents after it move up with their marks.
// gEditAgentIndex and gAgentListIndex keep the row. Returns the row to select
// afterwards (-1 when the list is empty or the row held no agent).
int DeleteAgent(WorkingState& s, int row);

// The agent frame's caption as the window's activation writes it: two blanks
// before the parenthesis ("Agent list  (3 agents)").
std::string ActivatedAgentFrameCaption(int agentCount);

}  // namespace kesta::wizard
