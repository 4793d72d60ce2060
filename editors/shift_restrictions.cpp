/*
 * Builds what the shift restrictions editor shows and stores. The chooser entries are agents
 * sorted by case-folded display name, and each entry keeps its agent number. The boxes are read
 * from gRestriction for every weekday up to that weekday's clamped shift count, and are written
 * back over the same range. ChooseRestrictionAgent and AcceptRestrictions both store the given
 * boxes for gRestrictionAgent and then save the working file, so the caller must pass boxes that
 * were built for the agent currently in gRestrictionAgent.
 */
#include "editors/shift_restrictions.h"

#include <algorithm>
#include <cctype>

#include "core/log.h"
#include "core/schedule_file.h"

namespace kesta {

namespace {

// Each byte goes through unsigned char, so a byte above 127 never reaches tolower as a negative
// value. Only single bytes are folded; a multibyte character compares by its raw bytes.
std::string Folded(const std::string& text)
{
    std::string out = text;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Clamping keeps every index inside the boxes' MAX_SHIFT-wide arrays: a stored count of 9 gives 6,
// and -1 gives 0.
int ShiftsOf(const WorkingState& s, int weekday)
{
    return std::clamp(s.gShiftCount(weekday), 0, MAX_SHIFT);
}

std::string AgentName(const WorkingState& s, int agent)
{
    return s.gAgentFirstName(agent) + " " + s.gAgentLastName(agent);
}

}  // namespace

// The sort is stable, so "ann lee" and "Ann Lee" fold to the same key and keep their agent order.
// Folded is recomputed on every comparison.
std::vector<AgentChoice> RestrictionAgentChoices(const WorkingState& s)
{
    std::vector<AgentChoice> choices;
    for (int a = 1; a <= s.gAgentCount; ++a) choices.push_back({s.gAgentDisplayName(a), a});
    std::stable_sort(choices.begin(), choices.end(),
                     [](const AgentChoice& x, const AgentChoice& y) { return Folded(x.name) < Folded(y.name); });
    return choices;
}

// This is a linear search by agent number, so an agent missing from the list (0, or one above
// gAgentCount) gives -1.
int ChoicePosition(const std::vector<AgentChoice>& choices, int agent)
{
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].agent == agent) return static_cast<int>(i);
    return -1;
}

// Only a stored 1 shows as ticked; any other value shows clear. Boxes above a weekday's count keep
// their empty text and false tick.
RestrictionBoxes ShownRestrictions(const WorkingState& s, int agent)
{
    RestrictionBoxes boxes;
    for (int d = 0; d <= 6; ++d) {
        const auto w = static_cast<std::size_t>(d);
        boxes.shown[w] = ShiftsOf(s, d);
        for (int i = 0; i < boxes.shown[w]; ++i) {
            const auto k = static_cast<std::size_t>(i);
            boxes.text[w][k] = s.gShiftText(d, i + 1);
            boxes.ticked[w][k] = s.gRestriction(d, i + 1, agent) == 1;
        }
    }
    return boxes;
}

// The range comes from the current shift counts, not from boxes.shown.
void StoreRestrictions(WorkingState& s, int agent, const RestrictionBoxes& boxes)
{
    for (int d = 0; d <= 6; ++d)
        for (int sh = 1; sh <= ShiftsOf(s, d); ++sh)
            s.gRestriction.Set(boxes.ticked[static_cast<std::size_t>(d)][static_cast<std::size_t>(sh - 1)] ? 1 : 0, d,
                               sh, agent);
}

std::string ViewingRestrictionsLogLine(const WorkingState& s, int agent)
{
    return "Viewing shift restrictions for " + AgentName(s, agent);
}

std::string SavingRestrictionsLogLine(const WorkingState& s, int agent)
{
    return "Saving shift restrictions for " + AgentName(s, agent);
}

std::string ExitingRestrictionsLogLine(const WorkingState& s, int agent)
{
    return "Exiting without saving shift restrictions for " + AgentName(s, agent);
}

bool ChooseRestrictionAgent(WorkingState& s, const RestrictionBoxes& shown, int agent)
{
    // An agent below 1 (nothing picked), or the agent already shown, changes nothing and saves
    // nothing.
    if (agent < 1 || agent == s.gRestrictionAgent) return false;
    s.gDirty = DirtyState::Dirty;
    // The boxes must be stored before gRestrictionAgent changes, because they belong to the old
    // agent. Swapping these steps would write them onto the picked agent.
    StoreRestrictions(s, s.gRestrictionAgent, shown);
    SaveSchedule(s, "");
    s.gRestrictionAgent = agent;
    WriteLog(s, ViewingRestrictionsLogLine(s, agent));
    return true;
}

void AcceptRestrictions(WorkingState& s, const RestrictionBoxes& shown)
{
    // gDirty is set even when no box changed.
    s.gDirty = DirtyState::Dirty;
    WriteLog(s, SavingRestrictionsLogLine(s, s.gRestrictionAgent));
    StoreRestrictions(s, s.gRestrictionAgent, shown);
    SaveSchedule(s, "");
}

}  // namespace kesta
