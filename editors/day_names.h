// Names for the days marked in the month grid: the suggestion offered when a
// holiday or a noted day is marked, and the prompt that asks for the name.
#pragma once

#include <string>
#include <string_view>

#include "core/working_state.h"

namespace kesta {

// Told when a typed name holds a character the working file keeps as a
// separator or line end, or any other control character.
inline constexpr const char* DAY_NAME_REFUSED_MESSAGE =
    "A name cannot contain the character \"|\" or a line break.  Please enter it again.";

// The suggested name of a day: the observance falling on it (fixed dates and
// n-th weekdays of a month, the two modes having slightly different lists),
// else "Office Holiday" for a holiday and the empty text for a noted day.
// mode: HOLIDAY_MODE_HOLIDAYS, any other value means noted days; month 1..12;
// firstWeekday: weekday of day 1 (0 = Sunday).
std::string SuggestedDayName(int mode, int month, int day, int firstWeekday);

// What the name prompt asks for gSelectedDay of the working month in mode
// gHolidayFormMode, and the answer it offers.
struct DayNameQuestion {
    std::string prompt;
    std::string suggestion;
};
DayNameQuestion DayNameQuestionFor(const WorkingState& s);

// True when the name holds a "|" or a control character, which have no place
// in the working file's line.
bool DayNameRefused(std::string_view name);

// Asks for the name of day gSelectedDay in an input box offering the
// suggestion. A non-empty answer is stored at once, exactly as typed, into
// gHolidayName (holidays mode) or gNotedDayText (otherwise), logged, and the
// result is true. An empty answer (or Cancel) stores nothing and gives false.
// A refused name is told with an exclamation message and asked for again,
// offering what was typed.
bool PromptDayName(WorkingState& s);

}  // namespace kesta
