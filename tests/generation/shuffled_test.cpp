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

// The cells of the last day of a short month of `shifts` shifts of `perShift`
// agents a day, for a scripted draw sequence and a given staffing ratio.
std::vector<int> LastDay(int agents, int days, int shifts, int perShift, std::vector<double> draws, double ratio)
{
    WorkingState s = MakeMonth(agents, days, 0);
    SetEveryDay(s, shifts, perShift);
    ScriptedRandom random(std::move(draws));
    int counter = 0;
    GenerateShuffled(s, counter, random, ratio);
    std::vector<int> cells;
    for (int sh = 1; sh <= shifts; ++sh)
        for (int k = 0; k < perShift; ++k) cells.push_back(AgentAt(s, days, sh, k));
    return cells;
}

TEST(Shuffled, StaffingRatioDecidesTheSameDayAndDayBeforeTests)
{
    struct Case {
        int agents, days, shifts, perShift;
        std::vector<double> draws;
        double ratio;
        std::vector<int> lastDay;
    };
    // Three agents: day 1 takes 1 and 2, agent 3 closes the cycle on day 2,
    // then 3 is drawn again for day 2's second place, then 1.
    const std::vector<double> threeAgents = {0.1, 0.5, 0.9, 0.9, 0.1};
    // Four agents: days 1 and 2 take 1, 2, 3, 4 and close the cycle; then 3,
    // who worked day 2, is drawn first for day 3, followed by 1 and 2.
    const std::vector<double> fourAgents = {0.1, 0.3, 0.6, 0.9, 0.6, 0.1, 0.3};
    const Case cases[] = {
        // Below 1 an agent may work two shifts of a day, from 1 not.
        {3, 2, 2, 1, threeAgents, 0.99, {3, 3}},
        {3, 2, 2, 1, threeAgents, 0.0, {3, 3}},
        {3, 2, 2, 1, threeAgents, 1.0, {3, 1}},
        // Two slots of one shift are never the same agent's.
        {3, 2, 1, 2, threeAgents, 0.99, {3, 1}},
        {3, 2, 1, 2, threeAgents, 1.0, {3, 1}},
        {4, 3, 1, 2, fourAgents, 1.0, {3, 1}},  // below 2: the day before does not count
        {4, 3, 1, 2, fourAgents, 1.99, {3, 1}},
        {4, 3, 1, 2, fourAgents, 2.0, {1, 2}},  // from 2: nobody who worked the day before
    };
    for (const Case& c : cases)
        EXPECT_EQ(LastDay(c.agents, c.days, c.shifts, c.perShift, c.draws, c.ratio), c.lastDay)
            << c.agents << " agents, " << c.shifts << " shifts of " << c.perShift << ", ratio " << c.ratio;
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
    // One agent for two shifts of one a day: the agent has to work both. A
    // ratio left over from a larger team would forbid that and force every
    // second shift.
    WorkingState s = MakeMonth(1, 28, 0);
    SetEveryDay(s, 2, 1);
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

TEST(Shuffled, ForcedPlacementLeavesOutTheSoftTestsFirst)
{
    // Two agents, one place a day, agent 2 away on day 2. When agent 1 worked
    // day 1, nobody passes every test on day 2: agent 1 has worked the day
    // before, agent 2 is away. Agent 1 takes it, never agent 2.
    int forcedMonths = 0;
    for (unsigned long long seed = 1; seed <= 500; ++seed) {
        WorkingState s = MakeMonth(2, 5, 0);
        SetEveryDay(s, 1, 1);
        s.gVacation.Set(1, 2, 2);
        SeededRandom random(seed);
        int counter = 0;
        if (GenerateShuffled(s, counter, random).forcedPlacements > 0) ++forcedMonths;
        const MonthReport r = VerifyMonth(s);
        ASSERT_TRUE(r.onVacation.empty()) << "seed " << seed;
        ASSERT_TRUE(r.unfilled.empty()) << "seed " << seed;
    }
    EXPECT_GT(forcedMonths, 100);  // agent 1 worked day 1 in many of them
}

TEST(Shuffled, NobodyHoldsTwoSlotsOfAShiftWhileAnotherAgentCould)
{
    // Three agents for two shifts of two on weekdays: below a ratio of 1 an
    // agent may work both shifts of a day, but never both slots of one.
    for (unsigned long long seed = 1; seed <= 500; ++seed) {
        WorkingState s = MakeMonth(3, 31, 0);
        for (int w = 1; w <= 5; ++w) {
            s.gShiftCount.Set(2, w);
            s.gShiftStaff.Set(1, w, 1);
            s.gShiftStaff.Set(1, w, 2);
        }
        SeededRandom random(seed);
        int counter = 0;
        GenerateShuffled(s, counter, random);
        const MonthReport r = VerifyMonth(s);
        ASSERT_TRUE(r.twiceInShift.empty()) << "seed " << seed;
        ASSERT_TRUE(r.unfilled.empty()) << "seed " << seed;
    }
}

TEST(Shuffled, AnAbsentAgentOrADoubleOnlyWhenNobodyElseCanTakeTheSlot)
{
    struct Case {
        const char* what;
        int agents, perShift;
        std::vector<int> away;  // on vacation every day
        int absentPlaced;       // cells of the absent agents over the month
        int doubles;            // shifts with an agent twice
    } cases[] = {
        {"the one free agent takes one slot, an absent agent the other", 2, 2, {2}, 28, 0},
        {"every agent away: they share the slots", 2, 2, {1, 2}, 56, 0},
        {"more slots than agents: one agent twice", 2, 3, {}, 0, 28},
    };
    for (const Case& c : cases) {
        WorkingState s = MakeMonth(c.agents, 28, 0);
        SetEveryDay(s, 1, c.perShift);
        for (const int a : c.away)
            for (int d = 1; d <= 28; ++d) s.gVacation.Set(1, d, a);
        SeededRandom random(9);
        int counter = 0;
        GenerateShuffled(s, counter, random);
        const MonthReport r = VerifyMonth(s);
        EXPECT_EQ(static_cast<int>(r.onVacation.size()), c.absentPlaced) << c.what;
        EXPECT_EQ(static_cast<int>(r.twiceInShift.size()), c.doubles) << c.what;
        EXPECT_TRUE(r.avoidableBreaks.empty()) << c.what;
        EXPECT_TRUE(r.avoidableDoubles.empty()) << c.what;
        EXPECT_TRUE(r.unfilled.empty()) << c.what;
    }
}

}  // namespace
}  // namespace kesta
