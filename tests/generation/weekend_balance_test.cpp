#include "generation/weekend_balance.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "generation/smart_random.h"
#include "generation/verifier.h"
#include "tests/generation/month_fixture.h"
#include "tests/generation/reference_engines.h"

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

// A month of random shape whose cells are filled at random (an agent may land
// on a vacation day, a restricted shift or twice on one day, as after edits
// by hand), with random give and take ratios: lopsided weekend counts, so that
// the balancing makes many swaps over many passes.
WorkingState LopsidedMonth(unsigned long long seed)
{
    testing::MonthShape shape;
    shape.maxAgents = 60;
    shape.vacationChance = 0.01;  // an agent away on a weekend day sets no extreme
    WorkingState s = testing::RandomMonth(seed, shape);
    std::mt19937_64 g(seed * 7919);
    const int n = s.gAgentCount;
    for (int w = 0; w <= 6; ++w)
        if (s.gShiftCount(w) == 0) s.gShiftCount.Set(1 + static_cast<int>(g() % 6), w);
    // A few busy agents take most cells, so that the counts differ widely.
    const int busy = 1 + static_cast<int>(g() % static_cast<unsigned long long>(std::max(1, n / 4)));
    const int days = s.DaysInWorkingMonth();
    for (int d = 1; d <= days; ++d) {
        if (s.gHolidayFlag(d) == 1) continue;
        const int w = (d + 6 + s.gFirstWeekday) % 7;
        for (int sh = 1; sh <= s.gShiftCount(w); ++sh)
            for (int k = 0; k <= s.gShiftStaff(w, sh); ++k) {
                const bool toBusy = g() % 3 == 0;
                const int a = 1 + static_cast<int>(g() % static_cast<unsigned long long>(toBusy ? busy : n));
                s.gSchedule.Set(AgentName(a), d, sh, k);
            }
    }
    s.gSmartWeekendRatio = MakeTable<double>(n);
    s.gSmartWeekdayRatio = MakeTable<double>(n);
    for (int a = 1; a <= n; ++a) {
        s.gSmartWeekendRatio.Set(g() % 8 == 0 ? 0.5 : 0.1, a);
        s.gSmartWeekdayRatio.Set(g() % 8 == 0 ? 0.5 : 0.1, a);
    }
    return s;
}

// FNV-1a over every cell of the grid, empty ones included, in day, shift and
// slot order.
std::uint64_t GridHash(const WorkingState& s)
{
    std::uint64_t h = 1469598103934665603ULL;
    auto add = [&](unsigned char c) { h = (h ^ c) * 1099511628211ULL; };
    for (int d = 1; d <= 31; ++d)
        for (int sh = 1; sh <= 6; ++sh)
            for (int k = 0; k <= 3; ++k) {
                for (const char c : s.gSchedule(d, sh, k)) add(static_cast<unsigned char>(c));
                add(0);
            }
    return h;
}

// The months the balancing made before it kept its cells indexed, for the
// seeds 1 to 60: the swaps and the grid's hash. Every seed's month must stay
// the same to the byte.
TEST(WeekendBalance, EverySeedGivesTheSameMonthAsBefore)
{
    struct Expected {
        int swaps;
        std::uint64_t hash;
    };
    const Expected expected[] = {
        {5, 0x250717767059ee8fULL},  {7, 0xb39bac54569c4745ULL},  {6, 0xcdefbeb342682c4aULL},
        {13, 0x655f251657ab1fc1ULL}, {6, 0x8416f3b51995f7e5ULL},  {13, 0x894c29fac061e74fULL},
        {4, 0x1dd78e74ca2b4c5eULL},  {6, 0x00fd0d42ab97708eULL},  {9, 0xaeb7f517b9216859ULL},
        {2, 0xf4e3b1f5a3e7371cULL},  {8, 0x7d6d597724710a56ULL},  {2, 0x90f0423f72fb287cULL},
        {5, 0x625f0ba8f271ca52ULL},  {3, 0x9331dbc850017246ULL},  {9, 0x22b4921a53dc402dULL},
        {5, 0x2500504e9770f6b1ULL},  {0, 0xeee64c492833cff2ULL},  {11, 0xf16f9f8c1ec7c663ULL},
        {16, 0xcfdd2ead58972078ULL}, {1, 0x9b22a474ebd39b58ULL},  {7, 0x006f7449f45d5962ULL},
        {15, 0x41dfcc9268e80cdbULL}, {6, 0x0e85b3db3d6cee8aULL},  {14, 0x00b51e7b44ae7b09ULL},
        {15, 0xcde1fbffc3b3467cULL}, {3, 0x1f26462c9aabc245ULL},  {3, 0xd09cbe7df7dfcab0ULL},
        {7, 0xcb27b960f5b31f46ULL},  {0, 0x39a22cc1db290f32ULL},  {9, 0xe68d04bd1a3f7421ULL},
        {1, 0x976a3c0eb5c93de0ULL},  {15, 0xb5952de9684a1f49ULL}, {4, 0x96eff94d98fef806ULL},
        {6, 0x4cc2312bf3bf99d3ULL},  {13, 0xa38bec14ac1b265fULL}, {14, 0xa5dc086c03257e8dULL},
        {13, 0xc28ebc077ce5e699ULL}, {8, 0x86b8d12c5afe9262ULL},  {24, 0x51e6b8f8ec788e99ULL},
        {3, 0x5f0eb405fb4255d0ULL},  {8, 0x97785e6a40a1978fULL},  {1, 0xec4516927d74ad65ULL},
        {12, 0xe39e0303afaab12dULL}, {2, 0x9891bc71004e3630ULL},  {14, 0x8bea0612141e7973ULL},
        {11, 0xe46836958cfd306cULL}, {14, 0xf7693bc64134f4c8ULL}, {9, 0x99d42312aea30e3aULL},
        {13, 0x79fcbeaa925f7076ULL}, {3, 0xe9179685309ab250ULL},  {3, 0x55a61f9c9ce60c09ULL},
        {1, 0xb241426a382431faULL},  {0, 0x285c73085e96e472ULL},  {13, 0x74820a2f0d1f5800ULL},
        {5, 0x096592203e099b86ULL},  {11, 0x0ccfc46ed5b4bcc0ULL}, {0, 0x09f0c18e289a0117ULL},
        {8, 0x3f4061f580474b5cULL},  {5, 0xd0ab35b163bc4686ULL},  {5, 0x4c2da0492dd44930ULL},
    };
    int swaps = 0;
    for (unsigned long long seed = 1; seed <= std::size(expected); ++seed) {
        WorkingState s = LopsidedMonth(seed);
        SilentObserver quiet;
        const int made = BalanceWeekendShifts(s, quiet);
        swaps += made;
        EXPECT_EQ(made, expected[seed - 1].swaps) << "seed " << seed;
        EXPECT_EQ(GridHash(s), expected[seed - 1].hash) << "seed " << seed;
    }
    EXPECT_GT(swaps, 200);  // the balancing really ran, over many passes
}

// The same months against a version that rescans the grid for every term.
TEST(WeekendBalance, SameSwapsAsRescanningTheGrid)
{
    for (unsigned long long seed = 1; seed <= 60; ++seed) {
        WorkingState a = LopsidedMonth(seed);
        if (a.gAgentCount > 24) continue;  // the rescanning version is slow
        WorkingState b = a;
        SilentObserver quiet;
        BalanceWeekendShifts(a, quiet);
        testing::ReferenceBalance(b, SpreadWindow(b));
        ASSERT_EQ(a.gSchedule, b.gSchedule) << "seed " << seed;
    }
}

}  // namespace
}  // namespace kesta
