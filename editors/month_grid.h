// The month grid's decisions: holidays, one agent's vacation days or the noted
// days of the working month, by gHolidayFormMode.
//
// While the grid is open the marks live on screen (DayMarksShown); the shared
// tables change only at OK and, for vacation days, when another agent is
// chosen. A holiday's or noted day's name is the exception: it is stored as
// soon as the user confirms it (day_names.h), and the grid's Cancel puts back
// the names it held when the grid opened. Cancel never reads the working
// file: it may lack changes that are only in memory (a save that failed).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/working_state.h"

namespace kesta {

// Day boxes of the grid: cell c is column c % 7 and row c / 7; the sixth row
// holds cells 35 and 36 only.
inline constexpr int MONTH_GRID_CELLS = 37;

// What the grid shows for each day of the month, indexed by day (0 unused).
using DayMarksShown = std::array<bool, MAX_DAY + 1>;

// The cell of day d (gFirstWeekday + d - 1), and the day of a cell (0 for a
// cell outside the month).
int MonthGridCell(const WorkingState& s, int day);
int MonthGridDay(const WorkingState& s, int cell);
// Days the grid shows: 1 to the working month's length (at most 31).
int MonthGridDays(const WorkingState& s);

// "March holidays", "Vacation days for Ann Lee" or "March noted days".
std::string MonthGridCaption(const WorkingState& s);
// "March 2027".
std::string MonthGridTitle(const WorkingState& s);
// The line logged when the grid opens.
std::string MonthGridOpeningLogLine(const WorkingState& s);

// The stored marks of the mode (for vacation days, of gVacationAgent).
DayMarksShown StoredDayMarks(const WorkingState& s);

// A press on the box of day d, marked or not: the selected day becomes d; a
// holiday or noted day being marked is named first (PromptDayName) and stays
// unmarked when no name is given; everything else toggles at once. Logs the
// selection. Returns whether the day is marked afterwards.
bool PressDay(WorkingState& s, int day, bool marked);

// The agent chooser picked list position p (agent p + 1). Unless nothing is
// picked or it is the agent shown: the shown days are stored for the shown
// agent, the working file is saved, gDirty set and the chosen agent becomes
// gVacationAgent. Returns whether the agent changed (the grid then shows
// StoredDayMarks anew).
bool ChooseVacationAgent(WorkingState& s, const DayMarksShown& shown, int position);

// ---- Holidays marked after the schedule was made ----
// A holiday's agents would otherwise stay in the schedule: the reports and the
// mail would still send them to work that day.

// The days the grid marks as holidays that were none when it opened and whose
// slots hold an agent in the current schedule. A slot left empty or holding
// "Leave empty" holds no agent. Empty outside holiday mode or without a schedule.
std::vector<int> NewHolidaysWithAgents(const WorkingState& s, const DayMarksShown& shown);

// "March 17 is now a holiday, but agents are assigned to it in the current
// schedule.  Do you want to clear their shifts on that day?", naming every
// day ("March 3, 17 and 24 are now holidays, ...").
std::string ClearHolidayShiftsQuestion(const WorkingState& s, const std::vector<int>& days);

// Empties every slot of the days that holds an agent; "Leave empty" stays.
void ClearHolidayShifts(WorkingState& s, const std::vector<int>& days);

// OK: stores the shown marks into the mode's table, logs, sets gDirty and
// saves the working file. A holiday newly marked on a day that holds agents
// is named in a question first (Yes/No, No the default): Yes empties those
// slots, No keeps them, and every view of the schedule then shows the agents
// besides the holiday.
void AcceptMonthGrid(WorkingState& s, const DayMarksShown& shown);

// The day names of the grid's mode (holiday names or noted-day texts, by
// day) as they stand when the grid opens.
using DayNamesKept = std::array<std::string, MAX_DAY + 1>;
DayNamesKept KeepDayNames(const WorkingState& s);

// Cancel: puts back the names the grid's prompts wrote, from `kept`. Nothing
// else of the state changes: the marks were only on screen, the vacation days
// an agent switch stored stay stored, and every other unsaved change, the
// failed-save state included, stays as it was.
void CancelMonthGrid(WorkingState& s, const DayNamesKept& kept);

}  // namespace kesta
