#include "generation/weekend_balance.h"

#include <gtest/gtest.h>

#include <vector>

#include "generation/verifier.h"
#include "tests/generation/month_fixture.h"

namespace kesta {
namespace {

using testing::AgentAt;
using testing::AgentName;
using testing::MakeMonth;
using testing::SetEveryDay;

// One cell a day over two weeks starting on a Saturday (weekend days 1, 2, 8,
// 9); agent 1 holds every weekend day and days 3 to 5, agent 2 the rest.
WorkingState UnevenFortnight()
{
    WorkingState s = MakeMonth(2, 14, 6);
    SetEveryDay(s, 1, 1);
    for (int d = 1; d <= 14; ++d) s.gSchedule.Set(AgentName(d <= 5 || d == 8 || d == 9 ? 1 : 2), d, 1, 0);
    return s;
}

std::vector<int> DayAgents(const WorkingState& s)
{
    std::vector<int> out;
    for (int d = 1; d <= s.DaysInWorkingMonth(); ++d) out.push_back(AgentAt(s, d, 1, 0));
    return out;
}

TEST(WeekendBalance, SwapsUntilWeekendCountsAreWithinOne)
{
    WorkingState s = UnevenFortnight();
    SilentObserver quiet;
    EXPECT_EQ(BalanceWeekendShifts(s, quiet), 2);
    // Spread window 1, so only the same-weekday terms weigh: the cheapest
    // swaps (cost 0), first in day order, move days 1 and 2 to agent 2 and
    // days 6 and 7 to agent 1.
    EXPECT_EQ(DayAgents(s), (std::vector<int>{2, 2, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2}));
    const MonthReport r = VerifyMonth(s);
    EXPECT_EQ(r.weekendTotal[1], 2);
    EXPECT_EQ(r.weekendTotal[2], 2);
    EXPECT_EQ(r.total[1], 7);
    EXPECT_EQ(r.total[2], 7);
}

TEST(WeekendBalance, RestrictionRatioOfFourTenthsMakesAnAgentIneligible)
{
    struct Case {
        double giverWeekdayRatio, takerWeekendRatio;
        int swaps;
    };
    const Case cases[] = {{0.39, 0.39, 2}, {0.4, 0, 0}, {0, 0.4, 0}, {10000000, 0, 0}, {0, 10000000, 0}};
    for (const Case& c : cases) {
        WorkingState s = UnevenFortnight();
        s.gSmartWeekdayRatio = MakeTable<double>(2);
        s.gSmartWeekendRatio = MakeTable<double>(2);
        s.gSmartWeekdayRatio.Set(c.giverWeekdayRatio, 1);
        s.gSmartWeekendRatio.Set(c.takerWeekendRatio, 2);
        SilentObserver quiet;
        EXPECT_EQ(BalanceWeekendShifts(s, quiet), c.swaps) << c.giverWeekdayRatio << " " << c.takerWeekendRatio;
    }
}

TEST(WeekendBalance, NeverPutsAnAgentTwiceOnAShiftAndAppliesNothingWithoutASwap)
{
    // Saturday and Sunday one shift of one, weekdays one shift of two. Agent 1
    // holds both weekend days; agent 2 works only beside agent 1 on weekdays,
    // so every swap would put agent 1 into a second slot of a shift.
    WorkingState s = MakeMonth(2, 7, 6);
    SetEveryDay(s, 1, 2);
    s.gShiftStaff.Set(0, 0, 1);
    s.gShiftStaff.Set(0, 6, 1);
    s.gSchedule.Set(AgentName(1), 1, 1, 0);
    s.gSchedule.Set(AgentName(1), 2, 1, 0);
    for (int d = 3; d <= 7; ++d) {
        s.gSchedule.Set(AgentName(1), d, 1, 0);
        s.gSchedule.Set(AgentName(2), d, 1, 1);
    }
    const auto before = s.gSchedule;
    SilentObserver quiet;
    EXPECT_EQ(BalanceWeekendShifts(s, quiet), 0);
    EXPECT_EQ(s.gSchedule, before);
    EXPECT_TRUE(VerifyMonth(s).twiceInShift.empty());
}

TEST(WeekendBalance, NeverMovesAnAgentOntoAVacationDayOrRestrictedShift)
{
    WorkingState s = UnevenFortnight();
    s.gRestriction.Set(1, 0, 1, 2);  // the taker may not work Sundays
    s.gVacation.Set(1, 6, 1);        // the giver is away on day 6
    SilentObserver quiet;
    BalanceWeekendShifts(s, quiet);
    const MonthReport r = VerifyMonth(s);
    EXPECT_TRUE(r.onVacation.empty());
    EXPECT_TRUE(r.restricted.empty());
    // Saturdays 1 and 8 go to agent 2, for days 7 and 13 (not 6).
    EXPECT_EQ(DayAgents(s), (std::vector<int>{2, 1, 1, 1, 1, 2, 1, 2, 1, 2, 2, 2, 1, 2}));
}

}  // namespace
}  // namespace kesta
