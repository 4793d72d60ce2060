/*
 * Checks BuildConstraintLists, which turns a WorkingState's vacation, restriction, holiday and
 * noted-day tables into four lists of text lines, and EraseEmptiedConstraints, which erases the
 * data behind any list handed back empty. Each test starts from March(), fills some tables, builds
 * the lists and compares them line for line. Vacation and restriction lines sit under an agent's
 * full name, indented four spaces, while holidays and noted days give one flat line per day.
 * ClearAllQuestion and ClearAllLogLine are checked for the wording tied to each list index.
 */
#include "editors/constraints_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/calendar.h"

namespace kesta {
namespace {

using Lines = std::vector<std::string>;

// March 2027 with three agents and two shifts on every weekday.
WorkingState March()
{
    WorkingState s;
    // The month and year are set before ComputeMonthLayout so the layout describes March 2027.
    InitCalendarTables(s);
    s.gCurrentMonth = 3;
    s.gCurrentYear = 2027;
    ComputeMonthLayout(s);
    s.gAgentCount = 3;
    // ResetAgentTables runs after gAgentCount is set, and the names are filled in only afterwards
    // at agent numbers 1 to 3.
    s.ResetAgentTables();
    // Slot 0 stays empty so the arrays line up with the 1-based agent numbers.
    const char* first[] = {"", "Ann", "Bob", "Cy"};
    const char* last[] = {"", "Lee", "Moss", "Nye"};
    for (int a = 1; a <= 3; ++a) {
        s.gAgentFirstName.Set(std::string(first[a]), a);
        s.gAgentLastName.Set(std::string(last[a]), a);
    }
    s.ResetVacations();
    s.ResetRestrictions();
    // Weekdays run 0 to 6 with 0 as Sunday, as the Sunday restriction below shows.
    for (int w = 0; w <= 6; ++w) {
        s.gShiftCount.Set(2, w);
        s.gShiftText.Set(std::string("9am-1pm"), w, 1);
        s.gShiftText.Set(std::string("1pm-5pm"), w, 2);
    }
    return s;
}

TEST(ConstraintLists, VacationDaysFormOneLinePerRunUnderOneHeadingPerAgent)
{
    WorkingState s = March();
    // Set takes the value first, then the day and the agent; Ann's days 3, 4 and 5 collapse into
    // the single line "March 3-5".
    for (int d : {3, 4, 5, 9, 31}) s.gVacation.Set(1, d, 1);
    for (int d : {30, 31}) s.gVacation.Set(1, d, 3);  // a run ending on the last day
    // Cy's day 1 is set after his 30-31 run yet is listed first, so the lines follow day order,
    // not the order of setting.
    s.gVacation.Set(1, 1, 3);

    const ConstraintLists lists = BuildConstraintLists(s);
    // Bob has no vacation and gets no heading at all.
    EXPECT_EQ(lists[CONSTRAINTS_VACATION_DAYS], (Lines{"Ann Lee", "    March 3-5", "    March 9", "    March 31",
                                                       "Cy Nye", "    March 1", "    March 30-31"}));
    EXPECT_TRUE(lists[CONSTRAINTS_SHIFT_RESTRICTIONS].empty());
    EXPECT_TRUE(lists[CONSTRAINTS_HOLIDAYS].empty());
    EXPECT_TRUE(lists[CONSTRAINTS_NOTED_DAYS].empty());
}

TEST(ConstraintLists, DaysOutsideTheMonthAreNotListed)
{
    WorkingState s = March();
    // Only gCurrentMonth changes and ComputeMonthLayout is not run again, yet the list still stops
    // at April's 30 days.
    s.gCurrentMonth = 4;  // April: 30 days; a mark left on day 31 is not shown
    s.gVacation.Set(1, 30, 2);
    s.gVacation.Set(1, 31, 2);
    // The day-31 holiday has both its flag and its name, and it is dropped all the same.
    s.gHolidayFlag.Set(1, 31);
    s.gHolidayName.Set(std::string("Gone"), 31);
    const ConstraintLists lists = BuildConstraintLists(s);
    EXPECT_EQ(lists[CONSTRAINTS_VACATION_DAYS], (Lines{"Bob Moss", "    April 30"}));
    EXPECT_TRUE(lists[CONSTRAINTS_HOLIDAYS].empty());
}

TEST(ConstraintLists, RestrictionsListEverySlotIncludingThoseAboveTheShiftCount)
{
    WorkingState s = March();
    // Set takes the value, then the weekday, the shift and the agent; each listed line is the
    // weekday name, a comma and that shift's text.
    s.gRestriction.Set(1, 1, 1, 2);  // Bob: Monday shift 1
    s.gRestriction.Set(1, 3, 2, 2);  // Bob: Wednesday shift 2
    s.gRestriction.Set(1, 0, 2, 1);  // Ann: Sunday shift 2
    // Friday's count drops to 3, yet its shift 5 is listed with the stored text, and Saturday's
    // shift 6 is listed with nothing after the comma.
    s.gShiftCount.Set(3, 5);
    s.gShiftText.Set(std::string("old text"), 5, 5);  // kept from before the count was lowered
    s.gRestriction.Set(1, 5, 5, 1);                   // Ann: Friday shift 5
    s.gRestriction.Set(1, 6, 6, 1);                   // Ann: Saturday shift 6, slot without text

    const ConstraintLists lists = BuildConstraintLists(s);
    // Within one agent the lines follow weekday order from Sunday, not the order in which the
    // restrictions were set.
    EXPECT_EQ(lists[CONSTRAINTS_SHIFT_RESTRICTIONS],
              (Lines{"Ann Lee", "    Sunday, 1pm-5pm", "    Friday, old text", "    Saturday, ", "Bob Moss",
                     "    Monday, 9am-1pm", "    Wednesday, 1pm-5pm"}));
    EXPECT_TRUE(lists[CONSTRAINTS_VACATION_DAYS].empty());
}

TEST(ConstraintLists, HolidaysAndNotedDaysInDayOrder)
{
    WorkingState s = March();
    s.gHolidayFlag.Set(1, 17);
    s.gHolidayName.Set(std::string("St. Patrick's Day"), 17);
    s.gHolidayFlag.Set(1, 2);
    s.gHolidayName.Set(std::string("Office Holiday"), 2);
    // Only days whose flag is 1 are listed, so the name on day 20 alone is ignored.
    s.gHolidayName.Set(std::string("Not marked"), 20);  // a name without its flag
    s.gNotedDayFlag.Set(1, 14);
    s.gNotedDayText.Set(std::string("Staff meeting"), 14);

    const ConstraintLists lists = BuildConstraintLists(s);
    // Each line is the name, a comma and the date, sorted by day: day 2 comes before day 17
    // although it was set later.
    EXPECT_EQ(lists[CONSTRAINTS_HOLIDAYS], (Lines{"Office Holiday, March 2", "St. Patrick's Day, March 17"}));
    EXPECT_EQ(lists[CONSTRAINTS_NOTED_DAYS], (Lines{"Staff meeting, March 14"}));
}

TEST(ConstraintLists, ClearAllTexts)
{
    const struct {
        int list;
        const char* question;
        const char* log;
    } cases[] = {
        {CONSTRAINTS_VACATION_DAYS, "Are you sure you want to erase all vacation days?", "Erasing all vacation days"},
        {CONSTRAINTS_SHIFT_RESTRICTIONS, "Are you sure you want to erase all shift restrictions?",
         "Erasing all shift restrictions"},
        {CONSTRAINTS_HOLIDAYS, "Are you sure you want to erase all holidays?", "Erasing all holidays"},
        {CONSTRAINTS_NOTED_DAYS, "Are you sure you want to erase all noted days?", "Erasing all noted days"},
    };
    // Each list index has its own confirmation question and its own log line.
    for (const auto& c : cases) {
        EXPECT_EQ(ClearAllQuestion(c.list), c.question);
        EXPECT_EQ(ClearAllLogLine(c.list), c.log);
    }
}

TEST(ConstraintLists, OnlyTheDataOfEmptiedListsIsErased)
{
    WorkingState s = March();
    s.gVacation.Set(1, 4, 1);
    s.gRestriction.Set(1, 2, 1, 3);
    s.gHolidayFlag.Set(1, 5);
    s.gHolidayName.Set(std::string("Day off"), 5);
    s.gNotedDayFlag.Set(1, 6);
    s.gNotedDayText.Set(std::string("Audit"), 6);

    // Each pass copies the filled state and empties one list, then checks that only that list's
    // data is gone, holiday names and noted texts included.
    for (int emptied = 0; emptied < CONSTRAINT_LIST_COUNT; ++emptied) {
        WorkingState t = s;
        ConstraintLists lists = BuildConstraintLists(t);
        // Clearing the vector stands for a list emptied on screen, while the other three stay as
        // built.
        lists[static_cast<std::size_t>(emptied)].clear();
        EraseEmptiedConstraints(t, lists);
        EXPECT_EQ(t.gVacation(4, 1), emptied == CONSTRAINTS_VACATION_DAYS ? 0 : 1) << emptied;
        EXPECT_EQ(t.gRestriction(2, 1, 3), emptied == CONSTRAINTS_SHIFT_RESTRICTIONS ? 0 : 1) << emptied;
        EXPECT_EQ(t.gHolidayFlag(5), emptied == CONSTRAINTS_HOLIDAYS ? 0 : 1) << emptied;
        EXPECT_EQ(t.gHolidayName(5), emptied == CONSTRAINTS_HOLIDAYS ? "" : "Day off") << emptied;
        EXPECT_EQ(t.gNotedDayFlag(6), emptied == CONSTRAINTS_NOTED_DAYS ? 0 : 1) << emptied;
        EXPECT_EQ(t.gNotedDayText(6), emptied == CONSTRAINTS_NOTED_DAYS ? "" : "Audit") << emptied;
        // The erased tables keep their size for every agent.
        EXPECT_EQ(t.gVacation.Upper(1), 3);
        // Upper takes a 0-based dimension, so dimension 2 of the restriction table (weekday,
        // shift, agent) and dimension 1 of the vacation table are both the agent bound.
        EXPECT_EQ(t.gRestriction.Upper(2), 3);
    }
}

}  // namespace
}  // namespace kesta
