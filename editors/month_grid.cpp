/*
 * Decides what the month grid shows, and what its presses, agent switches, OK and Cancel do to the
 * working state, for the mode in gHolidayFormMode. The grid opens with StoredDayMarks and
 * KeepDayNames, and keeps marks on screen while PressDay toggles them. Marks are written back
 * through StoreMarks only by ChooseVacationAgent and AcceptMonthGrid, each followed by a save.
 * Before OK stores holiday marks, NewHolidaysWithAgents compares them with the still-unchanged
 * stored flags to find new holidays whose shifts hold agents. CancelMonthGrid restores only the
 * day names.
 */
#include "editors/month_grid.h"

#include <algorithm>

#include "core/log.h"
#include "core/schedule_file.h"
#include "core/text_utils.h"
#include "editors/day_names.h"
#include "platform/services.h"

namespace kesta {

namespace {

std::string AgentName(const WorkingState& s, int agent)
{
    return s.gAgentFirstName(agent) + " " + s.gAgentLastName(agent);
}

const char* DayKind(int mode)
{
    switch (mode) {
        case HOLIDAY_MODE_HOLIDAYS:
            return " as a holiday";
        case HOLIDAY_MODE_VACATIONS:
            return " as a vacation day";
        default:
            return " as a noted day";
    }
}

std::string MonthName(const WorkingState& s)
{
    return s.gMonthName(s.gCurrentMonth);
}

// Writes 1 or 0 for every day the grid shows into the current mode's table. In vacation mode it
// writes into gVacationAgent's column, so that agent must still be the one on screen.
void StoreMarks(WorkingState& s, const DayMarksShown& shown)
{
    const int days = MonthGridDays(s);
    for (int d = 1; d <= days; ++d) {
        const int mark = shown[static_cast<std::size_t>(d)] ? 1 : 0;
        switch (s.gHolidayFormMode) {
            case HOLIDAY_MODE_HOLIDAYS:
                s.gHolidayFlag.Set(mark, d);
                break;
            case HOLIDAY_MODE_VACATIONS:
                s.gVacation.Set(mark, d, s.gVacationAgent);
                break;
            default:
                s.gNotedDayFlag.Set(mark, d);
                break;
        }
    }
}

// A slot that sends someone to work: not empty and not "Leave empty".
bool HoldsAgent(const std::string& slot)
{
    return !slot.empty() && slot != LEAVE_EMPTY;
}

bool DayHoldsAgents(const WorkingState& s, int day)
{
    const int wd = s.WeekdayOfDay(day);
    // Slots run from 0 to gShiftStaff inclusive, so a staff value of 2 means three slots per
    // shift.
    for (int sh = 1; sh <= s.gShiftCount(wd); ++sh)
        for (int k = 0; k <= s.gShiftStaff(wd, sh); ++k)
            if (HoldsAgent(s.gSchedule(day, sh, k))) return true;
    return false;
}

// "March 17", "March 17 and 24", "March 3, 17 and 24".
std::string DayList(const WorkingState& s, const std::vector<int>& days)
{
    std::string list = MonthName(s);
    for (std::size_t i = 0; i < days.size(); ++i) {
        // Each day after the first is joined by a comma, except the last, which takes "and": {3,
        // 17, 24} gives "March 3, 17 and 24". An empty list gives just the month name.
        if (i > 0) list += i + 1 == days.size() ? " and" : ",";
        list += " " + std::to_string(days[i]);
    }
    return list;
}

}  // namespace

int MonthGridCell(const WorkingState& s, int day)
{
    // Example: if day 1 falls on a Wednesday (3), day 1 sits in cell 3 and day 31 in cell 33,
    // which is row 4, column 5.
    return s.gFirstWeekday + day - 1;
}

int MonthGridDay(const WorkingState& s, int cell)
{
    const int day = cell - s.gFirstWeekday + 1;
    // Inverse of MonthGridCell. Cells before day 1 or past the month's last day map to 0.
    return day >= 1 && day <= MonthGridDays(s) ? day : 0;
}

int MonthGridDays(const WorkingState& s)
{
    // Clamped so that a month length outside 0..MAX_DAY never indexes past the end of
    // DayMarksShown.
    return std::clamp(s.DaysInWorkingMonth(), 0, MAX_DAY);
}

std::string MonthGridCaption(const WorkingState& s)
{
    switch (s.gHolidayFormMode) {
        case HOLIDAY_MODE_HOLIDAYS:
            return MonthName(s) + " holidays";
        case HOLIDAY_MODE_VACATIONS:
            return "Vacation days for " + AgentName(s, s.gVacationAgent);
        default:
            return MonthName(s) + " noted days";
    }
}

std::string MonthGridTitle(const WorkingState& s)
{
    return MonthName(s) + " " + std::to_string(s.gCurrentYear);
}

std::string MonthGridOpeningLogLine(const WorkingState& s)
{
    switch (s.gHolidayFormMode) {
        case HOLIDAY_MODE_HOLIDAYS:
            return "Viewing holidays in " + MonthName(s);
        case HOLIDAY_MODE_VACATIONS:
            return "Viewing vacation days for " + AgentName(s, s.gVacationAgent);
        default:
            return "Viewing noted days in " + MonthName(s);
    }
}

DayMarksShown StoredDayMarks(const WorkingState& s)
{
    DayMarksShown marks{};
    const int days = MonthGridDays(s);
    for (int d = 1; d <= days; ++d) {
        int flag = 0;
        switch (s.gHolidayFormMode) {
            case HOLIDAY_MODE_HOLIDAYS:
                flag = s.gHolidayFlag(d);
                break;
            case HOLIDAY_MODE_VACATIONS:
                flag = s.gVacation(d, s.gVacationAgent);
                break;
            default:
                flag = s.gNotedDayFlag(d);
                break;
        }
        // Only a stored 1 counts as marked; any other value shows as unmarked.
        marks[static_cast<std::size_t>(d)] = flag == 1;
    }
    return marks;
}

bool PressDay(WorkingState& s, int day, bool marked)
{
    // Set before any prompt, because PromptDayName names gSelectedDay.
    s.gSelectedDay = day;
    const std::string which = MonthName(s) + " " + std::to_string(day) + DayKind(s.gHolidayFormMode);
    // Unmarking asks nothing and leaves any stored name untouched.
    if (marked) {
        WriteLog(s, "Deselected " + which);
        return false;
    }
    if (s.gHolidayFormMode == HOLIDAY_MODE_VACATIONS) {
        WriteLog(s, "Selected " + which);
        return true;
    }
    // The selection is logged before the question, whatever the answer.
    WriteLog(s, "Selected " + which);
    return PromptDayName(s);
}

bool ChooseVacationAgent(WorkingState& s, const DayMarksShown& shown, int position)
{
    // A negative position (nothing picked) or the agent already shown changes nothing.
    if (position < 0 || position + 1 == s.gVacationAgent) return false;
    s.gDirty = DirtyState::Dirty;
    // Order matters: StoreMarks writes into gVacationAgent's column. The shown days must be stored
    // and saved for the old agent before the new one replaces it.
    StoreMarks(s, shown);
    SaveSchedule(s, "");
    s.gVacationAgent = position + 1;
    return true;
}

std::vector<int> NewHolidaysWithAgents(const WorkingState& s, const DayMarksShown& shown)
{
    std::vector<int> days;
    // Comparing against gHolidayFlag finds only the days that were not holidays when the grid
    // opened, because the stored flags are unchanged until OK.
    if (s.gHolidayFormMode != HOLIDAY_MODE_HOLIDAYS || s.gScheduleExists != 1) return days;
    for (int d = 1; d <= MonthGridDays(s); ++d)
        if (shown[static_cast<std::size_t>(d)] && s.gHolidayFlag(d) != 1 && DayHoldsAgents(s, d)) days.push_back(d);
    return days;
}

std::string ClearHolidayShiftsQuestion(const WorkingState& s, const std::vector<int>& days)
{
    const bool one = days.size() == 1;
    return DayList(s, days) + (one ? " is now a holiday" : " are now holidays") + ", but agents are assigned to " +
           (one ? "it" : "them") + " in the current schedule.  Do you want to clear their shifts on " +
           (one ? "that day?" : "those days?");
}

void ClearHolidayShifts(WorkingState& s, const std::vector<int>& days)
{
    for (int d : days) {
        const int wd = s.WeekdayOfDay(d);
        for (int sh = 1; sh <= s.gShiftCount(wd); ++sh)
            for (int k = 0; k <= s.gShiftStaff(wd, sh); ++k)
                if (HoldsAgent(s.gSchedule(d, sh, k))) s.gSchedule.Set(std::string(), d, sh, k);
    }
}

void AcceptMonthGrid(WorkingState& s, const DayMarksShown& shown)
{
    // Must be computed before StoreMarks. Afterwards, every newly marked day would already read 1
    // and the list would always be empty.
    const std::vector<int> busy = NewHolidaysWithAgents(s, shown);
    // No is the default button. Answering No leaves the agents in those slots.
    if (!busy.empty() && MsgBox(WrapMessage(ClearHolidayShiftsQuestion(s, busy)),
                                MSG_YES_NO | MSG_QUESTION | MSG_DEFAULT_BUTTON2) == ANSWER_YES) {
        ClearHolidayShifts(s, busy);
        WriteLog(s, "Cleared the shifts on " + DayList(s, busy));
    }
    s.gDirty = DirtyState::Dirty;
    // Only holiday and noted-day modes log a saving line.
    if (s.gHolidayFormMode == HOLIDAY_MODE_HOLIDAYS) WriteLog(s, "Saving holidays for " + MonthName(s));
    if (s.gHolidayFormMode == HOLIDAY_MODE_NOTED_DAYS) WriteLog(s, "Saving noted days for " + MonthName(s));
    StoreMarks(s, shown);
    SaveSchedule(s, "");
}

DayNamesKept KeepDayNames(const WorkingState& s)
{
    DayNamesKept kept{};
    if (s.gHolidayFormMode == HOLIDAY_MODE_VACATIONS) return kept;
    const Table1<std::string>& names = s.gHolidayFormMode == HOLIDAY_MODE_HOLIDAYS ? s.gHolidayName : s.gNotedDayText;
    // Copies every day up to MAX_DAY, not just the month's days, so Cancel can restore the whole
    // table. In vacation mode the array stays all empty.
    for (int d = 1; d <= MAX_DAY; ++d) kept[static_cast<std::size_t>(d)] = names(d);
    return kept;
}

void CancelMonthGrid(WorkingState& s, const DayNamesKept& kept)
{
    if (s.gHolidayFormMode == HOLIDAY_MODE_VACATIONS) return;
    Table1<std::string>& names = s.gHolidayFormMode == HOLIDAY_MODE_HOLIDAYS ? s.gHolidayName : s.gNotedDayText;
    // Writes back every kept name, undoing each name PromptDayName stored while the grid was open.
    // The marks need no undo, because they were never stored.
    for (int d = 1; d <= MAX_DAY; ++d) names.Set(kept[static_cast<std::size_t>(d)], d);
}

}  // namespace kesta
