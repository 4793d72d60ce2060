// A busy month for the full calendar: 300 agents, many of them namesakes, so
// that their display names carry a start of the first name ("Smith
// (Christo.)"), three shifts with long time texts every day, nine agents a
// weekday and twelve on Saturdays, in January 2027 (six rows).
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/display_names.h"
#include "core/working_state.h"

namespace kesta::test {

inline constexpr int BUSY_AGENTS = 300;

// A schedule that exists, printed under the title and the notes in Times New
// Roman, one copy, last names and time texts shown.
inline void CalendarSettings(WorkingState& s, const std::string& title, const std::string& notes)
{
    s.gScheduleExists = 1;
    s.gCalendarTitle = title;
    s.gCalendarNotes = notes;
    s.gCalendarFont = "Times New Roman";
    s.gCalendarCopies = "1";
    s.gCalendarUseFirstName = "0";
    s.gCalendarHideTimeText = "0";
}

inline void FillBusyMonth(WorkingState& s)
{
    s.gCurrentMonth = 1;
    s.gCurrentYear = 2027;
    ComputeMonthLayout(s);

    const std::array<const char*, 15> last{"Smith",     "Johnson", "Williams", "Brown",     "Jones",
                                           "Garcia",    "Miller",  "Davis",    "Rodriguez", "Martinez",
                                           "Hernandez", "Lopez",   "Gonzalez", "Wilson",    "Anderson"};
    const std::array<const char*, 20> first{
        "Mary",  "Mark",    "Marco",     "Martha",      "Martin", "Marion", "Alex",   "Alexa", "Alexander", "Alexis",
        "Chris", "Christa", "Christine", "Christopher", "Jo",     "Joan",   "Joanna", "John",  "Jonathan",  "Jordan"};
    s.gAgentCount = BUSY_AGENTS;
    s.ResetAgentTables();
    for (int a = 1; a <= BUSY_AGENTS; ++a) {
        s.gAgentLastName.Set(std::string(last[static_cast<std::size_t>(a % 15)]), a);
        s.gAgentFirstName.Set(std::string(first[static_cast<std::size_t>(a / 15 % 20)]), a);
    }
    BuildAgentDisplayNames(s);

    const std::array<const char*, 3> times{"6:30am-2:30pm", "2:30pm-10:30pm", "10:30pm-6:30am"};
    for (int wd = 0; wd <= 6; ++wd) {
        const int staff = wd == 6 ? 4 : wd == 0 ? 2 : 3;
        s.gShiftCount.Set(3, wd);
        for (int sh = 1; sh <= 3; ++sh) {
            s.gShiftText.Set(std::string(times[static_cast<std::size_t>(sh - 1)]), wd, sh);
            s.gShiftStaff.Set(staff - 1, wd, sh);
        }
    }
    // Every agent in turn: no one twice on a day.
    int next = 0;
    for (int d = 1; d <= s.DaysInWorkingMonth(); ++d) {
        const int wd = s.WeekdayOfDay(d);
        for (int sh = 1; sh <= s.gShiftCount(wd); ++sh)
            for (int k = 0; k <= s.gShiftStaff(wd, sh); ++k)
                s.gSchedule.Set(s.gAgentDisplayName(next++ % BUSY_AGENTS + 1), d, sh, k);
    }
    CalendarSettings(s, "January 2027 Kesta Schedule", "Notes");
}

// An office as a generated month leaves it: 300 agents whose last names,
// numbered to tell them apart, run from "Ng" to "Gonzalez-Villanueva", three
// shifts of three agents every day with long time texts, in April 2027 (five
// rows, 540 duties), every agent in turn so that long and short names meet on
// the same lines.
inline void FillGeneratedMonth(WorkingState& s)
{
    s.gCurrentMonth = 4;
    s.gCurrentYear = 2027;
    ComputeMonthLayout(s);

    const std::array<const char*, 16> last{"Ng",           "Abernathy",     "Fitzgerald-Smythe",   "Li",
                                           "Kowalczyk",    "Castellanos",   "Gonzalez-Villanueva", "Okafor",
                                           "Van der Berg", "Papadopoulos",  "Haraldsdottir",       "Montgomery-Clarke",
                                           "Wu",           "Wojciechowska", "O'Sullivan",          "Lindqvist"};
    const std::array<const char*, 7> first{"Ann", "Maximilian", "Jo", "Guadalupe", "Wei", "Bartholomew", "Ida"};
    s.gAgentCount = BUSY_AGENTS;
    s.ResetAgentTables();
    for (int a = 1; a <= BUSY_AGENTS; ++a) {
        s.gAgentLastName.Set(last[static_cast<std::size_t>(a % 16)] + std::to_string(a), a);
        s.gAgentFirstName.Set(std::string(first[static_cast<std::size_t>(a % 7)]), a);
    }
    BuildAgentDisplayNames(s);

    const std::array<const char*, 6> times{"6:30am-9:30am", "9:30am-12:30pm", "12:30pm-3:30pm",
                                           "3:30pm-6:30pm", "6:30pm-10:30pm", "10:30pm-6:30am"};
    for (int wd = 0; wd <= 6; ++wd) {
        s.gShiftCount.Set(6, wd);
        for (int sh = 1; sh <= 6; ++sh) {
            s.gShiftText.Set(std::string(times[static_cast<std::size_t>(sh - 1)]), wd, sh);
            s.gShiftStaff.Set(2, wd, sh);
        }
    }
    int next = 0;
    for (int d = 1; d <= s.DaysInWorkingMonth(); ++d)
        for (int sh = 1; sh <= 6; ++sh)
            for (int k = 0; k <= 2; ++k) s.gSchedule.Set(s.gAgentDisplayName(next++ * 7 % BUSY_AGENTS + 1), d, sh, k);
    CalendarSettings(s, "April 2027 Kesta Schedule", "Swap shifts only with the office manager's consent");
}

// The display names each day's cell must show, by day.
inline std::map<int, std::vector<std::string>> NamesByDay(const WorkingState& s)
{
    std::map<int, std::vector<std::string>> names;
    for (int d = 1; d <= s.DaysInWorkingMonth(); ++d) {
        const int wd = s.WeekdayOfDay(d);
        for (int sh = 1; sh <= s.gShiftCount(wd); ++sh)
            for (int k = 0; k <= s.gShiftStaff(wd, sh); ++k) names[d].push_back(s.gSchedule(d, sh, k));
    }
    return names;
}

}  // namespace kesta::test
