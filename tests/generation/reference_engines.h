// Straightforward versions of the SmartRandom fill and the weekend balancing
// that rescan the grid for every term, as the rules read. The engines keep
// running counts instead; the tests check that both choose the same cells.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/working_state.h"
#include "generation/capacity.h"
#include "platform/services.h"

namespace kesta::testing {

// A read-only view over the state with the helpers both references use; every query rescans the
// grid.
struct RefMonth {
    const WorkingState& s;
    int Days() const { return s.gDaysInMonth(s.gCurrentMonth); }
    // Weekday of day d, with 0 as Sunday: day 1 gets the first weekday, since (1 + 6 + f) % 7 = f.
    int Wd(int d) const { return (d + 6 + s.gFirstWeekday) % 7; }
    bool Open(int d) const { return s.gHolidayFlag(d) != 1; }
    int Shifts(int w) const { return s.gShiftCount(w); }
    int Staff(int w, int sh) const { return s.gShiftStaff(w, sh); }
    // An empty cell never matches, even for an agent whose display name is empty.
    bool Holds(int d, int sh, int k, int a) const
    {
        return !s.gSchedule(d, sh, k).empty() && s.gSchedule(d, sh, k) == s.gAgentDisplayName(a);
    }
    // Counts the slots agent a holds on day d across every shift of that weekday.
    int DayHolds(int d, int a) const
    {
        int n = 0;
        for (int sh = 1; sh <= Shifts(Wd(d)); ++sh)
            for (int k = 0; k <= Staff(Wd(d), sh); ++k) n += Holds(d, sh, k, a);
        return n;
    }
};

inline void ReferenceSmartFill(WorkingState& s, IRandom& random)
{
    const RefMonth m{s};
    const int n = s.gAgentCount;
    const int monthDays = m.Days();
    int monthSlots = 0;
    for (int d = 1; d <= monthDays; ++d)
        if (m.Open(d))
            for (int sh = 1; sh <= m.Shifts(m.Wd(d)); ++sh) monthSlots += m.Staff(m.Wd(d), sh) + 1;
    // With no agents or no open slot, it returns before any draw.
    if (n == 0 || monthSlots == 0) return;
    std::vector<double> fair(n + 1);
    for (int a = 1; a <= n; ++a) {
        int vac = 0;
        for (int d = 1; d <= monthDays; ++d) vac += s.gVacation(d, a) == 1;
        // Fair share is slots per agent scaled by the days not on vacation: 62 slots, 4 agents and
        // 3 vacation days in 31 give 15.5 * 28 / 31 ≈ 14.0.
        fair[a] = (static_cast<double>(monthSlots) / n) * (1 - static_cast<double>(vac) / monthDays);
    }
    // The window for the recent-work term is two thirds of the month over slots per agent: 31 days
    // at 15.5 slots per agent give floor(20.77 / 15.5) = 1.
    const int W = static_cast<int>(std::floor(0.67 * monthDays / (static_cast<double>(monthSlots) / n)));
    int slotsDone = 0;
    for (int d = 1; d <= monthDays; ++d) {
        if (!m.Open(d)) continue;
        const int w = m.Wd(d);
        for (int sh = 1; sh <= m.Shifts(w); ++sh)
            for (int k = 0; k <= m.Staff(w, sh); ++k) {
                ++slotsDone;
                std::vector<double> pen(n + 1);
                for (int a = 1; a <= n; ++a) {
                    // A vacation day or a restricted shift weighs far more than any other single
                    // term.
                    const double t1 = (s.gVacation(d, a) == 1 || s.gRestriction(w, sh, a) == 1) ? 1e11 : 0;
                    double t2 = 0, t3 = 0, t4 = 0, t6 = 0, t7 = 0;
                    // Each earlier slot of this same shift that the agent holds adds 1e9.
                    for (int j = 0; j < k; ++j) t2 += m.Holds(d, sh, j, a) ? 1e9 : 0;
                    for (int s2 = 1; s2 < sh; ++s2)
                        for (int j = 0; j <= m.Staff(w, s2); ++j) t3 += m.Holds(d, s2, j, a) ? 30000000 : 0;
                    // Every slot held on any earlier day of the month adds 750.
                    for (int e = 1; e < d; ++e) t4 += 750.0 * m.DayHolds(e, a);
                    long long weight = 0;
                    // Recent days weigh more: with W = 3, yesterday counts 3, the day before 2 and
                    // the next 1, and the sum is scaled by 2000 / W.
                    for (int e = std::max(1, d - W); e <= d - 1; ++e) weight += m.DayHolds(e, a) * (W + 1 - (d - e));
                    const double t5 = W > 0 ? 2000.0 * static_cast<double>(weight) / W : 0.0;
                    // Slots on the same weekday in earlier weeks weigh 300 * 3 one week back, 300
                    // * 2 two weeks back, down to 0 at four weeks.
                    for (int e = d - 7; e >= 1; e -= 7) t6 += 300.0 * (4 - (d - e) / 7) * m.DayHolds(e, a);
                    // Earlier cells, and earlier positions on vacation days.
                    long long assigned = 0, vacSlots = 0;
                    for (int e = 1; e <= d; ++e) {
                        const int v = m.Wd(e);
                        for (int s2 = 1; s2 <= m.Shifts(v); ++s2)
                            for (int j = 0; j <= m.Staff(v, s2); ++j) {
                                // On day d itself only positions before (sh, k) count; vacSlots
                                // counts those positions that fall on the agent's vacation days.
                                if (e == d && (s2 > sh || (s2 == sh && j >= k))) continue;
                                assigned += m.Holds(e, s2, j, a);
                                vacSlots += s.gVacation(e, a) == 1;
                            }
                    }
                    // The over-share term applies only when the agent has a nonzero share, more
                    // than one such vacation-day position, and more slots than 1.2 times the share
                    // pro rata to day d.
                    if (fair[a] != 0 && vacSlots > 1 && static_cast<double>(assigned) > 1.2 * fair[a] * d / monthDays)
                        t7 = 30000000.0 * (static_cast<double>(assigned) / slotsDone) / fair[a];
                    pen[a] = t1 + t2 + t3 + t4 + t5 + t6 + t7;
                }
                double best = 1e15;
                int chosen = 0;
                // The scan starts after a random agent and keeps the first strictly lowest
                // penalty, so ties go to the earliest in that rotation: with n = 4 and a start of
                // 2 the order is 4, 1, 2, 3.
                const int start = DrawAgent(n, random.Next());
                for (int i = 1; i <= n; ++i) {
                    const int a = (start + i) % n + 1;
                    if (pen[a] < best) {
                        best = pen[a];
                        chosen = a;
                    }
                }
                s.gSchedule.Set(s.gAgentDisplayName(chosen), d, sh, k);
            }
    }
}

// Weekend balancing with the swaps that would put an agent twice on a shift
// left out, and nothing applied by a pass without an admissible swap.
inline void ReferenceBalance(WorkingState& s, int W)
{
    const RefMonth m{s};
    const int n = s.gAgentCount;
    const int days = m.Days();
    // Weekend days are Saturdays and Sundays that are not holidays.
    auto weekendDay = [&](int d) { return m.Open(d) && (m.Wd(d) == 0 || m.Wd(d) == 6); };
    auto weekendCount = [&](int a) {
        int c = 0;
        for (int d = 1; d <= days; ++d)
            if (weekendDay(d)) c += m.DayHolds(d, a);
        return c;
    };
    // Only agents with a weekday ratio under 0.4 may give a weekend slot away, and only those with
    // a weekend ratio under 0.4 may take one.
    auto give = [&](int a) { return s.gSmartWeekdayRatio(a) < 0.4; };
    auto take = [&](int a) { return s.gSmartWeekendRatio(a) < 0.4; };
    // D is the window, or 1 with no window; closeness multiplies the other terms by D rather than
    // dividing the window term, so costs stay integers.
    const std::int64_t D = W > 0 ? W : 1;
    // Everything times D, so that equal costs compare equal.
    auto closeness = [&](int a, int day) {
        // The cost of agent a working on a given day: 10000 * D per slot already on that day,
        // 10000 * (W - distance) per slot within W days, and 300 * (4 - weeks apart) * D per slot
        // on the same weekday.
        std::int64_t c = 10000LL * m.DayHolds(day, a) * D;
        if (W > 0)
            for (int x = std::max(1, day - W); x <= std::min(days, day + W); ++x)
                if (x != day) c += 10000LL * (W - std::abs(x - day)) * m.DayHolds(x, a);
        for (int x = 1; x <= days; ++x)
            if (x != day && m.Wd(x) == m.Wd(day)) c += 300LL * (4 - std::abs(x - day) / 7) * m.DayHolds(x, a) * D;
        return c;
    };
    auto inShift = [&](int a, int d, int sh) {
        int c = 0;
        for (int k = 0; k <= m.Staff(m.Wd(d), sh); ++k) c += m.Holds(d, sh, k, a);
        return c;
    };
    for (int pass = 1; pass <= 40; ++pass) {
        // mx is the highest weekend count among givers, and mn is the lowest among takers, leaving
        // out agents with any weekend vacation day.
        int mx = 0, mn = 10000000;
        for (int a = 1; a <= n; ++a) {
            bool away = false;
            for (int d = 1; d <= days; ++d) away |= weekendDay(d) && s.gVacation(d, a) == 1;
            if (away) continue;
            const int c = weekendCount(a);
            if (give(a) && c > mx) mx = c;
            if (take(a) && c < mn) mn = c;
        }
        // Stops once the spread is at most one; with no qualifying taker, mn keeps its start
        // value, the difference goes negative and it also stops.
        if (mx - mn <= 1) return;
        std::vector<int> givers, takers;
        for (int a = 1; a <= n; ++a) {
            // Agents on a weekend vacation day are filtered only above, so they still join here
            // when their count equals an extreme.
            if (give(a) && weekendCount(a) == mx) givers.push_back(a);
            if (take(a) && weekendCount(a) == mn) takers.push_back(a);
        }
        // A swap hands giver g's weekend slot to taker t and one of t's weekday slots to g; each
        // agent must be free of vacation and restriction in the new slot and hold nothing yet in
        // that shift.
        std::int64_t best = 1000000000LL * D;
        int bd = 0, bs = 0, bk = 0, be = 0, br = 0, bj = 0, bg = 0, bt = 0;
        for (int g : givers)
            for (int t : takers)
                for (int d = 1; d <= days; ++d) {
                    if (!weekendDay(d)) continue;
                    const int w = m.Wd(d);
                    for (int sh = 1; sh <= m.Shifts(w); ++sh)
                        for (int k = 0; k <= m.Staff(w, sh); ++k) {
                            if (!m.Holds(d, sh, k, g)) continue;
                            if (s.gRestriction(w, sh, t) == 1 || s.gVacation(d, t) == 1) continue;
                            for (int e = 1; e <= days; ++e) {
                                const int v = m.Wd(e);
                                if (v == 0 || v == 6) continue;
                                for (int r = 1; r <= m.Shifts(v); ++r)
                                    for (int j = 0; j <= m.Staff(v, r); ++j) {
                                        if (!m.Holds(e, r, j, t)) continue;
                                        if (s.gRestriction(v, r, g) == 1 || s.gVacation(e, g) == 1) continue;
                                        if (inShift(g, e, r) > 0 || inShift(t, d, sh) > 0) continue;
                                        const std::int64_t cost = closeness(g, e) + closeness(t, d);
                                        // A strict less-than keeps the first cheapest swap in
                                        // giver, taker, day, shift and slot order.
                                        if (cost < best) {
                                            best = cost;
                                            bd = d, bs = sh, bk = k, be = e, br = r, bj = j, bg = g, bt = t;
                                        }
                                    }
                            }
                        }
                }
        // With no admissible swap in this pass, it stops and changes nothing.
        if (bg == 0) return;
        // The two slots trade agents, and each of up to 40 passes moves one weekend slot from a
        // most-loaded giver to a least-loaded taker.
        s.gSchedule.Set(s.gAgentDisplayName(bt), bd, bs, bk);
        s.gSchedule.Set(s.gAgentDisplayName(bg), be, br, bj);
    }
}

}  // namespace kesta::testing
