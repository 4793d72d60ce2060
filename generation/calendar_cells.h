// What the calendar view shows in the cell of one day.
#pragma once

#include <string>

#include "core/working_state.h"

namespace kesta {

// The calendar cell index (0..36) of day d of the working month.
inline int CalendarCellOfDay(const WorkingState& s, int day)
{
    return s.gFirstWeekday + day - 1;
}

// The day shown in calendar cell c (may lie outside the month).
inline int CalendarDayOfCell(const WorkingState& s, int cell)
{
    return cell - s.gFirstWeekday + 1;
}

// The text of day d's cell, lines separated by a single CR:
//  - a holiday: five CR and the holiday's name, nothing else;
//  - else, per shift of the day, its slots: two names of a line joined by "/",
//    each shift ending with a line break; then a noted day's text on the sixth
//    line (or right after the names when they already fill five lines).
std::string CalendarCellText(const WorkingState& s, int day);

}  // namespace kesta
