// The agent table in the order of the agent list.
//
// The agent list shows one row per agent, "last name, first name", sorted
// without regard to case, and agent a is always the row at position a - 1.
// Every per-agent table (names, e-mail texts, vacation days, restrictions)
// follows its agent when an agent is added, renamed into another place or
// deleted. The moves leave the display names rebuilt, and the schedule's
// cells of every agent that remains under the agent's new display name (a
// deleted agent's cells keep theirs).
#pragma once

#include <string>
#include <string_view>

#include "core/working_state.h"

namespace kesta {

struct AgentTexts {
    std::string first;
    std::string last;
    std::string email;
};

// The agent list's ordering of two row texts: case is ignored (letters A-Z
// compare as their lower-case forms, every other byte by its value).
int CompareAgentRows(std::string_view a, std::string_view b);

// The row text of a name pair: last name, ", ", first name.
std::string AgentRowOf(std::string_view last, std::string_view first);

// Where the sorted list puts a new row among agents 1..count (a text equal to
// rows it already holds goes after them): the first position whose row sorts
// after it, or count.
int AgentListPlace(const WorkingState& s, std::string_view rowText, int count);

// Row a - 1 of the agent list: last name, ", ", first name.
std::string AgentRowText(const WorkingState& s, int agent);

// The row the agent list selects after a refill: the remembered row when the
// list has it, else row 0; -1 for an empty list.
int AgentListSelection(int rows, int remembered);

// "Agent list (no agents)", "Agent list (1 agent)", "Agent list (n agents)".
std::string AgentFrameCaption(int agentCount);

// Inserts a new agent at its sorted place with no vacation days and no
// restrictions. The result is its list position p (it is agent p + 1);
// gEditAgentIndex = p, gAgentCount grows by one.
int InsertAgent(WorkingState& s, const AgentTexts& texts);

// Gives the agent at list position q its new texts and moves it, with its own
// vacation days and restrictions, to the place its new row sorts to. The
// result is its new position p; gEditAgentIndex = p, gAgentCount unchanged.
int ReplaceAgent(WorkingState& s, int q, const AgentTexts& texts);

// Removes the agent at list position q with its row of every table;
// gAgentCount shrinks by one. Nothing happens for a q that is no row.
void RemoveAgent(WorkingState& s, int q);

}  // namespace kesta
