#include "generation/calendar_cells.h"

#include <algorithm>

namespace kesta {

std::string CalendarCellText(const WorkingState& s, int day)
{
    const char CR = '\r';
    if (s.gHolidayFlag(day) == 1) return std::string(5, CR) + s.gHolidayName(day);

    std::string text;
    const int weekday = CalendarCellOfDay(s, day) % 7;
    for (int shift = 1; shift <= s.gShiftCount(weekday); ++shift) {
        const int staff = s.gShiftStaff(weekday, shift);
        for (int k = 0; k <= staff; ++k) {
            text += s.gSchedule(day, shift, k);
            text += ((k == 0 && staff > 0) || (k == 2 && staff > 2)) ? '/' : CR;
        }
    }
    if (s.gNotedDayFlag(day) == 1) {
        const auto lines = std::count(text.begin(), text.end(), CR);
        if (lines < 5) text.append(static_cast<std::size_t>(5 - lines), CR);
        text += s.gNotedDayText(day);
    }
    return text;
}

}  // namespace kesta
