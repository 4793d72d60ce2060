/*
 * Checks the day editor's logic. DefaultScheduleTitles fills only titles left empty, and
 * DayEditorEntries lists the agents' display names followed by LEAVE_EMPTY. DayEditorShifts gives
 * each shift of a day a captioned frame with one slot per agent place, each holding the index of
 * its current entry. WriteDayEditorSlots writes the chosen entries back and marks the schedule
 * changed.
 */
#include <gtest/gtest.h>

#include "core/calendar.h"
#include "generation/day_editor.h"
#include "tests/generation/month_fixture.h"

namespace kesta {
namespace {

using Entries = std::vector<std::string>;

TEST(DayEditor, DefaultTitlesOnlyWhereEmptyAndTheListsEntries)
{
    WorkingState s = testing::MakeMonth(2, 31, 1);
    InitCalendarTables(s);
    s.gCurrentMonth = 3;
    s.gCurrentYear = 2001;
    s.gGridTitle = "Our own title";
    DefaultScheduleTitles(s);
    // The calendar title was never set, so it gets the month and year; the grid title already had
    // text and stays.
    EXPECT_EQ(s.gCalendarTitle, "March 2001 Kesta Schedule");
    EXPECT_EQ(s.gGridTitle, "Our own title");
    EXPECT_EQ(DayEditorEntries(s), (Entries{"Agent1", "Agent2", LEAVE_EMPTY}));

    s.gAgentCount = 0;
    // With no agents, LEAVE_EMPTY is the only entry left to choose.
    EXPECT_EQ(DayEditorEntries(s), Entries{LEAVE_EMPTY});
}

// Day 1 is a Monday with shifts of 2, 1 and 4 agents; Tuesday has none.
TEST(DayEditor, FramesListsAndPreselection)
{
    WorkingState s = testing::MakeMonth(3, 31, 1);
    s.gShiftCount.Set(3, 1);
    const int staff[] = {1, 0, 3};
    const char* times[] = {"9am-1pm", "1pm-2pm", "2pm-6pm"};
    for (int sh = 1; sh <= 3; ++sh) {
        // Staff values 1, 0 and 3 give shifts of 2, 1 and 4 slots.
        s.gShiftStaff.Set(staff[sh - 1], 1, sh);
        s.gShiftText.Set(std::string(times[sh - 1]), 1, sh);
    }
    s.gSchedule.Set(std::string("Agent2"), 1, 1, 0);
    s.gSchedule.Set(std::string(LEAVE_EMPTY), 1, 1, 1);
    s.gSchedule.Set(std::string("Agent9"), 1, 3, 2);  // an agent deleted since
    const Entries entries = DayEditorEntries(s);

    const auto shifts = DayEditorShifts(s, 1, entries);
    ASSERT_EQ(shifts.size(), 3u);
    EXPECT_EQ(shifts[0].caption, "First shift: 9am-1pm");
    EXPECT_EQ(shifts[2].caption, "Third shift: 2pm-6pm");
    // Each slot holds its position, its current text and the zero-based index of the matching
    // entry: Agent2 is entry 1 and LEAVE_EMPTY is entry 3.
    EXPECT_EQ(shifts[0].cells, (std::vector<DayEditorSlot>{{0, "Agent2", 1}, {1, LEAVE_EMPTY, 3}}));
    // An empty slot, or a name missing from the entries such as Agent9, selects -1.
    EXPECT_EQ(shifts[1].cells, (std::vector<DayEditorSlot>{{0, "", -1}}));
    ASSERT_EQ(shifts[2].cells.size(), 4u);
    EXPECT_EQ(shifts[2].cells[2], (DayEditorSlot{2, "Agent9", -1}));
    // Tuesday has no shifts, so it gets no frames.
    EXPECT_TRUE(DayEditorShifts(s, 2, entries).empty());

    // The last equal entry wins.
    EXPECT_EQ(DayEditorShifts(s, 1, {"Agent2", "x", "Agent2"})[0].cells[0].selected, 2);
}

TEST(DayEditor, OkWritesTheChoicesAndKeepsWhatWasLeftAlone)
{
    WorkingState s = testing::MakeMonth(3, 31, 1);
    testing::SetEveryDay(s, 1, 2);
    s.gSchedule.Set(std::string("Agent9"), 4, 1, 0);
    s.gSchedule.Set(std::string("Agent1"), 4, 1, 1);
    s.gSchedule.Set(std::string("Agent3"), 5, 1, 0);
    const Entries entries = DayEditorEntries(s);

    // Slot 0 untouched (no selection), slot 1 set to "Leave empty".
    WriteDayEditorSlots(s, 4, entries, [](int, int slot) { return slot == 0 ? -1 : 3; });
    EXPECT_EQ(s.gSchedule(4, 1, 0), "Agent9");
    EXPECT_EQ(s.gSchedule(4, 1, 1), LEAVE_EMPTY);
    // Only the day passed in is written; day 5 keeps its agent.
    EXPECT_EQ(s.gSchedule(5, 1, 0), "Agent3");
    EXPECT_EQ(s.gDirty, DirtyState::Dirty);

    // A day without shifts writes nothing but still marks the schedule changed.
    s.gDirty = DirtyState::Clean;
    s.gShiftCount.Set(0, s.WeekdayOfDay(6));
    WriteDayEditorSlots(s, 6, entries, [](int, int) { return 0; });
    EXPECT_TRUE(s.gSchedule(6, 1, 0).empty());
    EXPECT_EQ(s.gDirty, DirtyState::Dirty);
}

}  // namespace
}  // namespace kesta
