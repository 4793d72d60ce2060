// A read-only view of the working month for the engines: the month's days,
// their weekdays, the holidays, the shape of each weekday's shifts and the
// agents' vacation days and restrictions, gathered once per run so that the
// inner loops do plain array lookups instead of table lookups.
//
// Values from a file that lie outside what the tables can hold are clamped:
// at most 31 days, 6 shifts a weekday and 4 slots a shift.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/working_state.h"

namespace kesta {

class EngineMonth {
public:
    explicit EngineMonth(const WorkingState& s);

    int agents = 0;  // gAgentCount, never negative
    int days = 0;    // length of the working month, 0..31

    int Weekday(int day) const { return weekday_[day]; }
    bool Open(int day) const { return day >= 1 && day <= days && !holiday_[day]; }
    bool Weekend(int day) const { return weekday_[day] == 0 || weekday_[day] == 6; }
    int Shifts(int weekday) const { return shifts_[weekday]; }
    int Slots(int weekday, int shift) const { return slots_[weekday][shift]; }
    // Positions (shift, slot pairs) of a day, holidays included.
    int Positions(int day) const { return positions_[weekday_[day]]; }
    // Positions of every open day of the month.
    int OpenPositions() const;

    bool Vacation(int day, int agent) const { return vac_[static_cast<std::size_t>(day) * stride_ + agent] != 0; }
    bool Restricted(int weekday, int shift, int agent) const
    {
        return restr_[(static_cast<std::size_t>(weekday) * 7 + shift) * stride_ + agent] != 0;
    }

    // The agent whose display name a cell holds: 0 for an empty cell or a
    // text that is no agent's name. Names are unique; the first one wins.
    int AgentOf(const std::string& cell) const;

private:
    std::size_t stride_ = 1;
    std::array<int, 33> weekday_{};
    std::array<bool, 33> holiday_{};
    std::array<int, 7> shifts_{};
    std::array<std::array<int, 7>, 7> slots_{};
    std::array<int, 7> positions_{};
    std::vector<std::uint8_t> vac_;    // day 0..32 x agent 0..n
    std::vector<std::uint8_t> restr_;  // weekday 0..6 x shift 0..6 x agent 0..n
    std::unordered_map<std::string, int> byName_;
};

// Per day and agent counts of cells held, kept up to date as an engine fills
// or swaps cells. Day 0 and day 32 exist and stay 0, so d - 1 and d + 1 are
// always valid indices.
class DayCounts {
public:
    explicit DayCounts(int agents) : stride_(static_cast<std::size_t>(agents) + 1), n_(33 * stride_, 0) {}
    int operator()(int day, int agent) const { return n_[static_cast<std::size_t>(day) * stride_ + agent]; }
    void Add(int day, int agent, int delta) { n_[static_cast<std::size_t>(day) * stride_ + agent] += delta; }

private:
    std::size_t stride_;
    std::vector<int> n_;
};

}  // namespace kesta
