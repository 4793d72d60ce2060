// The month selector: the working month moves one month per click of its
// spin arrows, after a question when month data would be lost.
#pragma once

#include "core/working_state.h"

namespace kesta {

inline constexpr const char* MONTH_CHANGE_QUESTION =
    "Changing the date of the calendar will erase the schedule, as well as all holidays, vacations, and notes.  Do "
    "you want to proceed anyway?";

// Erases what belongs to the working month alone: every agent's vacation
// days, holidays, noted days, the schedule and their presence flags, and the
// month's titles and subjects. Agents, shifts, restrictions, notes and the
// other settings stay; gDirty is not touched.
void ClearMonthData(WorkingState& s);

// The selector's control moved to position. A higher position is the month
// before, a lower one the month after; however far the control moved in one
// event, the month moves by one. The result is true when the month changed
// (the label shows the new month); false when the user kept the month data.
// gDateScrollValue follows the control either way.
bool MonthScroll(WorkingState& s, int position);

}  // namespace kesta
