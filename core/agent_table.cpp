#include "core/agent_table.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/display_names.h"

namespace kesta {

namespace {

char FoldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Every agent's row of the six tables is moved whole: the vacation days of
// the whole table (not only those of the working month) and every shift of
// the restriction matrix stay with their agent.
void CopyAgent(WorkingState& s, int from, int to)
{
    s.gAgentLastName.Set(s.gAgentLastName(from), to);
    s.gAgentFirstName.Set(s.gAgentFirstName(from), to);
    s.gAgentEmail.Set(s.gAgentEmail(from), to);
    for (int d = 0; d <= MAX_DAY; ++d) s.gVacation.Set(s.gVacation(d, from), d, to);
    for (int w = 0; w <= 6; ++w)
        for (int sh = 0; sh <= MAX_SHIFT; ++sh) s.gRestriction.Set(s.gRestriction(w, sh, from), w, sh, to);
}

struct AgentRow {
    AgentTexts texts;
    std::array<int, MAX_DAY + 1> vacation{};
    std::array<int, 7 * (MAX_SHIFT + 1)> restriction{};
};

AgentRow TakeAgent(const WorkingState& s, int a)
{
    AgentRow row;
    row.texts = {s.gAgentFirstName(a), s.gAgentLastName(a), s.gAgentEmail(a)};
    for (int d = 0; d <= MAX_DAY; ++d) row.vacation[static_cast<std::size_t>(d)] = s.gVacation(d, a);
    for (int w = 0; w <= 6; ++w)
        for (int sh = 0; sh <= MAX_SHIFT; ++sh)
            row.restriction[static_cast<std::size_t>(w * (MAX_SHIFT + 1) + sh)] = s.gRestriction(w, sh, a);
    return row;
}

void PutAgent(WorkingState& s, int a, const AgentRow& row)
{
    s.gAgentLastName.Set(row.texts.last, a);
    s.gAgentFirstName.Set(row.texts.first, a);
    s.gAgentEmail.Set(row.texts.email, a);
    for (int d = 0; d <= MAX_DAY; ++d) s.gVacation.Set(row.vacation[static_cast<std::size_t>(d)], d, a);
    for (int w = 0; w <= 6; ++w)
        for (int sh = 0; sh <= MAX_SHIFT; ++sh)
            s.gRestriction.Set(row.restriction[static_cast<std::size_t>(w * (MAX_SHIFT + 1) + sh)], w, sh, a);
}

// Sizes the six tables to agents 0..count, keeping what stays inside.
void ResizeAgentTables(WorkingState& s, int count)
{
    const int n = std::max(0, count);
    s.gAgentLastName.ResizeKeep({0}, {n});
    s.gAgentFirstName.ResizeKeep({0}, {n});
    s.gAgentEmail.ResizeKeep({0}, {n});
    s.gAgentDisplayName.ResizeKeep({0}, {n});
    s.gVacation.ResizeKeep({0, 0}, {MAX_DAY, n});
    s.gRestriction.ResizeKeep({0, 0, 0}, {6, MAX_SHIFT, n});
}

// The place of a row among agents 1..count leaving out agent skip.
int PlaceWithout(const WorkingState& s, std::string_view rowText, int count, int skip)
{
    int position = 0;
    for (int a = 1; a <= count; ++a) {
        if (a == skip) continue;
        if (CompareAgentRows(AgentRowOf(s.gAgentLastName(a), s.gAgentFirstName(a)), rowText) > 0) return position;
        ++position;
    }
    return position;
}

// The schedule's cells name agents by their display names, which a move can
// change for agents it does not touch (a namesake added or gone). Taken
// before a move, it holds every agent's name; Follow, after the move, gives
// each agent that remains its cells under its new name: agent a before the
// move is agent numberAfter(a) after it, 0 when it was deleted.
class CellsFollowAgents {
public:
    explicit CellsFollowAgents(WorkingState& s) : s_(s)
    {
        BuildAgentDisplayNames(s_);
        for (int a = 1; a <= s_.gAgentCount; ++a) before_.push_back(s_.gAgentDisplayName(a));
    }

