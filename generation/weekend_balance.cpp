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
        for (int d = 1; d <= m_.days; ++d) {
            const int w = m_.Weekday(d);
            for (int sh = 1; sh <= m_.Shifts(w); ++sh)
                for (int k = 0; k < m_.Slots(w, sh); ++k) {
                    const int a = m_.AgentOf(s.gSchedule(d, sh, k));
                    At(d, sh, k) = a;
                    if (a) held_.Add(d, a, 1);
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

    std::vector<Cell> CellsOf(int agent, bool weekend) const
    {
        std::vector<Cell> cells;
        for (int d = 1; d <= m_.days; ++d) {
            if (weekend ? !WeekendDay(d) : m_.Weekend(d)) continue;
            if (held_(d, agent) == 0) continue;
            const int w = m_.Weekday(d);
            for (int sh = 1; sh <= m_.Shifts(w); ++sh)
                for (int k = 0; k < m_.Slots(w, sh); ++k)
                    if (At(d, sh, k) == agent) cells.push_back({d, sh, k});
        }
        return cells;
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

    bool FindBestSwap(const std::vector<int>& givers, const std::vector<int>& takers, Swap& best) const
    {
        std::int64_t bestCost = 1000000000LL * denominator_;
        bool found = false;
        for (const int g : givers) {
            const std::vector<Cell> weekendCells = CellsOf(g, true);
            for (const int t : takers) {
                const std::vector<Cell> weekdayCells = CellsOf(t, false);
                for (const Cell& we : weekendCells) {
                    const int w = m_.Weekday(we.day);
                    if (m_.Restricted(w, we.shift, t) || m_.Vacation(we.day, t)) continue;
                    // The taker already on another slot of this shift: no swap may
                    // put one agent twice on a shift.
                    if (InShift(t, we) > 0) continue;
                    const std::int64_t takerCost = Closeness(t, we.day);
                    for (const Cell& wd : weekdayCells) {
                        const int v = m_.Weekday(wd.day);
                        if (m_.Restricted(v, wd.shift, g) || m_.Vacation(wd.day, g)) continue;
                        if (InShift(g, wd) > 0) continue;
                        const std::int64_t cost = Closeness(g, wd.day) + takerCost;
                        if (cost < bestCost) {
                            bestCost = cost;
                            best = {we, wd, g, t};
                            found = true;
                        }
                    }
                }
            }
        }
        return found;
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
    }

    WorkingState& s_;
    EngineMonth m_;
    DayCounts held_;
    int window_ = 0;
    std::int64_t denominator_ = 1;
    std::vector<int> cellAgent_;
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
