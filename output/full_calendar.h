// The full calendar report: the working month as one landscape page per copy,
// a cell per day with its shifts, time texts and agents.
#pragma once

#include <string>

#include "core/working_state.h"
#include "output/printer.h"

namespace kesta {

// How the day cells are set, from the busiest weekday of the week.
struct CalendarFontMode {
    int mode = 1;              // 2, 1, 0 or -1
    double cellSize = 9;       // points: shift lines, holiday and noted-day texts
    int namesPerLine = 1;      // 2 in mode 2
    double insideAdvance = 0;  // page units after a line inside a shift; 0: the font size in effect / 72
    double afterShift = 0;     // page units after a shift's last line
};

// L: the most agents any one weekday needs; S: the most shifts on any weekday.
int CalendarLoad(const WorkingState& s);
int CalendarMostShifts(const WorkingState& s);
CalendarFontMode ComputeCalendarFontMode(const WorkingState& s);

// The text printed for one schedule cell: the cell itself, or with first
// names on, the first-name label of the first agent whose display name it is
// ("" when it is no agent's).
std::string modGetDesiredName(const WorkingState& s, const std::string& cell);

// Prints the report on the printer: status, log line, the copies the
// setting asks for, each a document of its own.
void PrintFullCalendar(WorkingState& s, Printer& p);

}  // namespace kesta
