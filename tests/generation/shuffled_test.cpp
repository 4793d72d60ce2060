#include "generation/shuffled.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "generation/verifier.h"
#include "platform/scripted_services.h"
#include "tests/generation/month_fixture.h"

namespace kesta {
namespace {

using testing::AgentAt;
using testing::MakeMonth;
using testing::SeededRandom;
using testing::SetEveryDay;

// The last day of a short month of one shift of two a day, for a scripted
// draw sequence and a given staffing ratio.
std::vector<int> LastDay(int agents, int days, std::vector<double> draws, double ratio)
{
    WorkingState s = MakeMonth(agents, days, 0);
    SetEveryDay(s, 1, 2);
    ScriptedRandom random(std::move(draws));
    int counter = 0;
    GenerateShuffled(s, counter, random, ratio);
    return {AgentAt(s, days, 1, 0), AgentAt(s, days, 1, 1)};
}

TEST(Shuffled, StaffingRatioDecidesTheSameDayAndDayBeforeTests)
{
    struct Case {
        int agents, days;
        std::vector<double> draws;
        double ratio;
        std::vector<int> lastDay;
    };
    // Three agents: day 1 takes 1 and 2, agent 3 closes the cycle on day 2,
    // then 3 is drawn again for day 2's second slot.
    const std::vector<double> threeAgents = {0.1, 0.5, 0.9, 0.9, 0.1};
    // Four agents: days 1 and 2 take 1, 2, 3, 4 and close the cycle; then 3,
    // who worked day 2, is drawn first for day 3, followed by 1 and 2.
    const std::vector<double> fourAgents = {0.1, 0.3, 0.6, 0.9, 0.6, 0.1, 0.3};
    const Case cases[] = {
        {3, 2, threeAgents, 0.99, {3, 3}},                                    // below 1: an agent may work twice a day
        {3, 2, threeAgents, 0.0, {3, 3}},  {3, 2, threeAgents, 1.0, {3, 1}},  // from 1: not twice a day
        {4, 3, fourAgents, 1.0, {3, 1}},                                      // below 2: the day before does not count
        {4, 3, fourAgents, 1.99, {3, 1}},  {4, 3, fourAgents, 2.0, {1, 2}},  // from 2: nobody who worked the day before
    };
    for (const Case& c : cases)
        EXPECT_EQ(LastDay(c.agents, c.days, c.draws, c.ratio), c.lastDay) << c.agents << " agents, ratio " << c.ratio;
}

TEST(Shuffled, TwoAgentsAlternateDayByDay)
{
    // Ratio 2 from the configuration itself: the engine works it out at every
    // run, whatever the Generate command left in gAgentsPerMaxDaySlots.
    for (unsigned long long seed = 1; seed <= 20; ++seed) {
        WorkingState s = MakeMonth(2, 31, 4);
        SetEveryDay(s, 1, 1);
        s.gAgentsPerMaxDaySlots = 0;  // never generated since start-up
        SeededRandom random(seed);
        int counter = 0;
        const ShuffledRun run = GenerateShuffled(s, counter, random);
        EXPECT_EQ(run.forcedPlacements, 0);
        for (int d = 1; d < 31; ++d) ASSERT_NE(AgentAt(s, d, 1, 0), AgentAt(s, d + 1, 1, 0)) << "seed " << seed;
        EXPECT_TRUE(VerifyMonth(s).unfilled.empty());
    }
}

TEST(Shuffled, StaleRatioFromAnEarlierConfigurationIsNotUsed)
{
    // One agent for two places a day: the agent has to work both. A ratio left
    // over from a larger team would forbid that and force every second slot.
    WorkingState s = MakeMonth(1, 28, 0);
    SetEveryDay(s, 1, 2);
    s.gAgentsPerMaxDaySlots = 5;
    SeededRandom random(3);
    int counter = 0;
    EXPECT_EQ(GenerateShuffled(s, counter, random).forcedPlacements, 0);
    EXPECT_EQ(VerifyMonth(s).total[1], 56);
}

TEST(Shuffled, CyclesHandOutEveryAgentOnce)
{
    WorkingState s = MakeMonth(3, 30, 2);
    SetEveryDay(s, 1, 1);
    SeededRandom random(11);
    int counter = 0;
    GenerateShuffled(s, counter, random);
    EXPECT_GE(counter, 30);  // the caller's counter holds the draws since the last clearing
    for (int first = 1; first + 2 <= 30; first += 3) {
        const std::set<int> cycle = {AgentAt(s, first, 1, 0), AgentAt(s, first + 1, 1, 0), AgentAt(s, first + 2, 1, 0)};
        EXPECT_EQ(cycle, (std::set<int>{1, 2, 3})) << "days " << first << " to " << first + 2;
    }
}

TEST(Shuffled, AgentAwayAllMonthIsNeverPlaced)
{
    for (unsigned long long seed = 1; seed <= 20; ++seed) {
        WorkingState s = MakeMonth(3, 31, 1);
        SetEveryDay(s, 1, 1);
        for (int d = 1; d <= 31; ++d) s.gVacation.Set(1, d, 2);
        SeededRandom random(seed);
        int counter = 0;
        ASSERT_EQ(GenerateShuffled(s, counter, random).forcedPlacements, 0);
        const MonthReport r = VerifyMonth(s);
        EXPECT_EQ(r.total[2], 0) << "seed " << seed;
        EXPECT_TRUE(r.unfilled.empty());
    }
}

TEST(Shuffled, SlotWithNobodyAvailableIsForcedAndTheGridStartsEmpty)
{
    WorkingState s = MakeMonth(2, 28, 0);
    SetEveryDay(s, 1, 1);
    s.gVacation.Set(1, 3, 1);
    s.gVacation.Set(1, 3, 2);
    s.gHolidayFlag.Set(1, 10);
    s.gSchedule.Set("old", 10, 1, 0);
    s.gSchedule.Set("old", 4, 6, 3);
    SeededRandom random(5);
    int counter = 0;
    const ShuffledRun run = GenerateShuffled(s, counter, random);
    EXPECT_EQ(run.forcedPlacements, 1);
    const MonthReport r = VerifyMonth(s);
    EXPECT_TRUE(r.unfilled.empty());
    EXPECT_TRUE(r.filledHolidays.empty());
    EXPECT_EQ(r.onVacation.size(), 1u);
    EXPECT_EQ(s.gSchedule(4, 6, 3), "");
}

}  // namespace
}  // namespace kesta
