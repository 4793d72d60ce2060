#include "generation/weekend_balance.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "generation/engine_month.h"
#include "generation/smart_random.h"

namespace kesta {

namespace {

struct Cell {
    int day = 0, shift = 0, slot = 0;
};

// Calendar order: day, then shift, then slot.
bool Before(const Cell& a, const Cell& b)
{
    if (a.day != b.day) return a.day < b.day;
    if (a.shift != b.shift) return a.shift < b.shift;
    return a.slot < b.slot;
}

struct Swap {
    Cell weekendCell;  // the giver's, goes to the taker
    Cell weekdayCell;  // the taker's, goes to the giver
    int giver = 0, taker = 0;
};

class Balancer {
public:
    explicit Balancer(WorkingState& s) : s_(s), m_(s), held_(m_.agents)
    {
        const int n = m_.agents;
        window_ = SpreadWindow(s);
        // The costs have the window as their only divisor: kept as whole
        // numbers over that denominator they compare exactly, so equal costs
        // really tie and the swap found first wins.
        denominator_ = window_ > 0 ? window_ : 1;
        cellAgent_.assign(33 * 7 * 5, 0);
        weekendCells_.resize(static_cast<std::size_t>(n) + 1);
        weekdayCells_.resize(static_cast<std::size_t>(n) + 1);
        closeness_.assign((static_cast<std::size_t>(n) + 1) * 33, -1);
        for (int d = 1; d <= m_.days; ++d) {
            const int w = m_.Weekday(d);
            for (int sh = 1; sh <= m_.Shifts(w); ++sh)
                for (int k = 0; k < m_.Slots(w, sh); ++k) {
                    const int a = m_.AgentOf(s.gSchedule(d, sh, k));
                    At(d, sh, k) = a;
                    if (!a) continue;
                    held_.Add(d, a, 1);
                    // In calendar order, as the search visits them.
                    if (WeekendDay(d))
                        weekendCells_[a].push_back({d, sh, k});
                    else if (!m_.Weekend(d))
                        weekdayCells_[a].push_back({d, sh, k});
                }
        }
        weekendCount_.assign(static_cast<std::size_t>(n) + 1, 0);
        mayGive_.assign(static_cast<std::size_t>(n) + 1, false);
        mayTake_.assign(static_cast<std::size_t>(n) + 1, false);
        offOnWeekend_.assign(static_cast<std::size_t>(n) + 1, false);
        for (int a = 1; a <= n; ++a) {
            mayGive_[a] = s.gSmartWeekdayRatio(a) < BALANCE_RATIO_LIMIT;
            mayTake_[a] = s.gSmartWeekendRatio(a) < BALANCE_RATIO_LIMIT;
            for (int d = 1; d <= m_.days; ++d) {
                if (!WeekendDay(d)) continue;
                weekendCount_[a] += held_(d, a);
                if (m_.Vacation(d, a)) offOnWeekend_[a] = true;
            }
        }
    }

    int Run(IEngineObserver& observer)
    {
        const int n = m_.agents;
        int swaps = 0;
        for (int pass = 1; pass <= BALANCE_PASSES; ++pass) {
            int maxWeekend = 0, minWeekend = 10000000;
            for (int a = 1; a <= n; ++a) {
                if (offOnWeekend_[a]) continue;
                if (mayGive_[a] && weekendCount_[a] > maxWeekend) maxWeekend = weekendCount_[a];
                if (mayTake_[a] && weekendCount_[a] < minWeekend) minWeekend = weekendCount_[a];
            }
            if (maxWeekend - minWeekend <= 1) break;
            std::vector<int> givers, takers;
            for (int a = 1; a <= n; ++a) {
                if (mayGive_[a] && weekendCount_[a] == maxWeekend) givers.push_back(a);
                if (mayTake_[a] && weekendCount_[a] == minWeekend) takers.push_back(a);
            }
            Swap best;
            const bool found = FindBestSwap(givers, takers, best);
            if (found) {
                Apply(best);
                ++swaps;
            }
            if (!givers.empty()) observer.SelectAgent(givers.back() - 1);
            // Nothing changed, so every further pass would search the same grid.
            if (!found) break;
        }
        return swaps;
    }

private:
    int& At(int d, int sh, int k) { return cellAgent_[(d * 7 + sh) * 5 + k]; }
    int At(int d, int sh, int k) const { return cellAgent_[(d * 7 + sh) * 5 + k]; }
    bool WeekendDay(int d) const { return m_.Open(d) && m_.Weekend(d); }

