#include "wizard/agent_editor.h"

#include "core/convert.h"
#include "core/text_utils.h"
#include "mainwindow/hub_view.h"

namespace kesta::wizard {

namespace {

// Agent table bounds after a change of the count: every per-agent table
// resized to 0..gAgentCount, contents kept.
void ResizeAgentTables(WorkingState& s)
{
    const int n = s.gAgentCount < 0 ? 0 : s.gAgentCount;
    s.gAgentFirstName.ResizeKeep({0}, {n});
    s.gAgentLastName.ResizeKeep({0}, {n});
    s.gAgentEmail.ResizeKeep({0}, {n});
    s.gAgentDisplayName.ResizeKeep({0}, {n});
    s.gAgentFirstDisplayName.ResizeKeep({0}, {n});
    s.gVacation.ResizeKeep({0, 0}, {MAX_DAY, n});
    s.gRestriction.ResizeKeep({0, 0, 0}, {6, MAX_SHIFT, n});
}

// Agent `to` takes agent `from`'s names, address, vacation days and
// restrictions. Every day moves, not only the working month's: a day past the
// month's end is never shown, but must not stay behind with another agent.
void CopyAgent(WorkingState& s, int from, int to)
{
    s.gAgentLastName.Set(s.gAgentLastName(from), to);
    s.gAgentFirstName.Set(s.gAgentFirstName(from), to);
    s.gAgentEmail.Set(s.gAgentEmail(from), to);
    for (int d = 1; d <= MAX_DAY; ++d) s.gVacation.Set(s.gVacation(d, from), d, to);
    for (int w = 0; w <= 6; ++w)
        for (int sh = 1; sh <= MAX_SHIFT; ++sh) s.gRestriction.Set(s.gRestriction(w, sh, from), w, sh, to);
}

void SetNames(WorkingState& s, int agent, const std::string& first, const std::string& last, const std::string& email)
{
    s.gAgentLastName.Set(last, agent);
    s.gAgentFirstName.Set(first, agent);
    s.gAgentEmail.Set(email, agent);
}

// Opens a gap at the sorted place of the row text among agents 1..n-1 (n is
// the new count) and returns the agent number there.
int OpenGap(WorkingState& s, const std::string& rowText)
{
    --s.gAgentCount;
    const int row = SortedRow(s, rowText);
    ++s.gAgentCount;
    const int p = row + 1;
    for (int a = s.gAgentCount - 1; a >= p; --a) CopyAgent(s, a, a + 1);
    s.gEditAgentIndex = row;
    return p;
}

}  // namespace

std::string EmptyNameMessage(int mode)
{
    return mode == AGENT_EDIT_CHANGE ? "Please enter both the first and last name!"
                                     : "Please enter first and last name.";
}

bool NameMissing(const std::string& first, const std::string& last)
{
    return first.empty() || last.empty();
}

bool BreaksFileField(const std::string& first, const std::string& last, const std::string& email)
{
    for (const std::string* text : {&first, &last, &email})
        if (text->find_first_of("|\r\n") != std::string::npos) return true;
    return false;
}

int FindDuplicate(const WorkingState& s, const std::string& first, const std::string& last, int mode, int editedRow)
{
    const std::string f = AsciiUpper(first);
    const std::string l = AsciiUpper(last);
    for (int k = 1; k <= s.gAgentCount; ++k) {
        if (mode == AGENT_EDIT_CHANGE && k - 1 == editedRow) continue;
        if (AsciiUpper(s.gAgentLastName(k)) == l && AsciiUpper(s.gAgentFirstName(k)) == f) return k;
    }
    return 0;
}

std::string DuplicateMessage(const WorkingState& s, int mode, int k)
{
    const std::string& first = s.gAgentFirstName(k);
    const char initial = first.empty() ? ' ' : AsciiUpper(first.substr(0, 1))[0];
    const bool vowel = initial != ' ' && std::string_view("AEIOUY").find(initial) != std::string_view::npos;
    const std::string article = vowel ? "an" : "a";
    const std::string start =
        mode == AGENT_EDIT_CHANGE ? "The agent list already contains " : "The list already contains ";
    return start + article + " " + first + " " + s.gAgentLastName(k) + "!";
}

bool NeedsCapitalisation(const std::string& name)
{
    return name != ProperCase(name);
}

std::string DeleteQuestion(const WorkingState& s, int row)
{
    return "Are you sure you want to delete " + s.gAgentFirstName(row + 1) + " " + s.gAgentLastName(row + 1) + "?";
}

int SortedRow(const WorkingState& s, const std::string& rowText)
{
    const std::string key = AsciiUpper(rowText);
    int row = 0;
    for (int a = 1; a <= s.gAgentCount; ++a)
        if (AsciiUpper(AgentRowText(s, a)) <= key) row = a;
    return row;
}

int CommitAdd(WorkingState& s, const std::string& first, const std::string& last, const std::string& email)
{
    ++s.gAgentCount;
    ResizeAgentTables(s);
    const int p = OpenGap(s, last + ", " + first);
    SetNames(s, p, first, last, email);
    for (int d = 1; d <= MAX_DAY; ++d) s.gVacation.Set(0, d, p);
    for (int w = 0; w <= 6; ++w)
        for (int sh = 1; sh <= MAX_SHIFT; ++sh) s.gRestriction.Set(0, w, sh, p);
    return s.gEditAgentIndex;
}

int CommitEdit(WorkingState& s, int row, const std::string& first, const std::string& last, const std::string& email)
{
    const int o = row + 1;
    if (o < 1 || o > s.gAgentCount) return -1;
    // The agent's own marks travel beside the tables while its row moves.
    s.gEditSavedVacation = MakeTable<int>(MAX_DAY);
    s.gEditSavedRestriction = MakeTable<int>(6, 6);
    for (int d = 1; d <= MAX_DAY; ++d) s.gEditSavedVacation.Set(s.gVacation(d, o), d);
    for (int w = 0; w <= 6; ++w)
        for (int sh = 1; sh <= MAX_SHIFT; ++sh) s.gEditSavedRestriction.Set(s.gRestriction(w, sh, o), w, sh);

    // Close the gap of the old row, then open one at the new sorted place.
    for (int a = o + 1; a <= s.gAgentCount; ++a) CopyAgent(s, a, a - 1);
    const int p = OpenGap(s, last + ", " + first);
    SetNames(s, p, first, last, email);
    for (int d = 1; d <= MAX_DAY; ++d) s.gVacation.Set(s.gEditSavedVacation(d), d, p);
    for (int w = 0; w <= 6; ++w)
        for (int sh = 1; sh <= MAX_SHIFT; ++sh) s.gRestriction.Set(s.gEditSavedRestriction(w, sh), w, sh, p);
    s.gEditSavedVacation.Clear();
    s.gEditSavedRestriction.Clear();
    return s.gEditAgentIndex;
}

int DeleteAgent(WorkingState& s, int row)
{
    const int o = row + 1;
    if (o < 1 || o > s.gAgentCount) return -1;
    s.gEditAgentIndex = row;
    // Every mark moves with its agent, whatever the presence flags say: a flag
    // left stale by a failed save must not hand one agent's marks to another.
    for (int a = o + 1; a <= s.gAgentCount; ++a) CopyAgent(s, a, a - 1);
    --s.gAgentCount;
    ResizeAgentTables(s);
    s.gAgentListIndex = row;
    if (s.gAgentCount == 0) return -1;
    return row < s.gAgentCount ? row : s.gAgentCount - 1;
}

std::string ActivatedAgentFrameCaption(int agentCount)
{
    const std::string caption = AgentFrameCaption(agentCount);
    const auto paren = caption.find('(');
    return caption.substr(0, paren) + " " + caption.substr(paren);
}

}  // namespace kesta::wizard
