/*
 * Checks the month layout that ComputeMonthLayout derives from a WorkingState. InitCalendarTables
 * fills the name and month-length tables first, and the test sets gCurrentMonth and gCurrentYear.
 * The layout call then sets gFirstWeekday (0 for Sunday), gSixWeekMonth and February's length.
 * Results are compared with std::chrono's Gregorian calendar, with an older counting rule over the
 * years where it holds, and with hand-picked months.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "core/calendar.h"

namespace kesta {
namespace {

// Builds a fresh state with its tables initialised and the given month laid out; the tables must
// exist before ComputeMonthLayout runs.
WorkingState Layout(int month, int year)
{
    WorkingState s;
    InitCalendarTables(s);
    s.gCurrentMonth = month;
    s.gCurrentYear = year;
    ComputeMonthLayout(s);
    return s;
}

TEST(Calendar, TablesHoldNamesAndMonthLengths)
{
    WorkingState s;
    InitCalendarTables(s);
    EXPECT_EQ(s.gWeekdayName(0), "Sunday");
    EXPECT_EQ(s.gWeekdayName(6), "Saturday");
    EXPECT_EQ(s.gMonthName(0), "");
    EXPECT_EQ(s.gMonthName(1), "January");
    EXPECT_EQ(s.gMonthName(12), "December");
    // Start offsets are running sums of a common year's month lengths, so March starts at 31 + 28
    // = 59; straight after initialisation February holds 28.
    const int start[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const int len[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(s.gMonthStartDay(m), start[m - 1]) << m;
        EXPECT_EQ(s.gDaysInMonth(m), len[m - 1]) << m;
    }
    EXPECT_EQ(s.gDaysInMonth(0), 0);
}

// Every month from 1900 to 2400 against the standard library's calendar,
// including the century years that are not leap years (1900, 2100, 2200, 2300).
TEST(Calendar, LayoutMatchesGregorianCalendar1900To2400)
{
    using namespace std::chrono;
    WorkingState s;
    InitCalendarTables(s);
    for (int y = 1900; y <= 2400; ++y) {
        for (unsigned m = 1; m <= 12; ++m) {
            s.gCurrentMonth = static_cast<int>(m);
            s.gCurrentYear = y;
            ComputeMonthLayout(s);
            const year_month_day first{year{y}, month{m}, day{1}};
            const int days = static_cast<int>(unsigned(year_month_day_last{year{y}, month_day_last{month{m}}}.day()));
            // c_encoding numbers Sunday as 0, the same base as gWeekdayName.
            const int wd = static_cast<int>(weekday{sys_days{first}}.c_encoding());
            ASSERT_EQ(s.gFirstWeekday, wd) << m << "/" << y;
            ASSERT_EQ(s.gDaysInMonth(static_cast<int>(m)), days) << m << "/" << y;
            // Five rows hold 35 cells, so a sixth row is needed when the blank cells before day 1
            // plus the month's days exceed 35. May 2004 starts on 6 with 31 days: 37, so six rows.
            ASSERT_EQ(s.gSixWeekMonth, wd + days > 35 ? 1 : 0) << m << "/" << y;
        }
    }
}

// The counting rule the layout was first defined by, valid from January 1993
// through January 2100: the Gregorian result must agree with it there.
struct OldRule {
    int firstWeekday, february, sixWeek;
};
OldRule OldLayout(int m, int y)
{
    const int startDay[] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    int days[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Counts days from 1 January 1993, a Friday (5), as if no year were a leap year. March 2000
    // gives (7 × 365 + 59 + 5) % 7 = 1; adding the two leap days of 1996 and 2000 below gives 3, a
    // Wednesday.
    int f = ((y - 1993) * 365 + startDay[m] + 5) % 7;
    const int leaps = (y - 1992) / 4;
    if (y > 1995 && y % 4 != 0) f += leaps;
    // In a leap year January and February come before that year's own 29 February, so one leap day
    // fewer is counted.
    if (y > 1995 && y % 4 == 0 && m < 3) f += leaps - 1;
    if (y > 1995 && y % 4 == 0 && m > 2) f += leaps;
    days[2] = y % 4 == 0 ? 29 : 28;
    f %= 7;
    const int six = (f == 5 && days[m] == 31) || (f == 6 && days[m] > 29) ? 1 : 0;
    return {f, days[2], six};
}

TEST(Calendar, AgreesWithOldRuleFrom1993ToJanuary2100)
{
    WorkingState s;
    InitCalendarTables(s);
    for (int y = 1993; y <= 2100; ++y) {
        // Stops at January 2100: from the next month on, the rule's leap day in 2100 would shift
        // the first weekday.
        for (int m = 1; m <= (y == 2100 ? 1 : 12); ++m) {
            s.gCurrentMonth = m;
            s.gCurrentYear = y;
            ComputeMonthLayout(s);
            const OldRule old = OldLayout(m, y);
            ASSERT_EQ(s.gFirstWeekday, old.firstWeekday) << m << "/" << y;
            // January 2100 lays out alike; only its year's February differs (28 days).
            if (y < 2100) {
                ASSERT_EQ(s.gDaysInMonth(2), old.february) << m << "/" << y;
            }
            ASSERT_EQ(s.gSixWeekMonth, old.sixWeek) << m << "/" << y;
        }
    }
}

TEST(Calendar, EdgeMonths)
{
    struct Case {
        int month, year, firstWeekday, days, sixWeek;
    } cases[] = {
        {1, 1993, 5, 31, 1},  // the old reference date, a Friday
        {2, 2000, 2, 29, 0},  {3, 2000, 3, 31, 0},  {2, 2004, 0, 29, 0},
        {2, 2015, 0, 28, 0},  // exactly four rows
        {5, 2004, 6, 31, 1},  {10, 2004, 5, 31, 1}, {4, 2000, 6, 30, 1},
        {9, 2000, 5, 30, 0},  // a 30-day month starting on a Friday fits five rows
        {12, 2099, 2, 31, 0}, {1, 2100, 5, 31, 1},  {2, 2100, 1, 28, 0},  // not a leap year
        {3, 2100, 1, 31, 0},  {2, 1900, 4, 28, 0},  {12, 1992, 2, 31, 0},
    };
    for (const auto& c : cases) {
        const WorkingState s = Layout(c.month, c.year);
        EXPECT_EQ(s.gFirstWeekday, c.firstWeekday) << c.month << "/" << c.year;
        EXPECT_EQ(s.DaysInWorkingMonth(), c.days) << c.month << "/" << c.year;
        EXPECT_EQ(s.gSixWeekMonth, c.sixWeek) << c.month << "/" << c.year;
    }
}

TEST(Calendar, WeekdayAndCellOfDays)
{
    const WorkingState s = Layout(5, 2004);  // day 1 is a Saturday
    EXPECT_EQ(s.WeekdayOfDay(1), s.gFirstWeekday);
    EXPECT_EQ(s.WeekdayOfDay(8), s.gFirstWeekday);
    EXPECT_EQ(s.WeekdayOfDay(31), 1);  // Monday
    // Day 31 sits in zero-based cell 36, and 36 / 7 = 5 is the sixth row, which is why this month
    // needs six weeks.
    EXPECT_EQ(s.gFirstWeekday + 31 - 1, 36);
}

TEST(Calendar, FebruaryFollowsTheWorkingYear)
{
    WorkingState s = Layout(2, 2004);
    EXPECT_EQ(s.gDaysInMonth(2), 29);
    s.gCurrentYear = 2005;
    // The new year takes effect only once the layout is computed again.
    ComputeMonthLayout(s);
    EXPECT_EQ(s.gDaysInMonth(2), 28);
    for (int m : {1, 3, 4, 12}) EXPECT_EQ(s.gDaysInMonth(m), m == 4 ? 30 : 31);
}

TEST(Calendar, NoWorkingMonthLaysOutNothing)
{
    for (int m : {0, 13, -1}) {
        // A month outside 1 to 12 leaves the weekday and six-week flag at zero, yet February still
        // follows the leap year 2004.
        const WorkingState s = Layout(m, 2004);
        EXPECT_EQ(s.gFirstWeekday, 0);
        EXPECT_EQ(s.gSixWeekMonth, 0);
        EXPECT_EQ(s.gDaysInMonth(2), 29);
    }
}

}  // namespace
}  // namespace kesta
