#include "generation/serial.h"

#include "core/log.h"
#include "generation/engine_month.h"

namespace kesta {

namespace {

constexpr int MAX_CANDIDATES = 150;

class Rotation {
public:
    Rotation(WorkingState& s, int& agent) : s_(s), m_(s), agent_(agent) {}

    const EngineMonth& Month() const { return m_; }

    void FillSlot(int day, int weekday, int shift, int slot)
    {
        const int n = m_.agents;
        int tries = 0;
        ++agent_;
        for (;;) {
            ++tries;
            if (agent_ > n) agent_ = 1;
            if (tries > MAX_CANDIDATES) break;
            if (Usable(agent_) && (m_.Vacation(day, agent_) || m_.Restricted(weekday, shift, agent_))) {
                ++agent_;
                continue;
            }
            break;
        }
        s_.gSchedule.Set(s_.gAgentDisplayName(agent_), day, shift, slot);
    }

    void FillDay(int day, bool lastShiftFirst)
    {
        if (!m_.Open(day)) return;
        const int w = m_.Weekday(day);
        const int shifts = m_.Shifts(w);
        for (int i = 1; i <= shifts; ++i) {
            const int sh = lastShiftFirst ? shifts + 1 - i : i;
            for (int k = 0; k < m_.Slots(w, sh); ++k) FillSlot(day, w, sh, k);
        }
    }

private:
    // An agent number outside 1..n (a caller's stray value) is on no vacation
    // and under no restriction, as in the tables it would be read from.
    bool Usable(int a) const { return a >= 1 && a <= m_.agents; }

    WorkingState& s_;
    EngineMonth m_;
    int& agent_;
};

// Logs the engine and the base agent and remembers where the run started.
// False when there is nobody to place.
bool Start(WorkingState& s, int agent, const char* logLine)
{
    WriteLog(s, logLine);
    s.gLastBaseAgent = agent;
    if (s.gAgentCount < 1) return false;
    int base = agent + 1;
    if (base > s.gAgentCount) base = 1;
    WriteLog(s, "Base agent is " + s.gAgentFirstName(base) + " " + s.gAgentLastName(base));
    return true;
}

// Day of the first (ascending) or last weekday w of the month.
int FirstOfWeekday(const WorkingState& s, int w)
{
    int first = w + 1 - s.gFirstWeekday;
    if (first < 1) first += 7;
    return first;
}

int LastOfWeekday(const WorkingState& s, int w, int monthDays)
{
    int last = FirstOfWeekday(s, w) + 28;
    if (last > monthDays) last -= 7;
    return last;
}

}  // namespace

void GenerateSerialHorizontal(WorkingState& s, int& agent)
{
    if (!Start(s, agent, "Generating a schedule using the Serial Horizontal engine")) return;
    Rotation rotation(s, agent);
    for (int d = 1; d <= rotation.Month().days; ++d) rotation.FillDay(d, false);
}

void GenerateSerialMixed(WorkingState& s, int& agent)
{
    if (!Start(s, agent, "Generating a schedule using the Serial Mixed engine")) return;
    Rotation rotation(s, agent);
    const int monthDays = rotation.Month().days;
    {
        const int first = FirstOfWeekday(s, 0);
        const int last = LastOfWeekday(s, 0, monthDays);
        for (int d = first; d <= last; d += 7) rotation.FillDay(d, false);
    }
    {
        const int first = FirstOfWeekday(s, 6);
        const int last = LastOfWeekday(s, 6, monthDays);
        for (int d = last; d >= first; d -= 7) rotation.FillDay(d, true);
    }
    for (int d = 1; d <= monthDays; ++d) {
        const int w = rotation.Month().Weekday(d);
        if (w == 0 || w == 6) continue;
        rotation.FillDay(d, false);
    }
}

}  // namespace kesta
