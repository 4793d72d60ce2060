// The large configuration the file benchmarks read and write: 300 agents,
// every vacation day and every restriction set, six shifts of four agents on
// every weekday, and a full month in the grid (a working file of about
// 335 KB).
#pragma once

#include <string>

#include "core/schedule_file.h"
#include "core/working_state.h"

namespace kesta::bench {

inline constexpr int AGENTS = 300;

// A state as the program holds it before it reads the working file.
inline WorkingState Fresh(const std::string& iniFile)
{
    WorkingState s;
    s.gExeName = "KESTA40";
    s.gIniFile = iniFile;
    s.gVersionMajor = VERSION_MAJOR;
    s.gVersionMinor = VERSION_MINOR;
    s.gVersionRevision = VERSION_REVISION;
    return s;
}

inline WorkingState LargeState(const std::string& folder)
{
    WorkingState s = Fresh(folder + "/Kesta40.ini");
    s.gCurrentMonth = 1;
    s.gCurrentYear = 2027;
    s.gDaysInMonth.Set(31, 1);
    s.gFirstWeekday = 5;
    s.gAgentCount = AGENTS;
    s.ResetAgentTables();
    s.ResetVacations();
    s.ResetRestrictions();
    for (int a = 1; a <= AGENTS; ++a) {
        s.gAgentLastName.Set("Lastname" + std::to_string(a), a);
        s.gAgentFirstName.Set("Firstname" + std::to_string(a), a);
        s.gAgentEmail.Set("agent" + std::to_string(a) + "@example.com", a);
        s.gAgentDisplayName.Set("Lastname" + std::to_string(a), a);
        for (int d = 1; d <= 31; ++d) s.gVacation.Set(1, d, a);
        for (int w = 0; w <= 6; ++w)
            for (int sh = 0; sh <= MAX_SHIFT; ++sh) s.gRestriction.Set(1, w, sh, a);
    }
    for (int w = 0; w <= 6; ++w) {
        s.gShiftCount.Set(MAX_SHIFT, w);
        for (int sh = 1; sh <= MAX_SHIFT; ++sh) {
            s.gShiftText.Set(std::to_string(sh + 6) + "am-" + std::to_string(sh) + "pm", w, sh);
            s.gShiftStaff.Set(MAX_SLOT, w, sh);
        }
    }
    for (int d = 1; d <= 31; ++d) {
        s.gHolidayFlag.Set(1, d);
        s.gHolidayName.Set("Holiday " + std::to_string(d), d);
        s.gNotedDayFlag.Set(1, d);
        s.gNotedDayText.Set("Note " + std::to_string(d), d);
        for (int sh = 1; sh <= MAX_SHIFT; ++sh)
            for (int k = 0; k <= MAX_SLOT; ++k)
                s.gSchedule.Set("Lastname" + std::to_string((d * 24 + sh * 4 + k) % AGENTS + 1), d, sh, k);
    }
    s.gCalendarFont = s.gGridFont = s.gTearsheetFont = "Times New Roman";
    s.gCalendarCopies = s.gGridCopies = "1";
    s.gCalendarUseFirstName = s.gCalendarHideTimeText = "0";
    s.gTearsheetFontsize = "12";
    return s;
}

}  // namespace kesta::bench
