/*
 * Checks a filled month against the working state without changing it. VerifyMonth walks every
 * day, shift and slot, maps each cell's text to an agent by display name, and sorts the cells into
 * the report's lists while counting per shift and per day. The helpers clamp the state's month
 * length, shift count and slot count so the loops stay in range.
 */
#include "generation/verifier.h"

#include <algorithm>
#include <map>

namespace kesta {

namespace {

int Weekday(const WorkingState& s, int day)
{
    // The result is 0..6, and day 1 gets gFirstWeekday itself: with gFirstWeekday 2, day 8 gives
    // (8+6+2)%7 = 2.
    return ((day + 6 + s.gFirstWeekday) % 7 + 7) % 7;
}

int MonthLength(const WorkingState& s)
{
    return std::clamp(s.gDaysInMonth(s.gCurrentMonth), 0, MAX_DAY);
}

int SlotsOf(const WorkingState& s, int w, int shift)
{
    // The stored value counts one short: 2 gives slots 0, 1 and 2, and anything below 0 gives
    // none.
    return std::clamp(s.gShiftStaff(w, shift), -1, MAX_SLOT) + 1;
}

int ShiftsOf(const WorkingState& s, int w)
{
    return std::clamp(s.gShiftCount(w), 0, MAX_SHIFT);
}

}  // namespace

int MonthReport::WeekendSpread(const std::vector<int>& agents) const
{
    std::vector<int> who = agents;
    // With no agents given, every agent from 1 up is taken; agent 0 stands for no name and is left
    // out.
    if (who.empty())
        for (int a = 1; a < static_cast<int>(weekendTotal.size()); ++a) who.push_back(a);
    if (who.empty()) return 0;
    // Agent numbers are checked by at(), so one past the totals throws std::out_of_range.
    int lo = weekendTotal.at(who[0]), hi = lo;
    for (const int a : who) {
        lo = std::min(lo, weekendTotal.at(a));
        hi = std::max(hi, weekendTotal.at(a));
    }
    return hi - lo;
}

bool SomeAgentFree(const WorkingState& s, int day, int shift)
{
    const int w = Weekday(s, day);
    for (int a = 1; a <= s.gAgentCount; ++a)
        if (s.gVacation(day, a) != 1 && s.gRestriction(w, shift, a) != 1) return true;
    return false;
}

MonthReport VerifyMonth(const WorkingState& s)
{
    MonthReport r;
    const int n = std::max(s.gAgentCount, 0);
    r.total.assign(static_cast<std::size_t>(n) + 1, 0);
    r.weekendTotal.assign(static_cast<std::size_t>(n) + 1, 0);
    std::map<std::string, int> byName;
    // Going down from the last agent makes the lowest number win when two agents share a display
    // name.
    for (int a = n; a >= 1; --a) byName[s.gAgentDisplayName(a)] = a;

    const int days = MonthLength(s);
    // perDay[day][agent]: cells held that day.
    std::vector<std::vector<int>> perDay(static_cast<std::size_t>(days) + 2, std::vector<int>(n + 1, 0));
    for (int d = 1; d <= days; ++d) {
        const int w = Weekday(s, d);
        const bool holiday = s.gHolidayFlag(d) == 1;
        for (int sh = 1; sh <= ShiftsOf(s, w); ++sh) {
            std::vector<int> perShift(n + 1, 0);
            std::vector<GridCell> broken;
            for (int k = 0; k < SlotsOf(s, w, sh); ++k) {
                const std::string& text = s.gSchedule(d, sh, k);
                const auto it = text.empty() ? byName.end() : byName.find(text);
                const int a = it == byName.end() ? 0 : it->second;
                const GridCell cell{d, sh, k, a};
                // A holiday slot is never counted as unfilled, yet a name on it still adds to the
                // agent's total below.
                if (holiday) {
                    if (!text.empty()) r.filledHolidays.push_back(cell);
                } else if (text.empty()) {
                    r.unfilled.push_back(cell);
                }
                if (a == 0) {
                    if (!text.empty() && text != LEAVE_EMPTY) r.unknownNames.push_back(cell);
                    continue;
                }
                ++r.total[a];
                if (!holiday && (w == 0 || w == 6)) ++r.weekendTotal[a];
                ++perDay[d][a];
                ++perShift[a];
                if (s.gVacation(d, a) == 1) r.onVacation.push_back(cell);
                if (s.gRestriction(w, sh, a) == 1) r.restricted.push_back(cell);
                if (s.gVacation(d, a) == 1 || s.gRestriction(w, sh, a) == 1) broken.push_back(cell);
            }
            bool someoneOff = false, someoneFreeOff = false;  // holding no slot of the shift
            for (int a = 1; a <= n; ++a) {
                if (perShift[a] > 0) continue;
                someoneOff = true;
                if (s.gVacation(d, a) != 1 && s.gRestriction(w, sh, a) != 1) someoneFreeOff = true;
            }
            // A break counts as avoidable only when some agent with no slot of this shift was free
            // of vacation and restriction for it.
            if (someoneFreeOff) r.avoidableBreaks.insert(r.avoidableBreaks.end(), broken.begin(), broken.end());
            for (int a = 1; a <= n; ++a) {
                if (perShift[a] <= 1) continue;
                r.twiceInShift.push_back({d, a, perShift[a], sh});
                // A double is avoidable whenever anyone held no slot, free or not.
                if (someoneOff) r.avoidableDoubles.push_back({d, a, perShift[a], sh});
            }
        }
        for (int a = 1; a <= n; ++a)
            if (perDay[d][a] > 1) r.twiceInDay.push_back({d, a, perDay[d][a], 0});
    }
    // Stopping at the day before the last keeps d + 1 within the month.
    for (int d = 1; d < days; ++d)
        for (int a = 1; a <= n; ++a)
            if (perDay[d][a] > 0 && perDay[d + 1][a] > 0) r.adjacentDays.push_back({d, a, 2, 0});
    return r;
}

}  // namespace kesta
