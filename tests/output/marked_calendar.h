// Months of a small office for the full calendar's holiday and noted-day
// texts: three shifts of three agents on weekdays (nine a day, so two names
// share a line at 6 points where they fit) and one shift of two at the
// weekend, every slot filled in turn from fifteen agents whose names are too
// long for most pairs to fit a line, so that a weekday's names take most of
// their cell. Holidays are left empty, as a generated month leaves them.
#pragma once

#include <array>
#include <cstdint>
#include <random>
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

// Day texts of 145 to 150 characters, as long as an office writes them: a
// note and a holiday name of words, and one word of 150 letters (some of two
// bytes) that no blank parts.
inline const std::string LONG_NOTE =
    "Quarterly fire drill at 10:30: everyone leaves by the east stairs and waits at the car park until the warden on "
    "duty gives the all-clear to go back in";
inline const std::string LONG_HOLIDAY =
    "National Day of Remembrance for the Victims of the Great Flood, observed by the county offices, the courts and "
    "the public libraries of the region";
inline const std::string LONG_WORD =
    "Donaudampfschifffahrtsgesellschaftskapitänsmützenabzeichenherstellungsbetriebsversammlungsprotokollführerinnenst"
    "ellvertretungsübergabeverhandlungsterm";

// A day text of `length` characters, of words, cut at the length: the long
// note and holiday name, then numbered points, so that no part of it
// repeats its start.
inline std::string DayTextOfLength(std::size_t length)
{
    std::string t = LONG_NOTE + " " + LONG_HOLIDAY;
    for (int k = 1; t.size() < length; ++k) t += " point " + std::to_string(k);
    t.resize(length);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// A month of 2027 of the small office whose Saturdays have six shifts of
// fourteen agents in all (two names a line, the last shift's time text
// "10am-6:30pm"), and its third Saturday a holiday, its slots empty, with a
// noted-day text as well when `noted` is not empty. Returns that Saturday.
inline int FillSaturdayHoliday(WorkingState& s, int month, const std::string& holiday, const std::string& noted)
{
    FillMarkedOffice(s, month, 2027);
    const std::array<const char*, 6> times{"6am-8am", "7am-3pm", "8am-4:30pm", "9am-5pm", "9:30am-6pm", "10am-6:30pm"};
    const std::array<int, 6> staff{2, 2, 2, 3, 3, 2};
    s.gShiftCount.Set(6, 6);
    for (int sh = 1; sh <= 6; ++sh) {
        s.gShiftText.Set(std::string(times[static_cast<std::size_t>(sh - 1)]), 6, sh);
        s.gShiftStaff.Set(staff[static_cast<std::size_t>(sh - 1)] - 1, 6, sh);
    }
    const std::array<const char*, 4> names{"Nakamura", "Dubois", "Lindqvist", "Abernathy"};
    int next = 0;
    for (int d = 1; d <= s.DaysInWorkingMonth(); ++d)
        if (s.WeekdayOfDay(d) == 6)
            for (int sh = 1; sh <= 6; ++sh)
                for (int k = 0; k <= s.gShiftStaff(6, sh); ++k)
                    s.gSchedule.Set(std::string(names[static_cast<std::size_t>(next++ % 4)]), d, sh, k);
    int day = 1;
    while (s.WeekdayOfDay(day) != 6) ++day;
    day += 14;  // the third Saturday
    MarkHoliday(s, day, holiday);
    if (!noted.empty()) MarkNotedDay(s, day, noted);
    return day;
}

// A month of an office drawn from `seed`: one to six shifts a weekday (some
// without any) of one to four agents, names from two to twenty-three
// characters, and on about a third of the days a holiday, a noted day or both,
// their texts of one to 150 characters, now and then a word as long as the
// text. A holiday keeps its names now and then.
inline void FillRandomMonth(WorkingState& s, std::uint32_t seed)
{
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<std::uint32_t>(n)); };
    FillMarkedOffice(s, 1 + pick(12), 2025 + pick(6));

    const std::array<const char*, 8> times{"7am-3pm",        "6:30am-2:30pm", "10:30pm-6:30am",  "9am-11:30am",
                                           "12:30pm-3:30pm", "8am-9am",       "11:45am-12:15pm", "3pm-11pm"};
    const std::array<const char*, 16> names{"Wu",
                                            "Ng (Al.)",
                                            "Lefèvre (F.)",
                                            "Okonkwo-Bright",
                                            "Montgomery-Clarke (Ch.)",
                                            "Castellanos",
                                            "Haraldsdottir",
                                            "Li",
                                            "Van der Berg",
                                            "Papadopoulos",
                                            "Fitzgerald-Smythe",
                                            "Dubois",
                                            "Wojciechowska",
                                            "O'Sullivan",
                                            "Abernathy",
                                            "Gonzalez-Villanueva"};
    for (int wd = 0; wd <= 6; ++wd) {
        const int shifts = pick(7);
        s.gShiftCount.Set(shifts, wd);
        for (int sh = 1; sh <= shifts; ++sh) {
            s.gShiftText.Set(std::string(times[static_cast<std::size_t>(pick(8))]), wd, sh);
            s.gShiftStaff.Set(pick(4), wd, sh);
        }
    }
    for (int d = 1; d <= s.DaysInWorkingMonth(); ++d) {
        const int wd = s.WeekdayOfDay(d);
        for (int sh = 1; sh <= s.gShiftCount(wd); ++sh)
            for (int k = 0; k <= s.gShiftStaff(wd, sh); ++k)
                s.gSchedule.Set(std::string(names[static_cast<std::size_t>(pick(16))]), d, sh, k);
    }

    const std::array<const char*, 12> words{"Office", "closed", "audit", "of",     "the",          "quarterly",
                                            "review", "for",    "all",   "agents", "Independence", "Day"};
    const auto text = [&] {
        const int length = 1 + pick(150);
        std::string t;
        if (pick(5) == 0) {
            while (static_cast<int>(t.size()) < length) t += static_cast<char>('a' + pick(26));
            return t;
        }
        while (static_cast<int>(t.size()) < length) {
            const std::string word = words[static_cast<std::size_t>(pick(12))];
            if (t.size() + 1 + word.size() > 150) break;
            t += (t.empty() ? "" : " ") + word;
        }
        return t;
    };
    for (int d = 1; d <= s.DaysInWorkingMonth(); ++d) {
        if (pick(3) != 0) continue;
        const int marks = pick(3);  // 0: a holiday, 1: a noted day, 2: both
        if (marks != 1) {
            if (pick(3) == 0) {
                s.gHolidayFlag.Set(1, d);
                s.gHolidayName.Set(text(), d);
            } else {
                MarkHoliday(s, d, text());
            }
        }
        if (marks != 0) MarkNotedDay(s, d, text());
    }
}

}  // namespace kesta::test
