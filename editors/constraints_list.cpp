/*
 * Turns the working state into the four line lists of the constraints window, and erases the data
 * behind any list the user emptied. BuildConstraintLists only reads the state. The window edits
 * the returned lists, and EraseEmptiedConstraints, given those lists back, resets each table whose
 * list is empty. ClearAllQuestion and ClearAllLogLine word the Clear All step for a list index.
 */
#include "editors/constraints_list.h"

#include <cstddef>

namespace kesta {

namespace {

std::string AgentHeading(const WorkingState& s, int agent)
{
    return s.gAgentFirstName(agent) + " " + s.gAgentLastName(agent);
}

std::string MonthDay(const WorkingState& s, int day)
{
    return s.gMonthName(s.gCurrentMonth) + " " + std::to_string(day);
}

// The index must be one of the four CONSTRAINTS_ constants, since it indexes the fixed array
// directly.
std::vector<std::string>& List(ConstraintLists& lists, int index)
{
    return lists[static_cast<std::size_t>(index)];
}

}  // namespace

ConstraintLists BuildConstraintLists(const WorkingState& s)
{
    ConstraintLists lists;
    const int days = s.DaysInWorkingMonth();

    auto& restrictions = List(lists, CONSTRAINTS_SHIFT_RESTRICTIONS);
    for (int a = 1; a <= s.gAgentCount; ++a) {
        bool headed = false;
        for (int w = 0; w <= 6; ++w)
            for (int sh = 1; sh <= MAX_SHIFT; ++sh) {
                // Any nonzero value counts as a restriction. The agent's heading is pushed only
                // before the first one, so an agent without restrictions gets no lines at all.
                if (s.gRestriction(w, sh, a) == 0) continue;
                if (!headed) restrictions.push_back(AgentHeading(s, a));
                headed = true;
                restrictions.push_back(CONSTRAINT_INDENT + s.gWeekdayName(w) + ", " + s.gShiftText(w, sh));
            }
    }

    auto& vacations = List(lists, CONSTRAINTS_VACATION_DAYS);
    for (int a = 1; a <= s.gAgentCount; ++a) {
        bool headed = false;
        for (int d = 1; d <= days; ++d) {
            if (s.gVacation(d, a) != 1) continue;
            if (!headed) vacations.push_back(AgentHeading(s, a));
            headed = true;
            // Extends the run while the next day is also a vacation day. For example, days 3, 4
            // and 5 give "March 3-5", and d jumps to 5 so the loop resumes at 6. A lone day gives
            // just "March 3".
            int last = d;
            while (last + 1 <= days && s.gVacation(last + 1, a) == 1) ++last;
            std::string line = CONSTRAINT_INDENT + MonthDay(s, d);
            if (last > d) line += "-" + std::to_string(last);
            vacations.push_back(std::move(line));
            d = last;
        }
    }

    // Holidays and noted days share one pass over the month's days, so each of the two lists stays
    // in day order.
    for (int d = 1; d <= days; ++d) {
        if (s.gHolidayFlag(d) == 1)
            List(lists, CONSTRAINTS_HOLIDAYS).push_back(s.gHolidayName(d) + ", " + MonthDay(s, d));
        if (s.gNotedDayFlag(d) == 1)
            List(lists, CONSTRAINTS_NOTED_DAYS).push_back(s.gNotedDayText(d) + ", " + MonthDay(s, d));
    }
    return lists;
}

namespace {

const char* KindOf(int list)
{
    switch (list) {
        case CONSTRAINTS_VACATION_DAYS:
            return "vacation days";
        case CONSTRAINTS_SHIFT_RESTRICTIONS:
            return "shift restrictions";
        case CONSTRAINTS_HOLIDAYS:
            return "holidays";
        case CONSTRAINTS_NOTED_DAYS:
            return "noted days";
        default:
            // For an index outside the four, the kind is empty and the texts read "erase all ?".
            return "";
    }
}

}  // namespace

std::string ClearAllQuestion(int list)
{
    return std::string("Are you sure you want to erase all ") + KindOf(list) + "?";
}

std::string ClearAllLogLine(int list)
{
    return std::string("Erasing all ") + KindOf(list);
}

void EraseEmptiedConstraints(WorkingState& s, const ConstraintLists& lists)
{
    // Only emptiness matters here. A list the user cleared and a list that had no lines to begin
    // with both reset their tables.
    auto empty = [&lists](int list) { return lists[static_cast<std::size_t>(list)].empty(); };
    if (empty(CONSTRAINTS_VACATION_DAYS)) s.ResetVacations();
    if (empty(CONSTRAINTS_SHIFT_RESTRICTIONS)) s.ResetRestrictions();
    if (empty(CONSTRAINTS_HOLIDAYS)) {
        s.gHolidayFlag.Reset();
        s.gHolidayName.Reset();
    }
    if (empty(CONSTRAINTS_NOTED_DAYS)) {
        s.gNotedDayFlag.Reset();
        s.gNotedDayText.Reset();
    }
}

}  // namespace kesta
