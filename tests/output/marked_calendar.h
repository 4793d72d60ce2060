// Months of a small office for the full calendar's holiday and noted-day
// texts: three shifts of three agents on weekdays (nine a day, so two names
// share a line at 6 points where they fit) and one shift of two at the
// weekend, every slot filled in turn from fifteen agents whose names are too
// long for most pairs to fit a line, so that a weekday's names take most of
// their cell. Holidays are left empty, as a generated month leaves them.
#pragma once

#include <array>
#include <string>

#include "core/calendar.h"
#include "core/working_state.h"
#include "tests/output/busy_calendar.h"

namespace kesta::test {

inline void FillMarkedOffice(WorkingState& s, int month, int year)
{
    s.gCurrentMonth = month;
    s.gCurrentYear = year;
    ComputeMonthLayout(s);

    const std::array<const char*, 15> names{"Lefèvre (F.)", "Okonkwo-Bright", "Vandenberghe",  "Castellanos",
                                            "Lefèvre (M.)", "Nakamura",       "Haraldsdottir", "Dubois",
                                            "Papadopoulos", "Wojciechowska",  "Fitzgerald",    "Abernathy",
                                            "Montgomery",   "Lindqvist",      "Kowalczyk"};
    s.gAgentCount = static_cast<int>(names.size());
    s.ResetAgentTables();
    for (int a = 1; a <= s.gAgentCount; ++a) {
        s.gAgentDisplayName.Set(std::string(names[static_cast<std::size_t>(a - 1)]), a);
        s.gAgentFirstDisplayName.Set(std::string(names[static_cast<std::size_t>(a - 1)]), a);
    }

    const std::array<const char*, 3> times{"7am-3pm", "3pm-11pm", "11pm-7am"};
    for (int wd = 0; wd <= 6; ++wd) {
        const bool weekend = wd == 0 || wd == 6;
        s.gShiftCount.Set(weekend ? 1 : 3, wd);
        for (int sh = 1; sh <= 3; ++sh) {
            s.gShiftText.Set(std::string(times[static_cast<std::size_t>(sh - 1)]), wd, sh);
            s.gShiftStaff.Set(weekend ? 1 : 2, wd, sh);
        }
    }
    s.gHolidayFlag.Reset();
    s.gHolidayName.Reset();
    s.gNotedDayFlag.Reset();
    s.gNotedDayText.Reset();
    int next = 0;
    for (int d = 1; d <= s.DaysInWorkingMonth(); ++d) {
        const int wd = s.WeekdayOfDay(d);
        for (int sh = 1; sh <= s.gShiftCount(wd); ++sh)
            for (int k = 0; k <= s.gShiftStaff(wd, sh); ++k)
                s.gSchedule.Set(std::string(names[static_cast<std::size_t>(next++ % 15)]), d, sh, k);
    }
    CalendarSettings(s, s.gMonthName(month) + " " + std::to_string(year) + " Kesta Schedule", "Notes");
}

// A holiday: its name, and its slots emptied.
inline void MarkHoliday(WorkingState& s, int day, const std::string& name)
{
    s.gHolidayFlag.Set(1, day);
    s.gHolidayName.Set(name, day);
    const int wd = s.WeekdayOfDay(day);
    for (int sh = 1; sh <= s.gShiftCount(wd); ++sh)
        for (int k = 0; k <= s.gShiftStaff(wd, sh); ++k) s.gSchedule.Set(std::string(), day, sh, k);
}

inline void MarkNotedDay(WorkingState& s, int day, const std::string& text)
{
    s.gNotedDayFlag.Set(1, day);
    s.gNotedDayText.Set(text, day);
}

// January 2027, six rows: a noted day on a Friday whose last duty is
// Lefèvre (F.), and a holiday on a Monday.
inline void FillNotedJanuary(WorkingState& s)
{
    FillMarkedOffice(s, 1, 2027);
    MarkNotedDay(s, 15, "Quarterly review - all hands");
    s.gSchedule.Set(std::string("Okonkwo-Bright"), 15, 3, 1);
    s.gSchedule.Set(std::string("Lefèvre (F.)"), 15, 3, 2);
    MarkHoliday(s, 18, "Martin Luther King Day");
}

// January 2025: New Year's Day, a Wednesday, both a holiday and a noted day.
inline void FillNewYearJanuary(WorkingState& s)
{
    FillMarkedOffice(s, 1, 2025);
    MarkHoliday(s, 1, "New Year's Day");
    MarkNotedDay(s, 1, "Office closed - on call only");
}

}  // namespace kesta::test
