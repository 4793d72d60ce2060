/*
 * Checks how tables treat their bounds and what a fresh WorkingState sizes. Reads outside the
 * bounds give the element type's empty value, and writes there are dropped. ResizeKeep keeps the
 * elements that both shapes share, while Resize and Clear empty the table.
 */
#include <gtest/gtest.h>

#include "core/table.h"
#include "core/working_state.h"

namespace kesta {
namespace {

TEST(Table, ReadsOutsideBoundsGiveEmptyAndWritesThereAreIgnored)
{
    // The bounds run 0..3 and 0..2 inclusive, so (4,0) and (0,3) lie just past them.
    auto t = MakeTable<int>(3, 2);
    t.Set(7, 1, 1);
    t.Set(9, 4, 0);   // outside: ignored
    t.Set(9, -1, 0);  // outside: ignored
    EXPECT_EQ(t(1, 1), 7);
    EXPECT_EQ(t(4, 0), 0);
    EXPECT_EQ(t(-1, 0), 0);
    EXPECT_EQ(t(0, 3), 0);

    Table1<std::string> unsized;
    unsized.Set(std::string("x"), 0);
    EXPECT_EQ(unsized(0), "");
    EXPECT_FALSE(unsized.Sized());
    EXPECT_EQ(unsized.Upper(), -1);
}

TEST(Table, ResizeDiscardsAndResizeKeepKeepsCommonElements)
{
    auto t = MakeTable<int>(2, 3);
    t.Set(5, 1, 1);
    t.Set(6, 2, 3);
    t.ResizeKeep({0, 0}, {4, 2});
    EXPECT_EQ(t(1, 1), 5);
    EXPECT_EQ(t(2, 3), 0);  // column 3 is gone
    EXPECT_EQ(t.Upper(0), 4);
    t.Resize({0, 0}, {4, 2});
    EXPECT_EQ(t(1, 1), 0);
    t.Set(1, 4, 2);
    t.Clear();
    EXPECT_EQ(t(4, 2), 0);
}

TEST(WorkingState, FreshStateHasFixedTablesSizedAndNoAgents)
{
    WorkingState s;
    EXPECT_EQ(s.gAgentCount, 0);
    EXPECT_EQ(s.gSchedule.Upper(0), 38);
    EXPECT_EQ(s.gSchedule.Upper(1), 6);
    EXPECT_EQ(s.gSchedule.Upper(2), 4);
    EXPECT_EQ(s.gHolidayFlag.Upper(), 37);
    EXPECT_EQ(s.gHolidayName.Upper(), 31);
    EXPECT_FALSE(s.gVacation.Sized());
    EXPECT_EQ(s.gDirty, DirtyState::None);
    s.gAgentCount = 2;
    s.ResetVacations();
    // Index 31 is within the first bound and 32 is past it, so only the first write lands.
    s.gVacation.Set(1, 31, 2);
    EXPECT_EQ(s.gVacation(31, 2), 1);
    s.gVacation.Set(1, 32, 2);
    EXPECT_EQ(s.gVacation(32, 2), 0);
}

}  // namespace
}  // namespace kesta
