// Offices the benchmarks share: the working month, sixty agents with one
// vacation day each, and agents with e-mail addresses for the mail runs.
#pragma once

#include <string>

#include "core/calendar.h"
#include "core/working_state.h"

namespace kesta::bench {

// The calendar tables and the month's layout for that working month.
inline void WorkingMonth(WorkingState& s, int month, int year)
{
    InitCalendarTables(s);
    s.gCurrentMonth = month;
    s.gCurrentYear = year;
    ComputeMonthLayout(s);
}

// "First<n> Agent<n>", each away on day n % 31 + 1.
inline void SixtyAgents(WorkingState& s)
{
    s.gAgentCount = 60;
    s.ResetAgentTables();
    s.ResetVacations();
    s.ResetRestrictions();
    for (int a = 1; a <= 60; ++a) {
        s.gAgentLastName.Set("Agent" + std::to_string(a), a);
        s.gAgentFirstName.Set("First" + std::to_string(a), a);
        s.gVacation.Set(1, a % 31 + 1, a);
    }
}

// Agents shown as "Agent<n>" at agent<n>@example.com.
inline void MailAgents(WorkingState& s, int count)
{
    s.gAgentCount = count;
    s.ResetAgentTables();
    for (int a = 1; a <= count; ++a) {
        s.gAgentDisplayName.Set("Agent" + std::to_string(a), a);
        s.gAgentEmail.Set("agent" + std::to_string(a) + "@example.com", a);
    }
}

// The office grid and the tearsheet as the print benchmarks set them: the
// calendar's title and notes, Arial for the grid, Times New Roman at 8 points
// for the tearsheet, one copy.
inline void ReportSettings(WorkingState& s)
{
    s.gGridTitle = s.gCalendarTitle;
    s.gGridNotes = s.gCalendarNotes;
    s.gGridFont = "Arial";
    s.gGridCopies = "1";
    s.gTearsheetFont = "Times New Roman";
    s.gTearsheetFontsize = "8";
}

}  // namespace kesta::bench
