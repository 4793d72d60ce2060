// Reads a filled month and reports what it finds: placements on vacation days
// and restricted shifts, agents twice on a shift or a day or on two days in a
// row, filled holidays, open slots left empty, and every agent's totals.
//
// It works from the grid and the working state only and shares no code with
// the engines, so that the engines' tests can trust what it says.
#pragma once

#include <string>
#include <vector>

#include "core/working_state.h"

namespace kesta {

struct GridCell {
    int day = 0, shift = 0, slot = 0;
    int agent = 0;  // 0: no agent's name (empty, "Leave empty" or unknown text)
    bool operator==(const GridCell&) const = default;
};

// An agent found more than once on a day (or on one shift of it), or on a day
// and the next.
struct AgentDay {
    int day = 0;
    int agent = 0;
    int count = 0;  // cells held that day (that shift); for adjacency, 2
    int shift = 0;  // the shift, for twice on a shift
    bool operator==(const AgentDay&) const = default;
};

struct MonthReport {
    std::vector<GridCell> onVacation;    // agent placed on a vacation day
    std::vector<GridCell> restricted;    // agent placed on a restricted shift
    std::vector<AgentDay> twiceInShift;  // two or more slots of one shift
    std::vector<AgentDay> twiceInDay;    // two or more cells of one day
    std::vector<AgentDay> adjacentDays;  // the day and the next one (day = the first)
    // A vacation day or restricted shift worked while another agent, free that
    // day and shift, held no slot of the shift and could have taken the cell.
    std::vector<GridCell> avoidableBreaks;
    // An agent on two or more slots of one shift while some agent held none.
    std::vector<AgentDay> avoidableDoubles;
    std::vector<GridCell> filledHolidays;  // a holiday cell that is not empty
    std::vector<GridCell> unfilled;        // an open slot that is empty
    std::vector<GridCell> unknownNames;    // a cell whose text is no agent's name
    std::vector<int> total;                // per agent 0..gAgentCount: cells held
    std::vector<int> weekendTotal;         // per agent: cells on open Saturdays and Sundays

    // Largest minus smallest weekend total over the given agents (all when empty).
    int WeekendSpread(const std::vector<int>& agents = {}) const;
};

MonthReport VerifyMonth(const WorkingState& s);

// Whether some agent is neither on vacation on the day nor restricted from the shift.
bool SomeAgentFree(const WorkingState& s, int day, int shift);

}  // namespace kesta
