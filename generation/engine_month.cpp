/*
 * Copies the month, the shape of each weekday, the vacations, the restrictions and the agent names
 * into flat arrays once per engine run. The inline accessors then read those arrays.
 */
#include "generation/engine_month.h"

#include <algorithm>

namespace kesta {

EngineMonth::EngineMonth(const WorkingState& s)
{
    agents = std::max(s.gAgentCount, 0);
    days = std::clamp(s.DaysInWorkingMonth(), 0, MAX_DAY);
    stride_ = static_cast<std::size_t>(agents) + 1;
    // Days 0 and 32 get weekdays too, so Weekday(d - 1) and Weekday(d + 1) stay in range. They are
    // never holidays.
    for (int d = 0; d <= 32; ++d) {
        weekday_[d] = s.WeekdayOfDay(d);
        holiday_[d] = d >= 1 && d <= days && s.gHolidayFlag(d) == 1;
    }
    for (int w = 0; w <= 6; ++w) {
        shifts_[w] = std::clamp(s.gShiftCount(w), 0, MAX_SHIFT);
        positions_[w] = 0;
        for (int sh = 1; sh <= shifts_[w]; ++sh) {
            // "Slots 0 to the staff figure": a negative figure gives none.
            slots_[w][sh] = std::clamp(s.gShiftStaff(w, sh), -1, MAX_SLOT) + 1;
            positions_[w] += slots_[w][sh];
        }
    }
    vac_.assign(33 * stride_, 0);
    // A restriction row is weekday * 7 + shift, so 49 rows reach weekday 6, shift 6. Shift 0 rows
    // stay 0.
    restr_.assign(49 * stride_, 0);
    for (int a = 1; a <= agents; ++a) {
        for (int d = 1; d <= days; ++d) vac_[d * stride_ + a] = s.gVacation(d, a) == 1;
        for (int w = 0; w <= 6; ++w)
            for (int sh = 1; sh <= MAX_SHIFT; ++sh) restr_[(w * 7 + sh) * stride_ + a] = s.gRestriction(w, sh, a) == 1;
        // emplace keeps an existing key, so of two agents sharing a name the lower number wins.
        byName_.emplace(s.gAgentDisplayName(a), a);
    }
}

int EngineMonth::OpenPositions() const
{
    int n = 0;
    for (int d = 1; d <= days; ++d)
        if (Open(d)) n += Positions(d);
    return n;
}

int EngineMonth::AgentOf(const std::string& cell) const
{
    if (cell.empty()) return 0;
    const auto it = byName_.find(cell);
    return it == byName_.end() ? 0 : it->second;
}

}  // namespace kesta
