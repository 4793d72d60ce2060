#include "generation/smart_random.h"

#include <gtest/gtest.h>

#include <vector>

#include "generation/verifier.h"
#include "generation/weekend_balance.h"
#include "platform/scripted_services.h"
#include "tests/generation/month_fixture.h"
#include "tests/generation/reference_engines.h"

namespace kesta {
namespace {

using testing::AgentAt;
using testing::MakeMonth;
using testing::SetEveryDay;

class RecordingObserver : public IEngineObserver {
public:
    void Progress(int done, int total) override { progress.push_back({done, total}); }
    void Status(const std::string& text) override { statuses.push_back(text); }
    void SelectAgent(int index) override { selected.push_back(index); }
    void LetMessagesThrough() override { ++pumps; }
    void ShowMainWindow() override { ++shown; }
    std::vector<std::pair<int, int>> progress;
    std::vector<std::string> statuses;
    std::vector<int> selected;
    int pumps = 0, shown = 0;
};

std::vector<int> DayAgents(const WorkingState& s)
{
    std::vector<int> out;
    for (int d = 1; d <= s.DaysInWorkingMonth(); ++d) out.push_back(AgentAt(s, d, 1, 0));
    return out;
}

TEST(SmartRandom, RandomStartSettlesEqualPenalties)
{
    // Three agents, one cell a day for three days (monthSlots 3, spreadWindow 2).
    // Day 1: all penalties 0, the first agent visited wins. Day 2: the agent
    // of day 1 has 750 + 2000. Day 3: day 1's agent 750 + 1000, day 2's agent
    // 750 + 2000, the third agent 0.
    struct Case {
        double r;
        std::vector<int> agents;
    };
    const Case cases[] = {
        {0.0, {3, 1, 2}},  // start 1: the scan visits 3, 1, 2
        {0.5, {1, 2, 3}},  // start 2: 1, 2, 3
        {0.9, {2, 3, 1}},  // start 3: 2, 3, 1
    };
    for (const Case& c : cases) {
        WorkingState s = MakeMonth(3, 3, 1);
        SetEveryDay(s, 1, 1);
        ScriptedRandom random({c.r});
        SilentObserver quiet;
        GenerateSmartRandom(s, random, quiet);
        EXPECT_EQ(DayAgents(s), c.agents) << c.r;
        EXPECT_DOUBLE_EQ(s.gAgentScratch(c.agents[0]), 750 + 1000);
        EXPECT_DOUBLE_EQ(s.gAgentScratch(c.agents[1]), 750 + 2000);
        EXPECT_DOUBLE_EQ(s.gAgentScratch(c.agents[2]), 0);
    }
}

TEST(SmartRandom, PenaltiesOfTheLastCell)
{
    struct Case {
        const char* what;
        int agents, days, firstWeekday;
        void (*setup)(WorkingState&);
        std::vector<double> lastPenalties;  // agents 1..n for the month's last cell
    };
    const Case cases[] = {
        {"same shift and same day",
         1,
         1,
         0,
         [](WorkingState& s) {
             s.gShiftCount.Set(2, 0);
             s.gShiftStaff.Set(0, 0, 1);
             s.gShiftStaff.Set(2, 0, 2);  // last cell: shift 2, slot 2
         },
         {2 * 1e9 + 30000000}},
        {"same weekday a week back",
         2,
         8,
         0,
         [](WorkingState& s) {
             s.gShiftCount.Set(1, 0);  // Sundays only: days 1 and 8; spreadWindow 5
         },
         // The scan from start 1 gives day 1 to agent 1: 750 for that cell and
         // 900 for a week back on day 8; day 1 lies outside the window 3..7.
         {750 + 900, 0}},
        {"over share after vacation",
         1,
         3,
         0,
         [](WorkingState& s) {
             SetEveryDay(s, 1, 1);
             s.gVacation.Set(1, 1, 1);
             s.gVacation.Set(1, 2, 1);  // share 3 x (1 - 2/3) = 1; two vacation positions
         },
         // 2 earlier cells (1500), spreadWindow 0; over share: 3e7 x (2/3) / 1.
         {1500 + 2e7}},
        {"vacation and restriction count once",
         2,
         2,
         0,
         [](WorkingState& s) {
             SetEveryDay(s, 1, 1);
             s.gVacation.Set(1, 2, 2);
             s.gRestriction.Set(1, 1, 1, 2);  // Monday shift 1
         },
         {-1, 1e11}},
    };
    for (const Case& c : cases) {
        WorkingState s = MakeMonth(c.agents, c.days, c.firstWeekday);
        c.setup(s);
        ScriptedRandom random({0.0});
        SilentObserver quiet;
        FillSmartRandom(s, random, quiet);
        for (int a = 1; a <= c.agents; ++a) {
            if (c.lastPenalties[a - 1] < 0) continue;
            EXPECT_DOUBLE_EQ(s.gAgentScratch(a), c.lastPenalties[a - 1]) << c.what << ", agent " << a;
        }
    }
}

TEST(SmartRandom, WorkArraysAndProgress)
{
    WorkingState s = MakeMonth(3, 28, 0);
    SetEveryDay(s, 1, 1);
    s.gShiftCount.Set(2, 3);  // Wednesdays: two shifts
    s.gRestriction.Set(1, 0, 1, 2);
    s.gRestriction.Set(1, 3, 2, 2);
    for (int d = 1; d <= 7; ++d) s.gVacation.Set(1, d, 3);
    s.gAgentListIndex = 2;
    testing::SeededRandom random(1);
    RecordingObserver seen;
    GenerateSmartRandom(s, random, seen);

    EXPECT_DOUBLE_EQ(s.gSmartFairShare(1), 32.0 / 3);
    EXPECT_DOUBLE_EQ(s.gSmartFairShare(3), (32.0 / 3) * (1 - 7.0 / 28));
    EXPECT_DOUBLE_EQ(s.gSmartWeekendRatio(2), 0.5);  // Sunday's one of two weekend shifts
    EXPECT_DOUBLE_EQ(s.gSmartWeekdayRatio(2), 1.0 / 6);
    EXPECT_DOUBLE_EQ(s.gSmartWeekdayRatio(1), 0);
    EXPECT_EQ(s.gAgentListIndex, 0);
    ASSERT_EQ(seen.progress.size(), 32u);
    EXPECT_EQ(seen.progress.back(), std::make_pair(32, 32));
    EXPECT_FLOAT_EQ(ProgressBarWidth(32, 32), 3780.0f);
    EXPECT_EQ(seen.statuses, std::vector<std::string>{"Fixing the schedule . . ."});
    EXPECT_GE(seen.pumps, 33);
    EXPECT_EQ(seen.shown, 1);
}

TEST(SmartRandom, EveryoneAwayStillFillsTheDay)
{
    WorkingState s = MakeMonth(2, 28, 0);
    SetEveryDay(s, 2, 2);
    s.gVacation.Set(1, 5, 1);
    s.gVacation.Set(1, 5, 2);
    testing::SeededRandom random(4);
    SilentObserver quiet;
    GenerateSmartRandom(s, random, quiet);
    const MonthReport r = VerifyMonth(s);
    EXPECT_TRUE(r.unfilled.empty());
    EXPECT_EQ(r.onVacation.size(), 4u);
}

TEST(SmartRandom, OneAgentTakesEveryCellAndHolidaysStayEmpty)
{
    WorkingState s = MakeMonth(1, 30, 2);
    SetEveryDay(s, 2, 1);
    s.gHolidayFlag.Set(1, 3);
    s.gVacation.Set(1, 4, 1);
    testing::SeededRandom random(9);
    SilentObserver quiet;
    GenerateSmartRandom(s, random, quiet);
    const MonthReport r = VerifyMonth(s);
    EXPECT_TRUE(r.unfilled.empty());
    EXPECT_TRUE(r.filledHolidays.empty());
    EXPECT_EQ(r.total[1], 58);
}

// The engine keeps running counts; a version that rescans the grid for every
// term must choose exactly the same agents, ties included.
TEST(SmartRandom, SameChoicesAsRescanningTheGrid)
{
    for (unsigned long long seed = 1; seed <= 120; ++seed) {
        WorkingState a = testing::RandomMonth(seed);
        WorkingState b = a;
        testing::SeededRandom ra(seed), rb(seed);
        SilentObserver quiet;
        FillSmartRandom(a, ra, quiet);
        testing::ReferenceSmartFill(b, rb);
        ASSERT_EQ(a.gSchedule, b.gSchedule) << "fill, seed " << seed;
        BalanceWeekendShifts(a, quiet);
        b.gSmartWeekendRatio = a.gSmartWeekendRatio;
        b.gSmartWeekdayRatio = a.gSmartWeekdayRatio;
        testing::ReferenceBalance(b, SpreadWindow(b));
        ASSERT_EQ(a.gSchedule, b.gSchedule) << "balancing, seed " << seed;
    }
}

}  // namespace
}  // namespace kesta