    template <class NumberAfter>
    void Follow(NumberAfter numberAfter)
    {
        BuildAgentDisplayNames(s_);
        std::vector<DisplayNameChange> changes;
        changes.reserve(before_.size());
        for (std::size_t i = 0; i < before_.size(); ++i) {
            const int after = numberAfter(static_cast<int>(i) + 1);
            // A deleted agent's cells keep the name they hold.
            changes.push_back({before_[i], after > 0 ? s_.gAgentDisplayName(after) : before_[i]});
        }
        RenameScheduleCells(s_, changes);
    }

private:
    WorkingState& s_;
    std::vector<std::string> before_;
};

}  // namespace

int CompareAgentRows(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(FoldCase(a[i]));
        const auto y = static_cast<unsigned char>(FoldCase(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string AgentRowOf(std::string_view last, std::string_view first)
{
    std::string row(last);
    row += ", ";
    row += first;
    return row;
}

std::string AgentRowText(const WorkingState& s, int agent)
{
    return AgentRowOf(s.gAgentLastName(agent), s.gAgentFirstName(agent));
}

int AgentListSelection(int rows, int remembered)
{
    if (rows <= 0) return -1;
    if (remembered >= 0 && remembered < rows) return remembered;
    return 0;
}

std::string AgentFrameCaption(int agentCount)
{
    if (agentCount == 0) return "Agent list (no agents)";
    if (agentCount == 1) return "Agent list (1 agent)";
    return "Agent list (" + std::to_string(agentCount) + " agents)";
}

int AgentListPlace(const WorkingState& s, std::string_view rowText, int count)
{
    return PlaceWithout(s, rowText, count, 0);
}

int InsertAgent(WorkingState& s, const AgentTexts& texts)
{
    const int n = std::max(0, s.gAgentCount);
    CellsFollowAgents cells(s);
    const int p = AgentListPlace(s, AgentRowOf(texts.last, texts.first), n);
    s.gAgentCount = n + 1;
    ResizeAgentTables(s, n + 1);
    s.gEditAgentIndex = p;
    for (int a = n; a >= p + 1; --a) CopyAgent(s, a, a + 1);
    PutAgent(s, p + 1, AgentRow{texts, {}, {}});
    cells.Follow([p](int a) { return a <= p ? a : a + 1; });
    return p;
}

int ReplaceAgent(WorkingState& s, int q, const AgentTexts& texts)
{
    const int n = std::max(0, s.gAgentCount);
    if (q < 0 || q >= n) return -1;
    const int from = q + 1;
    CellsFollowAgents cells(s);
    AgentRow row = TakeAgent(s, from);
    row.texts = texts;
    const int p = PlaceWithout(s, AgentRowOf(texts.last, texts.first), n, from);
    const int to = p + 1;
    // The agents between the old and the new place move up or down by one.
    if (to < from)
        for (int a = from - 1; a >= to; --a) CopyAgent(s, a, a + 1);
    else
        for (int a = from + 1; a <= to; ++a) CopyAgent(s, a, a - 1);
    PutAgent(s, to, row);
    s.gEditAgentIndex = p;
    cells.Follow([from, to](int a) {
        if (a == from) return to;
        if (to < from && a >= to && a < from) return a + 1;
        if (to > from && a > from && a <= to) return a - 1;
        return a;
    });
    return p;
}

void RemoveAgent(WorkingState& s, int q)
{
    const int n = std::max(0, s.gAgentCount);
    if (q < 0 || q >= n) return;
    CellsFollowAgents cells(s);
    for (int a = q + 2; a <= n; ++a) CopyAgent(s, a, a - 1);
    s.gAgentCount = n - 1;
    ResizeAgentTables(s, n - 1);
    const int gone = q + 1;
    cells.Follow([gone](int a) { return a < gone ? a : (a == gone ? 0 : a - 1); });
}

}  // namespace kesta
