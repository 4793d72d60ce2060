/*
 * Checks the staffing measures. MaxDaySlots counts the agents of each shift on the busiest
 * weekday, and AgentsPerMaxDaySlots divides the agent count by that total. CapacityWarningFor
 * turns the ratio into a warning level, and DrawAgent maps a draw in [0, 1) to an agent number.
 */
#include "generation/capacity.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/generation/month_fixture.h"

namespace kesta {
namespace {

using testing::MakeMonth;

TEST(Capacity, BusiestWeekdayCountsEveryShiftsAgents)
{
    WorkingState s = MakeMonth(5, 30, 0);
    // With no shifts the busiest day has 0 slots and the ratio has no value.
    EXPECT_EQ(MaxDaySlots(s), 0);
    EXPECT_FALSE(AgentsPerMaxDaySlots(s).has_value());

    s.gShiftCount.Set(2, 1);  // Monday: 2 + 3 agents
    s.gShiftStaff.Set(1, 1, 1);
    s.gShiftStaff.Set(2, 1, 2);
    s.gShiftCount.Set(3, 3);     // Wednesday: three shifts of one
    s.gShiftStaff.Set(3, 2, 4);  // Tuesday's spare shift 4 is beyond its count
    // Monday's 2 + 3 = 5 beats Wednesday's 3, so 5 agents over 5 slots give a ratio of 1.0.
    EXPECT_EQ(MaxDaySlots(s), 5);
    EXPECT_DOUBLE_EQ(*AgentsPerMaxDaySlots(s), 1.0);

    s.gAgentCount = 0;
    EXPECT_DOUBLE_EQ(*AgentsPerMaxDaySlots(s), 0.0);
}

TEST(Capacity, WarningThresholds)
{
    struct Case {
        double ratio;
        CapacityWarning expected;
    };
    // A ratio below 1 warns of two slots in a day, one below 2 warns of adjacent days, and 2 or
    // more gives no warning.
    const Case cases[] = {{0, CapacityWarning::TwiceInADay},  {0.99, CapacityWarning::TwiceInADay},
                          {1, CapacityWarning::AdjacentDays}, {1.99, CapacityWarning::AdjacentDays},
                          {2, CapacityWarning::None},         {7.5, CapacityWarning::None}};
    for (const Case& c : cases) EXPECT_EQ(CapacityWarningFor(c.ratio), c.expected) << c.ratio;
}

TEST(Capacity, DrawnAgentStaysWithinTheAgents)
{
    const double justBelowOne = std::nextafter(1.0, 0.0);
    for (int n : {1, 2, 3, 7, 12, 60, 1000}) {
        EXPECT_EQ(DrawAgent(n, 0.0), 1) << n;
        EXPECT_EQ(DrawAgent(n, justBelowOne), n) << n;
        // The midpoint of each nth part of [0, 1) maps to agent i + 1, so every agent can be
        // drawn.
        for (int i = 0; i < n; ++i) EXPECT_EQ(DrawAgent(n, (i + 0.5) / n), i + 1) << n;
    }
    EXPECT_EQ(DrawAgent(0, 0.5), 1);  // Int(0 * r + 1)
}

}  // namespace
}  // namespace kesta