    // Moves a cell from one agent's list to another's, keeping both in
    // calendar order.
    static void MoveCell(std::vector<Cell>& from, std::vector<Cell>& to, const Cell& c)
    {
        const auto same = [&](const Cell& x) { return x.day == c.day && x.shift == c.shift && x.slot == c.slot; };
        from.erase(std::find_if(from.begin(), from.end(), same));
        to.insert(std::lower_bound(to.begin(), to.end(), c, Before), c);
    }

    // Other slots of the shift that already hold the agent.
    int InShift(int agent, const Cell& c) const
    {
        const int w = m_.Weekday(c.day);
        int count = 0;
        for (int k = 0; k < m_.Slots(w, c.shift); ++k)
            if (At(c.day, c.shift, k) == agent) ++count;
        return count;
    }

    // Cost of putting the agent on day `day`, times the denominator: its cells
    // that day, its cells in the spreading window around the day (10000 x
    // (1 - gap / W) each) and on the same weekday (300 x (4 - weeks) each).
    std::int64_t Closeness(int agent, int day) const
    {
        std::int64_t whole = 10000LL * held_(day, agent);
        for (int x = day - 28; x <= day + 28; x += 7) {
            if (x == day || x < 1 || x > m_.days) continue;
            const int weeks = std::abs(x - day) / 7;
            whole += 300LL * (4 - weeks) * held_(x, agent);
        }
        std::int64_t scaled = whole * denominator_;
        if (window_ > 0) {
            std::int64_t weight = 0;
            for (int x = std::max(1, day - window_); x <= std::min(m_.days, day + window_); ++x)
                if (x != day) weight += static_cast<std::int64_t>(held_(x, agent)) * (window_ - std::abs(x - day));
            scaled += 10000LL * weight;
        }
        return scaled;
    }

    // The cost of a swap is the giver's closeness to the weekday cell plus the
    // taker's to the weekend cell, and which cells each may take does not
    // depend on the other's: so for one giver and taker the cheapest swap
    // pairs the first of the taker's cheapest weekend cells with the first of
    // the giver's cheapest weekday cells, which is also the pair the search in
    // calendar order meets first among the cheapest. Over the pairs only a
    // strictly lower cost wins, so a pair that cannot go below the best cost
    // so far (by the least closeness each agent has to any day it could be
    // given) is passed over without changing the outcome.
    bool FindBestSwap(const std::vector<int>& givers, const std::vector<int>& takers, Swap& best)
    {
        std::vector<std::int64_t> giverLeast, takerLeast;
        for (const int g : givers) giverLeast.push_back(LeastCloseness(g, false));
        for (const int t : takers) takerLeast.push_back(LeastCloseness(t, true));
        std::int64_t bestCost = 1000000000LL * denominator_;
        bool found = false;
        for (std::size_t gi = 0; gi < givers.size() && bestCost > 0; ++gi) {
            const int g = givers[gi];
            for (std::size_t ti = 0; ti < takers.size(); ++ti) {
                if (giverLeast[gi] + takerLeast[ti] >= bestCost) continue;
                const int t = takers[ti];
                std::int64_t takerCost = 0, giverCost = 0;
                const Cell* we = CheapestTakeable(weekendCells_[g], t, takerCost);
                if (!we || giverLeast[gi] + takerCost >= bestCost) continue;
                const Cell* wd = CheapestTakeable(weekdayCells_[t], g, giverCost);
                if (!wd || giverCost + takerCost >= bestCost) continue;
                bestCost = giverCost + takerCost;
                best = {*we, *wd, g, t};
                found = true;
            }
        }
        return found;
    }

