#include "generation/serial.h"

#include <gtest/gtest.h>

#include <vector>

#include "generation/verifier.h"
#include "tests/generation/month_fixture.h"

namespace kesta {
namespace {

using testing::AgentAt;
using testing::MakeMonth;
using testing::SetEveryDay;

std::vector<int> DayAgents(const WorkingState& s)
{
    std::vector<int> out;
    for (int d = 1; d <= s.DaysInWorkingMonth(); ++d) out.push_back(AgentAt(s, d, 1, 0));
    return out;
}

TEST(SerialEngines, ThreeAgentsOverFourWeeks)
{
    WorkingState s = MakeMonth(3, 28, 0);
    SetEveryDay(s, 1, 1);

    int agent = 3;
    GenerateSerialHorizontal(s, agent);
    EXPECT_EQ(agent, 1);
    EXPECT_EQ(s.gLastBaseAgent, 3);
    for (int d = 1; d <= 28; ++d) EXPECT_EQ(AgentAt(s, d, 1, 0), (d - 1) % 3 + 1) << d;

    WorkingState m = MakeMonth(3, 28, 0);
    SetEveryDay(m, 1, 1);
    agent = 3;
    GenerateSerialMixed(m, agent);
    EXPECT_EQ(agent, 1);
    // Sundays 1, 8, 15, 22 take 1, 2, 3, 1; Saturdays 28, 21, 14, 7 take 2, 3, 1, 2;
    // the other days then continue with 3, 1, 2, ...
    EXPECT_EQ(DayAgents(m),
              (std::vector<int>{1, 3, 1, 2, 3, 1, 2, 2, 2, 3, 1, 2, 3, 1, 3, 1, 2, 3, 1, 2, 3, 1, 3, 1, 2, 3, 1, 2}));
}

// With more agents than cells, agent i marks the i-th cell visited.
std::vector<int> VisitOrder(int days, int firstWeekday)
{
    WorkingState s = MakeMonth(200, days, firstWeekday);
    SetEveryDay(s, 1, 1);
    int agent = 0;
    GenerateSerialMixed(s, agent);
    std::vector<int> order(static_cast<std::size_t>(days));
    for (int d = 1; d <= days; ++d) order[AgentAt(s, d, 1, 0) - 1] = d;
    return order;
}

TEST(SerialEngines, MixedOrderOfAMonthStartingOnSaturday)
{
    EXPECT_EQ(VisitOrder(31, 6), (std::vector<int>{2,  9,  16, 23, 30, 29, 22, 15, 8,  1,  3,  4,  5,  6,  7, 10,
                                                   11, 12, 13, 14, 17, 18, 19, 20, 21, 24, 25, 26, 27, 28, 31}));
    EXPECT_EQ(VisitOrder(28, 6), (std::vector<int>{2,  9,  16, 23, 22, 15, 8,  1,  3,  4,  5,  6,  7,  10,
                                                   11, 12, 13, 14, 17, 18, 19, 20, 21, 24, 25, 26, 27, 28}));
}

TEST(SerialEngines, MixedWalksSaturdayShiftsLastFirst)
{
    WorkingState s = MakeMonth(10, 7, 6);  // day 1 is a Saturday
    s.gShiftCount.Set(3, 6);
    s.gShiftStaff.Set(1, 6, 2);  // shift 2 has two slots
    int agent = 0;
    GenerateSerialMixed(s, agent);
    EXPECT_EQ(AgentAt(s, 1, 3, 0), 1);
    EXPECT_EQ(AgentAt(s, 1, 2, 0), 2);
    EXPECT_EQ(AgentAt(s, 1, 2, 1), 3);
    EXPECT_EQ(AgentAt(s, 1, 1, 0), 4);
}

TEST(SerialEngines, StartingAgentAndLastBase)
{
    struct Case {
        int argument, firstPlaced;
    };
    for (const Case c : {Case{0, 1}, Case{3, 1}, Case{1, 2}, Case{2, 3}}) {
        WorkingState s = MakeMonth(3, 28, 0);
        SetEveryDay(s, 1, 1);
        int agent = c.argument;
        GenerateSerialHorizontal(s, agent);
        EXPECT_EQ(AgentAt(s, 1, 1, 0), c.firstPlaced) << c.argument;
        EXPECT_EQ(s.gLastBaseAgent, c.argument);
    }
}

TEST(SerialEngines, PassesOverVacationAndRestrictionOnly)
{
    WorkingState s = MakeMonth(3, 28, 0);
    SetEveryDay(s, 2, 1);
    s.gVacation.Set(1, 2, 2);        // agent 2 off on day 2
    s.gRestriction.Set(1, 2, 2, 3);  // agent 3 never on Tuesday's second shift
    int agent = 0;
    GenerateSerialHorizontal(s, agent);
    struct Expect {
        int day, shift, agent;
    };
    const Expect expected[] = {
        {1, 1, 1}, {1, 2, 2}, {2, 1, 3}, {2, 2, 1},  // agent 2 is away on day 2; the rotation moves on
        {3, 1, 2}, {3, 2, 1},                        // Tuesday: agent 3 passed over on shift 2 only
        {4, 1, 2}, {4, 2, 3},                        // and works the next day's shifts as usual
    };
    for (const Expect& e : expected) EXPECT_EQ(AgentAt(s, e.day, e.shift, 0), e.agent) << e.day << "/" << e.shift;
    const MonthReport r = VerifyMonth(s);
    EXPECT_TRUE(r.onVacation.empty());
    EXPECT_TRUE(r.restricted.empty());
    EXPECT_TRUE(r.unfilled.empty());
}

TEST(SerialEngines, EveryoneAwayStillFillsWithTheCandidateAfterTheLast)
{
    WorkingState s = MakeMonth(3, 28, 0);
    SetEveryDay(s, 1, 2);  // one shift of two
    for (int a = 1; a <= 3; ++a) s.gVacation.Set(1, 2, a);
    int agent = 0;
    GenerateSerialHorizontal(s, agent);
    // Day 1 takes 1, 2. On day 2, 150 candidates from 3 are passed over and the
    // 151st is placed: 3 + 150 = agent 3 again (150 is a multiple of 3).
    EXPECT_EQ(AgentAt(s, 2, 1, 0), 3);
    EXPECT_EQ(AgentAt(s, 2, 1, 1), 1);
    EXPECT_EQ(AgentAt(s, 3, 1, 0), 2);
}

TEST(SerialEngines, OneAgentFillsBothSlotsAndHolidaysAreLeftAsTheyWere)
{
    WorkingState s = MakeMonth(1, 30, 3);
    SetEveryDay(s, 1, 2);
    s.gHolidayFlag.Set(1, 5);
    s.gSchedule.Set("kept", 5, 1, 0);  // the grid is not erased
    s.gSchedule.Set("kept", 6, 3, 0);  // beyond the day's shifts
    for (auto* engine : {&GenerateSerialHorizontal, &GenerateSerialMixed}) {
        int agent = 1;
        engine(s, agent);
        EXPECT_EQ(AgentAt(s, 1, 1, 0), 1);
        EXPECT_EQ(AgentAt(s, 1, 1, 1), 1);
        EXPECT_EQ(s.gSchedule(5, 1, 0), "kept");
        EXPECT_EQ(s.gSchedule(6, 3, 0), "kept");
        EXPECT_EQ(s.gSchedule(5, 1, 1), "");
    }
}

TEST(SerialEngines, SameArgumentSameMonth)
{
    WorkingState a = testing::RandomMonth(42), b = testing::RandomMonth(42);
    int x = 2, y = 2;
    GenerateSerialMixed(a, x);
    GenerateSerialMixed(b, y);
    EXPECT_EQ(a.gSchedule, b.gSchedule);
    EXPECT_EQ(x, y);
}

}  // namespace
}  // namespace kesta
