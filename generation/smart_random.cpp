/*
 * Fills the month's grid one cell at a time in calendar order, placing in each slot the agent with
 * the lowest summed penalty, and stores each agent's fair share and restricted-shift ratios for
 * the weekend balancing that follows. FillSmartRandom keeps running per-agent counts: cells held
 * per day, cells of earlier days, vacation positions of earlier days and slots of the current
 * shift. closeDay folds a finished day into those counts, so no penalty rescans the grid.
 * GenerateSmartRandom runs the fill, balances weekends only when there are agents and open slots,
 * and then resets the agent list's row.
 */
#include "generation/smart_random.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/log.h"
#include "generation/capacity.h"
#include "generation/engine_month.h"
#include "generation/weekend_balance.h"

namespace kesta {

namespace {

// monthSlots / agents is the average number of assignments per agent, and monthDays divided by
// that is the average gap between them; the window is 0.67 of that gap, floored. For example, 30
// days, 60 slots and 10 agents give 6 assignments each, and 0.67 × 30 / 6 = 3.35 becomes 3.
int SpreadWindowOf(int monthDays, int monthSlots, int agents)
{
    // Returning 0 here also keeps the division below from dividing by zero.
    if (agents < 1 || monthSlots < 1) return 0;
    return static_cast<int>(std::floor(0.67 * monthDays / (static_cast<double>(monthSlots) / agents)));
}

}  // namespace

int MonthSlots(const WorkingState& s)
{
    return EngineMonth(s).OpenPositions();
}

int SpreadWindow(const WorkingState& s)
{
    const EngineMonth m(s);
    return SpreadWindowOf(m.days, m.OpenPositions(), m.agents);
}

void FillSmartRandom(WorkingState& s, IRandom& random, IEngineObserver& observer)
{
    WriteLog(s, "Generating a schedule using the SmartRandom schedule");
    const EngineMonth m(s);
    const int n = m.agents;
    const int monthDays = m.days;
    // The three tables are sized and filled before the early return, so they exist even when there
    // are no agents or no slots.
    s.gSmartFairShare = MakeTable<double>(n);
    s.gSmartWeekendRatio = MakeTable<double>(n);
    s.gSmartWeekdayRatio = MakeTable<double>(n);
    const int monthSlots = m.OpenPositions();

    // Indexed by agent from 1 to n; slot 0 is unused. An agent's share of the month is scaled by
    // the fraction of days they are not on vacation: 60 slots, 10 agents and 6 vacation days out
    // of 30 give 6 × 0.8 = 4.8.
    std::vector<double> fair(static_cast<std::size_t>(n) + 1, 0.0);
    // Weekdays 0 and 6 are the weekend days. Shifts are counted per week, not per month.
    const int weekendShifts = m.Shifts(0) + m.Shifts(6);
    int weekdayShifts = 0;
    for (int w = 1; w <= 5; ++w) weekdayShifts += m.Shifts(w);
    for (int a = 1; a <= n; ++a) {
        if (monthDays > 0) {
            int vacationDays = 0;
            for (int d = 1; d <= monthDays; ++d) vacationDays += m.Vacation(d, a);
            fair[a] = (static_cast<double>(monthSlots) / n) * (1 - static_cast<double>(vacationDays) / monthDays);
        }
        s.gSmartFairShare.Set(fair[a], a);
        int weekendRestricted = 0, weekdayRestricted = 0;
        for (int w = 0; w <= 6; ++w)
            for (int sh = 1; sh <= m.Shifts(w); ++sh)
                if (m.Restricted(w, sh, a)) (w == 0 || w == 6 ? weekendRestricted : weekdayRestricted)++;
        s.gSmartWeekendRatio.Set(
            weekendShifts > 0 ? static_cast<double>(weekendRestricted) / weekendShifts : NO_SHIFTS_RATIO, a);
        s.gSmartWeekdayRatio.Set(
            weekdayShifts > 0 ? static_cast<double>(weekdayRestricted) / weekdayShifts : NO_SHIFTS_RATIO, a);
    }
    const int window = SpreadWindowOf(monthDays, monthSlots, n);
    // Returns only after the ratios are stored. Without agents or slots there is nothing to fill,
    // and the divisions by n below are never reached.
    if (n == 0 || monthSlots == 0) return;

    // Running counts stand in for rescanning the grid for every cell and
    // agent; each term is still the sum the cells would give.
    DayCounts held(n);                                                          // cells of a day holding a
    std::vector<long long> before(static_cast<std::size_t>(n) + 1, 0);          // cells of days 1..d-1
    std::vector<long long> vacationBefore(static_cast<std::size_t>(n) + 1, 0);  // positions of vacation days 1..d-1
    std::vector<int> inShift(static_cast<std::size_t>(n) + 1, 0);               // earlier slots of this shift
    std::vector<double> penalty(static_cast<std::size_t>(n) + 1, 0.0);
    int slotsDone = 0;

    // Must run once after each day's last cell, holidays included. It moves the day's held cells
    // into `before` and charges a vacationing agent with every position of that day.
    auto closeDay = [&](int d) {
        for (int a = 1; a <= n; ++a) {
            before[a] += held(d, a);
            if (m.Vacation(d, a)) vacationBefore[a] += m.Positions(d);
        }
    };

    for (int d = 1; d <= monthDays; ++d) {
        const int w = m.Weekday(d);
        // The cells of a holiday still feed `before` and the spread and weekday terms, through
        // held and closeDay.
        if (!m.Open(d)) {
            // A holiday's cells are empty after the caller's erase; count them anyway.
            for (int sh = 1; sh <= m.Shifts(w); ++sh)
                for (int k = 0; k < m.Slots(w, sh); ++k)
                    if (const int a = m.AgentOf(s.gSchedule(d, sh, k))) held.Add(d, a, 1);
            closeDay(d);
            continue;
        }
        int positionInDay = 0;
        for (int sh = 1; sh <= m.Shifts(w); ++sh) {
            // Slots of a shift are counted per shift, so the same-shift penalty restarts with each
            // shift.
            std::fill(inShift.begin(), inShift.end(), 0);
            for (int k = 0; k < m.Slots(w, sh); ++k, ++positionInDay) {
                // Counted before the penalties, so the over-share term divides by at least 1.
                ++slotsDone;
                for (int a = 1; a <= n; ++a) {
                    const double t1 = (m.Vacation(d, a) || m.Restricted(w, sh, a)) ? PENALTY_UNAVAILABLE : 0.0;
                    const double t2 = PENALTY_SAME_SHIFT * inShift[a];
                    // The same-day term counts cells held earlier today in other shifts only,
                    // because slots of this shift are already charged by t2.
                    const double t3 = PENALTY_SAME_DAY * (held(d, a) - inShift[a]);
                    const double t4 = PENALTY_EARLIER_CELL * static_cast<double>(before[a]);
                    // Each cell e days back in the window adds 2000 x (W + 1 - gap) / W:
                    // the weights are summed as whole numbers and divided once.
                    double t5 = 0.0;
                    // The weight falls with distance. With W = 3, a cell held yesterday adds 3,
                    // two days back 2 and three days back 1, and t5 = 2000 × weight / 3.
                    if (window > 0) {
                        long long weight = 0;
                        for (int e = std::max(1, d - window); e <= d - 1; ++e)
                            weight += static_cast<long long>(held(e, a)) * (window + 1 - (d - e));
                        t5 = PENALTY_SPREAD * static_cast<double>(weight) / window;
                    }
                    double t6 = 0.0;
                    // Cells 7, 14 and 21 days back on the same weekday weigh 3, 2 and 1; a cell 28
                    // days back weighs 0.
                    for (int e = d - 7; e >= 1; e -= 7) t6 += PENALTY_SAME_WEEKDAY * (4 - (d - e) / 7) * held(e, a);
                    double t7 = 0.0;
                    const long long assigned = before[a] + held(d, a);
                    const long long vacationSlots = vacationBefore[a] + (m.Vacation(d, a) ? positionInDay : 0);
                    // This term applies only to an agent with more than one vacation position so
                    // far who is ahead of 1.2 times their share prorated to day d. With fair = 5,
                    // d = 15 and 30 days, the threshold is 3, so a fourth assignment triggers it.
                    if (fair[a] != 0 && vacationSlots > 1 &&
                        static_cast<double>(assigned) > 1.2 * fair[a] * d / monthDays)
                        t7 = PENALTY_OVER_SHARE * (static_cast<double>(assigned) / slotsDone) / fair[a];
                    penalty[a] = t1 + t2 + t3 + t4 + t5 + t6 + t7;
                }
                // The strict < keeps the first agent met at the lowest penalty, so ties go to the
                // random start. With n = 4 and startAgent = 2, the scan visits agents 4, 1, 2 and
                // 3 in that order.
                double bestCost = 1e15;
                int chosen = 0;
                const int startAgent = DrawAgent(n, random.Next());
                for (int i = 1; i <= n; ++i) {
                    const int a = (startAgent + i) % n + 1;
                    if (penalty[a] < bestCost) {
                        bestCost = penalty[a];
                        chosen = a;
                    }
                }
                // chosen stays 0 only if no penalty falls below 1e15; the observer then receives
                // -1, because it is given zero-based positions.
                if (chosen > 0) {
                    s.gSchedule.Set(s.gAgentDisplayName(chosen), d, sh, k);
                    held.Add(d, chosen, 1);
                    ++inShift[chosen];
                }
                observer.SelectAgent(chosen - 1);
                observer.Progress(slotsDone, monthSlots);
                observer.LetMessagesThrough();
            }
        }
        closeDay(d);
    }
    // gAgentScratch keeps the penalties computed for the last open cell.
    s.gAgentScratch = MakeTable<double>(n);
    for (int a = 1; a <= n; ++a) s.gAgentScratch.Set(penalty[a], a);
}

void GenerateSmartRandom(WorkingState& s, IRandom& random, IEngineObserver& observer)
{
    FillSmartRandom(s, random, observer);
    // Nothing placed, nothing to even out.
    if (s.gAgentCount > 0 && MonthSlots(s) > 0) BalanceWeekendShifts(s, observer);
    // The remembered row is reset whether or not balancing ran.
    s.gAgentListIndex = 0;
}

}  // namespace kesta
