#include <gtest/gtest.h>

#include "generation/calendar_cells.h"

namespace kesta {
namespace {

// A month whose day 1 is a Saturday; Saturdays have one shift of each staff size.
WorkingState SaturdayMonth()
{
    WorkingState s;
    s.gFirstWeekday = 6;
    s.gShiftCount.Set(4, 6);
    for (int shift = 1; shift <= 4; ++shift) s.gShiftStaff.Set(shift - 1, 6, shift);
    const char* names[] = {"A", "B", "C", "D"};
    for (int shift = 1; shift <= 4; ++shift)
        for (int k = 0; k < shift; ++k) s.gSchedule.Set(std::string(names[k]), 1, shift, k);
    return s;
}

TEST(CalendarCells, SlotsJoinInPairsAndEveryShiftEndsTheLine)
{
    WorkingState s = SaturdayMonth();
    EXPECT_EQ(CalendarCellText(s, 1), "A\rA/B\rA/B\rC\rA/B\rC/D\r");
    s.gSchedule.Set(std::string(LEAVE_EMPTY), 1, 2, 1);
    s.gSchedule.Set(std::string(), 1, 3, 0);
    EXPECT_EQ(CalendarCellText(s, 1), "A\rA/Leave empty\r/B\rC\rA/B\rC/D\r");
}

TEST(CalendarCells, HolidaysAndNotes)
{
    WorkingState s = SaturdayMonth();
    s.gNotedDayFlag.Set(1, 1);
    s.gNotedDayText.Set(std::string("Audit"), 1);
    // Six lines of names already: the note follows directly.
    EXPECT_EQ(CalendarCellText(s, 1), "A\rA/B\rA/B\rC\rA/B\rC/D\rAudit");

    s.gShiftCount.Set(1, 6);
    EXPECT_EQ(CalendarCellText(s, 1), "A\r\r\r\r\rAudit");

    s.gHolidayFlag.Set(1, 1);
    s.gHolidayName.Set(std::string("Harvest Day"), 1);
    EXPECT_EQ(CalendarCellText(s, 1), "\r\r\r\r\rHarvest Day");

    // Day 2 is a Sunday with no shifts: only the note.
    s.gNotedDayFlag.Set(1, 2);
    s.gNotedDayText.Set(std::string("Quiet"), 2);
    EXPECT_EQ(CalendarCellText(s, 2), "\r\r\r\r\rQuiet");
    EXPECT_EQ(CalendarCellOfDay(s, 31), 36);
    EXPECT_EQ(CalendarDayOfCell(s, 6), 1);
}

}  // namespace
}  // namespace kesta
