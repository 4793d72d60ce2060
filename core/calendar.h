// Calendar tables of the working state and the layout of the working month.
#pragma once

#include "core/working_state.h"

namespace kesta {

// Fills the weekday and month names, the days before each month and the
// month lengths. Called once at start, before anything reads the tables.
void InitCalendarTables(WorkingState& s);

// From gCurrentMonth and gCurrentYear: the weekday of day 1 (gFirstWeekday,
// 0 = Sunday), February's length (gDaysInMonth(2)) and whether a calendar of
// seven columns needs a sixth row (gSixWeekMonth). Every change of the working
// month is followed by a call.
void ComputeMonthLayout(WorkingState& s);

// True for a leap year of the Gregorian calendar.
bool IsLeapYear(long long year);

// Weekday (0 = Sunday) of a date of the Gregorian calendar, for any year.
int GregorianWeekday(long long year, int month, int day);

}  // namespace kesta
