// Every engine over many random months, checked by the verifier against what
// the engine promises. A failure names the seed; RandomMonth(seed) rebuilds
// the month.
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "generation/capacity.h"
#include "generation/serial.h"
#include "generation/shuffled.h"
#include "generation/smart_random.h"
#include "generation/verifier.h"
#include "generation/weekend_balance.h"
#include "tests/generation/month_fixture.h"

namespace kesta {
namespace {

using testing::AgentAt;
using testing::RandomMonth;
using testing::SeededRandom;

constexpr unsigned long long MONTHS = 500;

// Open slots filled, holidays empty, only agents' names in the grid.
void ExpectCompleteMonth(const MonthReport& r, unsigned long long seed)
{
    EXPECT_TRUE(r.unfilled.empty()) << "seed " << seed;
    EXPECT_TRUE(r.filledHolidays.empty()) << "seed " << seed;
    EXPECT_TRUE(r.unknownNames.empty()) << "seed " << seed;
}

// A vacation day or restricted shift is worked only where nobody was free.
void ExpectBrokenOnlyWhenNobodyFree(const WorkingState& s, const MonthReport& r, unsigned long long seed)
{
    for (const auto* cells : {&r.onVacation, &r.restricted})
        for (const GridCell& c : *cells)
            EXPECT_FALSE(SomeAgentFree(s, c.day, c.shift))
                << "seed " << seed << ": agent " << c.agent << " on day " << c.day << " shift " << c.shift;
}

TEST(EngineProperties, SmartRandomAndWeekendBalancing)
{
    int monthsBalanced = 0;
    for (unsigned long long seed = 1; seed <= MONTHS; ++seed) {
        WorkingState s = RandomMonth(seed);
        SeededRandom random(seed);
        SilentObserver quiet;
        FillSmartRandom(s, random, quiet);
        const MonthReport filled = VerifyMonth(s);
        ExpectCompleteMonth(filled, seed);
        ExpectBrokenOnlyWhenNobodyFree(s, filled, seed);

        const auto before = s.gSchedule;
        if (BalanceWeekendShifts(s, quiet) > 0) ++monthsBalanced;
        const MonthReport balanced = VerifyMonth(s);
        ExpectCompleteMonth(balanced, seed);
        EXPECT_EQ(balanced.total, filled.total) << "seed " << seed;
        EXPECT_LE(balanced.WeekendSpread(), filled.WeekendSpread()) << "seed " << seed;
        EXPECT_LE(balanced.onVacation.size(), filled.onVacation.size()) << "seed " << seed;
        EXPECT_LE(balanced.restricted.size(), filled.restricted.size()) << "seed " << seed;
        // Every cell the balancing changed: its new agent is free there and
        // holds no other slot of that shift.
        for (int d = 1; d <= s.DaysInWorkingMonth(); ++d) {
            const int w = s.WeekdayOfDay(d);
            for (int sh = 1; sh <= s.gShiftCount(w); ++sh)
                for (int k = 0; k <= s.gShiftStaff(w, sh); ++k) {
                    if (s.gSchedule(d, sh, k) == before(d, sh, k)) continue;
                    const int a = AgentAt(s, d, sh, k);
                    EXPECT_NE(s.gVacation(d, a), 1) << "seed " << seed;
                    EXPECT_NE(s.gRestriction(w, sh, a), 1) << "seed " << seed;
                    for (int j = 0; j <= s.gShiftStaff(w, sh); ++j)
                        if (j != k) {
                            EXPECT_NE(AgentAt(s, d, sh, j), a) << "seed " << seed << " day " << d;
                        }
                }
        }
    }
    EXPECT_GT(monthsBalanced, 30);  // the balancing really ran in many of them
}

// The cells a serial engine visits, in its order.
std::vector<std::tuple<int, int, int>> SerialOrder(const WorkingState& s, bool mixed)
{
    std::vector<std::tuple<int, int, int>> cells;
    const int days = s.DaysInWorkingMonth();
    auto visit = [&](int d, bool lastShiftFirst) {
        if (s.gHolidayFlag(d) == 1) return;
        const int w = s.WeekdayOfDay(d);
        const int n = s.gShiftCount(w);
        for (int i = 1; i <= n; ++i) {
            const int sh = lastShiftFirst ? n + 1 - i : i;
            for (int k = 0; k <= s.gShiftStaff(w, sh); ++k) cells.emplace_back(d, sh, k);
        }
    };
    if (!mixed) {
        for (int d = 1; d <= days; ++d) visit(d, false);
        return cells;
    }
    std::vector<int> sundays, saturdays;
    for (int d = 1; d <= days; ++d) {
        if (s.WeekdayOfDay(d) == 0) sundays.push_back(d);
        if (s.WeekdayOfDay(d) == 6) saturdays.push_back(d);
    }
    for (int d : sundays) visit(d, false);
    for (auto it = saturdays.rbegin(); it != saturdays.rend(); ++it) visit(*it, true);
    for (int d = 1; d <= days; ++d)
        if (s.WeekdayOfDay(d) != 0 && s.WeekdayOfDay(d) != 6) visit(d, false);
    return cells;
}

TEST(EngineProperties, SerialRotation)
{
    for (const bool mixed : {false, true}) {
        for (unsigned long long seed = 1; seed <= MONTHS; ++seed) {
            WorkingState s = RandomMonth(seed);
            const int n = s.gAgentCount;
            const int start = static_cast<int>(seed % static_cast<unsigned long long>(n + 1));
            int agent = start;
            if (mixed)
                GenerateSerialMixed(s, agent);
            else
                GenerateSerialHorizontal(s, agent);
            ExpectCompleteMonth(VerifyMonth(s), seed);
            EXPECT_EQ(s.gLastBaseAgent, start);
            // Each cell: the first free agent after the previous one in rotation
            // order, within 150 candidates; else the 151st candidate.
            int previous = start;
            for (const auto& [d, sh, k] : SerialOrder(s, mixed)) {
                const int w = s.WeekdayOfDay(d);
                int expected = (previous + 150) % n + 1;
                for (int i = 1; i <= 150; ++i) {
                    const int c = (previous + i - 1) % n + 1;
                    if (s.gVacation(d, c) != 1 && s.gRestriction(w, sh, c) != 1) {
                        expected = c;
                        break;
                    }
                }
                ASSERT_EQ(AgentAt(s, d, sh, k), expected)
                    << (mixed ? "mixed" : "horizontal") << ", seed " << seed << ", day " << d << " shift " << sh;
                previous = expected;
            }
            EXPECT_EQ(agent, previous) << "seed " << seed;
        }
    }
}

TEST(EngineProperties, Shuffled)
{
    for (unsigned long long seed = 1; seed <= MONTHS; ++seed) {
        WorkingState s = RandomMonth(seed);
        SeededRandom random(seed);
        int counter = 0;
        const ShuffledRun run = GenerateShuffled(s, counter, random);
        const MonthReport r = VerifyMonth(s);
        ExpectCompleteMonth(r, seed);
        // Only a forced placement may break a vacation day or a restriction.
        std::set<std::tuple<int, int, int>> broken;
        for (const auto* cells : {&r.onVacation, &r.restricted})
            for (const GridCell& c : *cells) broken.emplace(c.day, c.shift, c.slot);
        EXPECT_LE(static_cast<int>(broken.size()), run.forcedPlacements) << "seed " << seed;
        // A forced placement leaves out a vacation day or restriction only when
        // nobody else could take the slot, and puts an agent twice on a shift
        // only when everybody holds a slot of it.
        EXPECT_TRUE(r.avoidableBreaks.empty()) << "seed " << seed;
        EXPECT_TRUE(r.avoidableDoubles.empty()) << "seed " << seed;
        if (run.forcedPlacements > 0) continue;
        const double ratio = AgentsPerMaxDaySlots(s).value_or(0);
        if (ratio >= 1) {
            EXPECT_TRUE(r.twiceInDay.empty()) << "seed " << seed;
        }
        if (ratio >= 2) {
            EXPECT_TRUE(r.adjacentDays.empty()) << "seed " << seed;
        }
    }
}

}  // namespace
}  // namespace kesta
