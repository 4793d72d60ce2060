#include "generation/verifier.h"

#include <gtest/gtest.h>

#include "tests/generation/month_fixture.h"

namespace kesta {
namespace {

using testing::AgentName;
using testing::MakeMonth;
using testing::SetEveryDay;

TEST(Verifier, ReportsEachKindOfFault)
{
    // Seven days from a Sunday, one shift of two a day, three agents.
    WorkingState s = MakeMonth(3, 7, 0);
    SetEveryDay(s, 1, 2);
    const int fill[8][2] = {{0, 0}, {0, 0}, {1, 1}, {3, 2}, {0, 3}, {2, 3}, {3, 0}, {1, 2}};
    for (int d = 1; d <= 7; ++d)
        for (int k = 0; k < 2; ++k)
            if (fill[d][k]) s.gSchedule.Set(AgentName(fill[d][k]), d, 1, k);
    s.gSchedule.Set(LEAVE_EMPTY, 4, 1, 0);  // chosen by the user: neither empty nor an agent
    s.gHolidayFlag.Set(5, 0);
    s.gHolidayFlag.Set(1, 5);        // day 5 holds 2 and 3 although a holiday
    s.gVacation.Set(1, 3, 3);        // agent 3 away on day 3
    s.gRestriction.Set(1, 6, 1, 1);  // agent 1 never on Saturday

    const MonthReport r = VerifyMonth(s);
    EXPECT_EQ(r.onVacation, (std::vector<GridCell>{{3, 1, 0, 3}}));
    EXPECT_EQ(r.restricted, (std::vector<GridCell>{{7, 1, 0, 1}}));
    EXPECT_EQ(r.twiceInShift, (std::vector<AgentDay>{{2, 1, 2, 1}}));
    EXPECT_EQ(r.twiceInDay, (std::vector<AgentDay>{{2, 1, 2, 0}}));
    // Agent 1 was free and off on days 3 and 7, agents 2 and 3 off on day 2.
    EXPECT_EQ(r.avoidableBreaks, (std::vector<GridCell>{{3, 1, 0, 3}, {7, 1, 0, 1}}));
    EXPECT_EQ(r.avoidableDoubles, (std::vector<AgentDay>{{2, 1, 2, 1}}));
    EXPECT_EQ(r.filledHolidays, (std::vector<GridCell>{{5, 1, 0, 2}, {5, 1, 1, 3}}));
    EXPECT_EQ(r.unfilled, (std::vector<GridCell>{{1, 1, 0, 0}, {1, 1, 1, 0}, {6, 1, 1, 0}}));
    EXPECT_EQ(r.adjacentDays, (std::vector<AgentDay>{{3, 3, 2, 0}, {4, 3, 2, 0}, {5, 3, 2, 0}}));
    EXPECT_EQ(r.total, (std::vector<int>{0, 3, 3, 4}));
    EXPECT_EQ(r.weekendTotal, (std::vector<int>{0, 1, 1, 0}));  // Saturday the 7th
    EXPECT_EQ(r.WeekendSpread(), 1);
    EXPECT_EQ(r.WeekendSpread({1, 2}), 0);
    EXPECT_TRUE(r.unknownNames.empty());

    s.gSchedule.Set("Nobody", 6, 1, 1);
    EXPECT_EQ(VerifyMonth(s).unknownNames, (std::vector<GridCell>{{6, 1, 1, 0}}));
}

TEST(Verifier, BreaksAndDoublesAreAvoidableOnlyWhenAnotherAgentCouldTakeTheCell)
{
    struct Case {
        const char* what;
        int agents;
        std::vector<int> shift;  // the agents on the one shift of day 1, slot by slot
        std::vector<int> away;   // agents on vacation on day 1
        std::size_t breaks, doubles;
    } cases[] = {
        {"everybody else already on the shift", 2, {1, 2}, {2}, 0, 0},
        {"a free agent was off", 3, {1, 2}, {2}, 1, 0},
        {"the only agent off was away too", 3, {1, 2}, {2, 3}, 0, 0},
        {"one agent twice, nobody else", 1, {1, 1}, {}, 0, 0},
        {"one agent twice while one was off", 2, {1, 1}, {}, 0, 1},
        {"one agent twice while one was off but away", 2, {1, 1}, {2}, 0, 1},
    };
    for (const Case& c : cases) {
        WorkingState s = MakeMonth(c.agents, 1, 0);
        SetEveryDay(s, 1, static_cast<int>(c.shift.size()));
        for (std::size_t k = 0; k < c.shift.size(); ++k)
            s.gSchedule.Set(AgentName(c.shift[k]), 1, 1, static_cast<int>(k));
        for (const int a : c.away) s.gVacation.Set(1, 1, a);
        const MonthReport r = VerifyMonth(s);
        EXPECT_EQ(r.avoidableBreaks.size(), c.breaks) << c.what;
        EXPECT_EQ(r.avoidableDoubles.size(), c.doubles) << c.what;
    }
}

TEST(Verifier, SomeAgentFreeLooksAtVacationAndRestriction)
{
    WorkingState s = MakeMonth(2, 7, 0);
    SetEveryDay(s, 2, 1);
    EXPECT_TRUE(SomeAgentFree(s, 2, 1));
    s.gVacation.Set(1, 2, 1);
    s.gRestriction.Set(1, 1, 1, 2);  // Monday shift 1; day 2 is a Monday
    EXPECT_FALSE(SomeAgentFree(s, 2, 1));
    EXPECT_TRUE(SomeAgentFree(s, 2, 2));  // the restriction is on shift 1 only
}

}  // namespace
}  // namespace kesta
