// The schedule's cells hold display names, which a change of the agents can
// change for an agent it does not touch. The cells follow the agent.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/agent_table.h"
#include "core/calendar.h"
#include "core/display_names.h"

namespace kesta {
namespace {

// Slot 0 of shift 1 on days 1, 2, ...
std::vector<std::string> Cells(const WorkingState& s, std::size_t days)
{
    std::vector<std::string> cells;
    // Days start at 1, so position d - 1 of the result is day d; gSchedule is read by (day, shift,
    // slot).
    for (std::size_t d = 1; d <= days; ++d) cells.push_back(s.gSchedule(static_cast<int>(d), 1, 0));
    return cells;
}

void PutCells(WorkingState& s, const std::vector<std::string>& cells)
{
    // The inverse of Cells: entry d - 1 goes to day d, so a case's before and after lists compare
    // position by position.
    for (std::size_t d = 1; d <= cells.size(); ++d) s.gSchedule.Set(cells[d - 1], static_cast<int>(d), 1, 0);
}

TEST(CellsFollowAgents, EveryAgentWhoRemainsKeepsItsShiftsUnderItsNewName)
{
    using Names = std::vector<std::pair<std::string, std::string>>;  // (last, first) in the list's order
    // Each case gives the agents, one change, and the slot-0 cells of days 1, 2, ... before and
    // after it; only as many days as the after list holds are compared.
    struct Case {
        const char* what;
        Names agents;
        std::function<void(WorkingState&)> change;
        std::vector<std::string> before;
        std::vector<std::string> after;
    } cases[] = {
        {"delete: the namesake left loses her initial, the deleted agent's shifts stay",
         {{"Jones", "Bob"}, {"Smith", "Anna"}, {"Smith", "Peter"}},
         [](WorkingState& s) { RemoveAgent(s, 2); },
         {"Smith (A.)", "Smith (P.)", "Jones", LEAVE_EMPTY, "Temp", ""},
         {"Smith", "Smith (P.)", "Jones", LEAVE_EMPTY, "Temp", ""}},
        {"edit of a last name",
         {{"Jones", "Bob"}, {"Smith", "Anna"}, {"Smith", "Peter"}},
         [](WorkingState& s) {
             ReplaceAgent(s, 0, {"Bob", "Young", ""});
         },
         {"Smith (A.)", "Smith (P.)", "Jones"},
         {"Smith (A.)", "Smith (P.)", "Young"}},
        {"edit of a last name out of a group of namesakes",
         {{"Jones", "Bob"}, {"Smith", "Anna"}, {"Smith", "Peter"}},
         [](WorkingState& s) {
             // Peter leaves the Smith group, so Anna's "Smith (A.)" becomes plain "Smith" while
             // Peter's cell becomes "Adams".
             ReplaceAgent(s, 2, {"Peter", "Adams", ""});
         },
         {"Smith (A.)", "Smith (P.)", "Jones"},
         {"Smith", "Adams", "Jones"}},
        {"edit of a first name: the other's new name is the edited agent's old one",
         {{"Smith", "J"}, {"Smith", "Jo"}},
         [](WorkingState& s) {
             // Agent 0 goes from "Smith (J.)" to "Smith (P.)", and agent 1's "Smith (Jo.)"
             // shortens to "Smith (J.)", the name agent 0 had; the cells on days 1 and 3 must
             // follow agent 0 and not pass to agent 1.
             ReplaceAgent(s, 0, {"Pat", "Smith", ""});
         },
         {"Smith (J.)", "Smith (Jo.)", "Smith (J.)"},
         {"Smith (P.)", "Smith (J.)", "Smith (P.)"}},
        {"add of a namesake",
         {{"Smith", "Anna"}},
         [](WorkingState& s) {
             // With a second Smith the first one needs her initial, so both of Anna's cells become
             // "Smith (A.)".
             InsertAgent(s, {"Peter", "Smith", ""});
         },
         {"Smith", "Smith"},
         {"Smith (A.)", "Smith (A.)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkingState s;
        s.gAgentCount = static_cast<int>(c.agents.size());
        s.ResetAgentTables();
        for (int a = 1; a <= s.gAgentCount; ++a) {
            s.gAgentLastName.Set(c.agents[static_cast<std::size_t>(a - 1)].first, a);
            s.gAgentFirstName.Set(c.agents[static_cast<std::size_t>(a - 1)].second, a);
        }
        // Display names are built before the change, so the change starts from names that match
        // the before cells.
        BuildAgentDisplayNames(s);
        PutCells(s, c.before);

        c.change(s);

        EXPECT_EQ(Cells(s, c.after.size()), c.after);
    }
}

// Each change maps an old display name to a new one and a cell is renamed at most once: in the
// swap "Ng (A.)" becomes "Ng (B.)" and is not turned back, and in the chain the day-2 "Ng (A.)"
// stops at "Ng (B.)".
TEST(RenameScheduleCells, RenamesByAgentInOnePass)
{
    struct Case {
        const char* what;
        std::vector<DisplayNameChange> changes;
        std::vector<std::string> before;
        std::vector<std::string> after;
    } cases[] = {
        {"two names trade places",
         {{"Ng (A.)", "Ng (B.)"}, {"Ng (B.)", "Ng (A.)"}},
         {"Ng (A.)", "Ng (B.)"},
         {"Ng (B.)", "Ng (A.)"}},
        {"a chain", {{"Ng (A.)", "Ng (B.)"}, {"Ng (B.)", "Ng (C.)"}}, {"Ng (B.)", "Ng (A.)"}, {"Ng (C.)", "Ng (B.)"}},
        {"one name that two agents share goes two ways", {{"Ng", "Ng"}, {"Ng", "Ng (Jo.)"}}, {"Ng"}, {"Ng"}},
        {"Leave empty is no name", {{LEAVE_EMPTY, "Ng"}}, {LEAVE_EMPTY}, {LEAVE_EMPTY}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkingState s;
        PutCells(s, c.before);
        RenameScheduleCells(s, c.changes);
        EXPECT_EQ(Cells(s, c.after.size()), c.after);
    }
}

// Only the cells of the month's schedule count: its days, the shifts of each
// weekday and their slots; blanks and "Leave empty" hold no name.
TEST(FindShiftsWithoutAgent, CountsTheMonthsCellsThatNameNoAgent)
{
    WorkingState s;
    InitCalendarTables(s);
    s.gCurrentMonth = 2;  // 28 days in 2027
    s.gCurrentYear = 2027;
    s.gAgentCount = 1;
    s.ResetAgentTables();
    s.gAgentLastName.Set(std::string("Smith"), 1);
    s.gAgentFirstName.Set(std::string("Anna"), 1);
    BuildAgentDisplayNames(s);
    for (int w = 0; w <= 6; ++w) {
        // Every weekday has a single shift, so shift 2 lies outside the month's schedule on any
        // day.
        s.gShiftCount.Set(1, w);
        s.gShiftStaff.Set(1, w, 1);  // two slots
    }
    s.gSchedule.Set(std::string("Gone"), 1, 1, 0);
    s.gSchedule.Set(std::string("Gone"), 1, 1, 1);
    s.gSchedule.Set(std::string("Other"), 2, 1, 0);
    s.gSchedule.Set(std::string("Smith"), 2, 1, 1);
    s.gSchedule.Set(std::string("   "), 3, 1, 0);
    s.gSchedule.Set(std::string(LEAVE_EMPTY), 4, 1, 0);
    s.gSchedule.Set(std::string("Beyond the slots"), 5, 1, 2);
    s.gSchedule.Set(std::string("Beyond the shifts"), 5, 2, 0);
    s.gSchedule.Set(std::string("Beyond the month"), 29, 1, 0);

    const ShiftsWithoutAgent found = FindShiftsWithoutAgent(s);

    // Three cells: both slots of day 1 ("Gone") and slot 0 of day 2 ("Other"); "Smith" is the
    // agent's display name, and the blank, Leave empty, slot 2, shift 2 and day 29 cells fall
    // outside the count.
    EXPECT_EQ(found.shifts, 3);
    // Each name appears once although "Gone" fills two cells.
    EXPECT_EQ(found.names, (std::vector<std::string>{"Gone", "Other"}));
}

}  // namespace
}  // namespace kesta
