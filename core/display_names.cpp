#include "core/display_names.h"

#include <string>
#include <vector>

#include "core/utf8.h"

namespace kesta {

namespace {

// Two members whose other names never differ stop the search here; both then
// show their whole other name.
constexpr std::size_t MAX_PREFIX = 1000;

// The smallest start length at which the given names differ pairwise, at most
// MAX_PREFIX + 1.
std::size_t DistinguishingLength(const std::vector<std::vector<std::string>>& names)
{
    std::size_t n = 1;
    for (std::size_t p = 0; p < names.size(); ++p) {
        for (std::size_t q = p + 1; q < names.size(); ++q) {
            const auto& a = names[p];
            const auto& b = names[q];
            // Starts of length m are equal while m <= the common start and,
            // once past the shorter name, only when both names are equal.
            std::size_t common = 0;
            while (common < a.size() && common < b.size() && a[common] == b[common]) ++common;
            const std::size_t need = a.size() == b.size() && common == a.size() ? MAX_PREFIX + 1 : common + 1;
            if (need > n) n = need;
        }
    }
    return n > MAX_PREFIX + 1 ? MAX_PREFIX + 1 : n;
}

void BuildNames(WorkingState& s, const Table1<std::string>& base, const Table1<std::string>& other,
                Table1<std::string>& out)
{
    for (int i = 1; i <= s.gAgentCount; ++i) {
        // The group: agent i first, then its namesakes in list order.
        int k = 0;
        s.gNameWork.Set(i, 0);
        for (int j = 1; j <= s.gAgentCount; ++j)
            if (j != i && base(j) == base(i)) s.gNameWork.Set(j, ++k);
        if (k == 0) {
            out.Set(base(i), i);
            continue;
        }
        std::vector<std::vector<std::string>> others;
        for (int g = 0; g <= k; ++g) others.push_back(SplitCodePoints(other(s.gNameWork(g))));
        const std::size_t n = DistinguishingLength(others);
        out.Set(base(i) + " (" + CodePointPrefix(other(i), n) + ".)", i);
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

}  // namespace kesta
