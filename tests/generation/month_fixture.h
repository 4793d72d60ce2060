// Small months for the engine tests and benchmarks.
#pragma once

#include <random>
#include <string>

#include "core/working_state.h"
#include "platform/services.h"

namespace kesta::testing {

// A reproducible source of numbers in [0, 1).
class SeededRandom : public IRandom {
public:
    explicit SeededRandom(unsigned long long seed = 1) : engine_(seed) {}
    double Next() override { return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0); }
    void Seed(unsigned long long seed) override { engine_.seed(seed); }

private:
    std::mt19937_64 engine_;
};

inline std::string AgentName(int a)
{
    std::string name = "Agent";
    return name += std::to_string(a);
}

// `agents` agents named Agent1.., a month of `days` days starting on
// `firstWeekday`, no shifts, no marks.
inline WorkingState MakeMonth(int agents, int days, int firstWeekday)
{
    WorkingState s;
    s.gAgentCount = agents;
    s.ResetAgentTables();
    for (int a = 1; a <= agents; ++a) {
        s.gAgentLastName.Set(AgentName(a), a);
        s.gAgentFirstName.Set(std::string(1, 'F').append(std::to_string(a)), a);
        s.gAgentDisplayName.Set(AgentName(a), a);
    }
    s.ResetVacations();
    s.ResetRestrictions();
    s.gCurrentMonth = 3;
    s.gDaysInMonth.Set(days, 3);
    s.gFirstWeekday = firstWeekday;
    return s;
}

// The same shifts on every weekday: `shifts` shifts of `perShift` agents.
inline void SetEveryDay(WorkingState& s, int shifts, int perShift)
{
    for (int w = 0; w <= 6; ++w) {
        s.gShiftCount.Set(shifts, w);
        for (int sh = 1; sh <= 6; ++sh) s.gShiftStaff.Set(perShift - 1, w, sh);
    }
}

// The agent a cell holds (0 for none).
inline int AgentAt(const WorkingState& s, int d, int sh, int k)
{
    const std::string& text = s.gSchedule(d, sh, k);
    for (int a = 1; a <= s.gAgentCount; ++a)
        if (s.gAgentDisplayName(a) == text) return a;
    return 0;
}

struct MonthShape {
    int maxAgents = 12;
    double holidayChance = 0.08;
    double vacationChance = 0.12;
    double restrictionChance = 0.1;
};

// A random month: 1 to maxAgents agents, 0 to 6 shifts of 1 to 4 agents per
// weekday, 28 to 31 days, any first weekday, random holidays, vacation days
// and restrictions.
inline WorkingState RandomMonth(unsigned long long seed, const MonthShape& shape = {})
{
    std::mt19937_64 g(seed);
    auto below = [&](int n) { return static_cast<int>(g() % static_cast<unsigned long long>(n)); };
    auto chance = [&](double p) { return static_cast<double>(g() >> 11) * (1.0 / 9007199254740992.0) < p; };
    WorkingState s = MakeMonth(1 + below(shape.maxAgents), 28 + below(4), below(7));
    // Each month draws its own busiest shape and density of marks, so that
    // light and heavy months (and every staffing ratio) both come up often.
    const int maxShifts = below(7);
    const int maxStaff = below(4);
    const double vacationChance = shape.vacationChance * 2 * below(101) / 100.0;
    const double restrictionChance = shape.restrictionChance * 2 * below(101) / 100.0;
    for (int w = 0; w <= 6; ++w) {
        s.gShiftCount.Set(chance(0.2) ? 0 : below(maxShifts + 1), w);
        for (int sh = 1; sh <= 6; ++sh) s.gShiftStaff.Set(below(maxStaff + 1), w, sh);
    }
    const int days = s.DaysInWorkingMonth();
    for (int d = 1; d <= days; ++d)
        if (chance(shape.holidayChance)) s.gHolidayFlag.Set(1, d);
    for (int a = 1; a <= s.gAgentCount; ++a) {
        for (int d = 1; d <= days; ++d)
            if (chance(vacationChance)) s.gVacation.Set(1, d, a);
        for (int w = 0; w <= 6; ++w)
            for (int sh = 1; sh <= 6; ++sh)
                if (chance(restrictionChance)) s.gRestriction.Set(1, w, sh, a);
    }
    return s;
}

}  // namespace kesta::testing