    // The first of the cheapest cells the agent may be given: not on a
    // vacation day or a restricted shift, and not beside itself on a shift (no
    // swap may put one agent twice on a shift). Nothing when there is none.
    const Cell* CheapestTakeable(const std::vector<Cell>& cells, int agent, std::int64_t& cost)
    {
        const Cell* cheapest = nullptr;
        for (const Cell& c : cells) {
            if (m_.Restricted(m_.Weekday(c.day), c.shift, agent) || m_.Vacation(c.day, agent)) continue;
            if (InShift(agent, c) > 0) continue;
            const std::int64_t here = CachedCloseness(agent, c.day);
            if (!cheapest || here < cost) cheapest = &c, cost = here;
        }
        return cheapest;
    }

    // The least closeness the agent has to any open weekend day, or to any
    // Monday to Friday: no cell it could be given there costs less.
    std::int64_t LeastCloseness(int agent, bool weekend)
    {
        std::int64_t least = -1;
        for (int d = 1; d <= m_.days; ++d) {
            if (weekend ? !WeekendDay(d) : m_.Weekend(d)) continue;
            const std::int64_t c = CachedCloseness(agent, d);
            if (least < 0 || c < least) least = c;
        }
        return least < 0 ? 0 : least;
    }

    // An agent's closeness to a day changes only when its own cells move, so
    // it is reckoned once and kept until a swap moves that agent.
    std::int64_t CachedCloseness(int agent, int day)
    {
        std::int64_t& c = closeness_[static_cast<std::size_t>(agent) * 33 + static_cast<std::size_t>(day)];
        if (c < 0) c = Closeness(agent, day);
        return c;
    }

    void Apply(const Swap& sw)
    {
        const Cell& we = sw.weekendCell;
        const Cell& wd = sw.weekdayCell;
        s_.gSchedule.Set(s_.gAgentDisplayName(sw.taker), we.day, we.shift, we.slot);
        s_.gSchedule.Set(s_.gAgentDisplayName(sw.giver), wd.day, wd.shift, wd.slot);
        At(we.day, we.shift, we.slot) = sw.taker;
        At(wd.day, wd.shift, wd.slot) = sw.giver;
        held_.Add(we.day, sw.giver, -1);
        held_.Add(we.day, sw.taker, 1);
        held_.Add(wd.day, sw.taker, -1);
        held_.Add(wd.day, sw.giver, 1);
        --weekendCount_[sw.giver];
        ++weekendCount_[sw.taker];
        MoveCell(weekendCells_[sw.giver], weekendCells_[sw.taker], we);
        MoveCell(weekdayCells_[sw.taker], weekdayCells_[sw.giver], wd);
        for (const int a : {sw.giver, sw.taker})
            std::fill_n(closeness_.begin() + static_cast<std::ptrdiff_t>(a) * 33, 33, -1);
    }

    WorkingState& s_;
    EngineMonth m_;
    DayCounts held_;
    int window_ = 0;
    std::int64_t denominator_ = 1;
    std::vector<int> cellAgent_;
    // Each agent's cells on open weekend days and on Monday to Friday, in
    // calendar order: what the search goes through for every giver and taker.
    std::vector<std::vector<Cell>> weekendCells_, weekdayCells_;
    std::vector<std::int64_t> closeness_;  // agent x day 0..32, -1 until reckoned
    std::vector<int> weekendCount_;
    std::vector<bool> mayGive_, mayTake_, offOnWeekend_;
};

}  // namespace

int BalanceWeekendShifts(WorkingState& s, IEngineObserver& observer)
{
    observer.Status("Fixing the schedule . . .");
    observer.LetMessagesThrough();
    observer.ShowMainWindow();
    if (s.gAgentCount < 1) return 0;
    Balancer balancer(s);
    return balancer.Run(observer);
}

}  // namespace kesta
