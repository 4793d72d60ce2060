/*
 * Sizes the fixed tables of WorkingState at construction, and on request sizes the per-agent
 * tables afresh or clears the day marks. The per-agent helpers read gAgentCount, so it must be set
 * before they are called; a negative count gives zero agents.
 */
#include "core/working_state.h"

namespace kesta {

// Each argument is a highest index, as the header's ranges show: MakeTable<int>(6) serves weekdays
// 0..6, and the grid spans days 0..38, shifts 0..6, slots 0..4.
WorkingState::WorkingState()
    : gShiftCount(MakeTable<int>(6)),
      gShiftText(MakeTable<std::string>(6, 6)),
      gShiftStaff(MakeTable<int>(6, 6)),
      gSavedShiftCount(MakeTable<int>(6)),
      gSavedShiftText(MakeTable<std::string>(6, 6)),
      gSavedShiftStaff(MakeTable<int>(6, 6)),
      gWeekdayName(MakeTable<std::string>(6)),
      gMonthName(MakeTable<std::string>(12)),
      gMonthStartDay(MakeTable<int>(12)),
      gDaysInMonth(MakeTable<int>(12)),
      gSchedule(MakeTable<std::string>(SCHEDULE_DAY_HI, MAX_SHIFT, SCHEDULE_SLOT_HI)),
      gHolidayFlag(MakeTable<int>(HOLIDAY_FLAG_HI)),
      gHolidayName(MakeTable<std::string>(MAX_DAY)),
      gNotedDayFlag(MakeTable<int>(MAX_DAY)),
      gNotedDayText(MakeTable<std::string>(MAX_DAY))
{
}

void WorkingState::ResetVacations()
{
    // Assigning a fresh table drops every earlier vacation mark.
    gVacation = MakeTable<int>(MAX_DAY, gAgentCount < 0 ? 0 : gAgentCount);
}

void WorkingState::ResetRestrictions()
{
    gRestriction = MakeTable<int>(6, 6, gAgentCount < 0 ? 0 : gAgentCount);
}

void WorkingState::ResetAgentTables()
{
    const int n = gAgentCount < 0 ? 0 : gAgentCount;
    gAgentLastName = MakeTable<std::string>(n);
    gAgentFirstName = MakeTable<std::string>(n);
    gAgentEmail = MakeTable<std::string>(n);
    gAgentDisplayName = MakeTable<std::string>(n);
    gAgentFirstDisplayName = MakeTable<std::string>(n);
}

void WorkingState::ClearDayMarks()
{
    gHolidayFlag.Reset();
    gHolidayName.Reset();
    gNotedDayFlag.Reset();
    gNotedDayText.Reset();
}

}  // namespace kesta
