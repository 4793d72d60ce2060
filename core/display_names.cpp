#include "core/display_names.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/utf8.h"

namespace kesta {

namespace {

// Two members whose other names never differ stop the search here; both then
// show their whole other name.
constexpr std::size_t MAX_PREFIX = 1000;

// The characters of a name as numbers, so that starts compare character by
// character: a well-formed sequence gives its code point, a stray byte a
// number above every code point (it counts as one character of its own).
std::u32string Characters(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (const std::string& c : SplitCodePoints(text)) {
        const auto b0 = static_cast<unsigned char>(c[0]);
        if (c.size() == 1) {
            out += static_cast<char32_t>(b0 < 0x80 ? b0 : 0x110000u + b0);
            continue;
        }
        char32_t cp = b0 & (0xFFu >> (c.size() + 1));
        for (std::size_t k = 1; k < c.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(c[k]) & 0x3Fu);
        out += cp;
    }
    return out;
}

// The smallest start length at which the given names differ pairwise, at most
// MAX_PREFIX + 1. Starts of length m of two names are equal while m is at most
// their common start and, past the shorter name, only when both are equal; so
// the length is one more than the longest common start of any pair, and in
// sorted order that pair is always a neighbour.
std::size_t DistinguishingLength(std::vector<std::u32string>& names)
{
    std::sort(names.begin(), names.end());
    std::size_t n = 1;
    for (std::size_t p = 1; p < names.size() && n <= MAX_PREFIX; ++p) {
        const auto& a = names[p - 1];
        const auto& b = names[p];
        if (a == b) return MAX_PREFIX + 1;
        const auto common = static_cast<std::size_t>(
            std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(std::min(a.size(), b.size())), b.begin())
                .first -
            a.begin());
        n = std::max(n, common + 1);
    }
    return std::min(n, MAX_PREFIX + 1);
}

void BuildNames(WorkingState& s, const Table1<std::string>& base, const Table1<std::string>& other,
                Table1<std::string>& out)
{
    // Agents sharing a base name, in list order; each group is measured once.
    std::unordered_map<std::string_view, std::vector<int>> groups;
    groups.reserve(static_cast<std::size_t>(s.gAgentCount));
    for (int i = 1; i <= s.gAgentCount; ++i) groups[base(i)].push_back(i);

    for (const auto& [name, members] : groups) {
        if (members.size() == 1) {
            out.Set(std::string(name), members[0]);
            continue;
        }
        std::vector<std::u32string> others;
        others.reserve(members.size());
        for (std::size_t g = 0; g < members.size(); ++g) {
            s.gNameWork.Set(members[g], static_cast<int>(g));
            others.push_back(Characters(other(members[g])));
        }
        const std::size_t n = DistinguishingLength(others);
        for (const int i : members) out.Set(std::string(name) + " (" + CodePointPrefix(other(i), n) + ".)", i);
    }
}

}  // namespace

void BuildAgentDisplayNames(WorkingState& s)
{
    const int count = s.gAgentCount < 0 ? 0 : s.gAgentCount;
    s.gAgentDisplayName = MakeTable<std::string>(count);
    s.gAgentFirstDisplayName = MakeTable<std::string>(count);
    s.gNameWork = MakeTable<int>(count);
    BuildNames(s, s.gAgentFirstName, s.gAgentLastName, s.gAgentFirstDisplayName);
    s.gNameWork = MakeTable<int>(count);
    BuildNames(s, s.gAgentLastName, s.gAgentFirstName, s.gAgentDisplayName);
}

void RenameScheduleCells(WorkingState& s, const std::vector<DisplayNameChange>& changes)
{
    std::unordered_map<std::string, std::string> renames;
    std::unordered_set<std::string> ambiguous;
    for (const DisplayNameChange& c : changes) {
        if (c.from.empty() || c.from == LEAVE_EMPTY) continue;
        const auto [at, added] = renames.emplace(c.from, c.to);
        if (!added && at->second != c.to) ambiguous.insert(c.from);
    }
    for (const std::string& name : ambiguous) renames.erase(name);
    std::erase_if(renames, [](const auto& r) { return r.first == r.second; });
    if (renames.empty()) return;

    Table3<std::string>& grid = s.gSchedule;
    for (int d = grid.Lower(0); d <= grid.Upper(0); ++d)
        for (int sh = grid.Lower(1); sh <= grid.Upper(1); ++sh)
            for (int k = grid.Lower(2); k <= grid.Upper(2); ++k)
                if (const auto found = renames.find(grid(d, sh, k)); found != renames.end())
                    grid.Set(found->second, d, sh, k);
}

ShiftsWithoutAgent FindShiftsWithoutAgent(const WorkingState& s)
{
    std::unordered_set<std::string_view> agents;
    for (int a = 1; a <= s.gAgentCount; ++a) agents.insert(s.gAgentDisplayName(a));

    ShiftsWithoutAgent found;
    const int days = std::clamp(s.gDaysInMonth(s.gCurrentMonth), 0, MAX_DAY);
    for (int d = 1; d <= days; ++d) {
        const int w = s.WeekdayOfDay(d);
        const int shifts = std::clamp(s.gShiftCount(w), 0, MAX_SHIFT);
        for (int sh = 1; sh <= shifts; ++sh) {
            const int slots = std::clamp(s.gShiftStaff(w, sh), 0, MAX_SLOT);
            for (int k = 0; k <= slots; ++k) {
                const std::string& text = s.gSchedule(d, sh, k);
                // A slot of blanks holds no name (the exports blank "Leave empty" that way).
                if (text.find_first_not_of(' ') == std::string::npos || text == LEAVE_EMPTY) continue;
                if (agents.contains(text)) continue;
                ++found.shifts;
                if (std::find(found.names.begin(), found.names.end(), text) == found.names.end())
                    found.names.push_back(text);
            }
        }
    }
    return found;
}

}  // namespace kesta
