#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/display_names.h"
#include "core/utf8.h"

namespace kesta {
namespace {

struct Agent {
    std::string last, first;
};

WorkingState WithAgents(const std::vector<Agent>& agents)
{
    WorkingState s;
    s.gAgentCount = static_cast<int>(agents.size());
    s.ResetAgentTables();
    for (int i = 1; i <= s.gAgentCount; ++i) {
        s.gAgentLastName.Set(agents[i - 1].last, i);
        s.gAgentFirstName.Set(agents[i - 1].first, i);
    }
    BuildAgentDisplayNames(s);
    return s;
}

TEST(DisplayNames, NamingRule)
{
    struct Case {
        const char* what;
        std::vector<Agent> agents;
        std::vector<std::string> display;       // last-name display names
        std::vector<std::string> firstDisplay;  // first-name display names
    } cases[] = {
        {"initials differ", {{"Smith", "John"}, {"Smith", "Paul"}}, {"Smith (J.)", "Smith (P.)"}, {"John", "Paul"}},
        {"third letter differs",
         {{"Smith", "John"}, {"Smith", "Joe"}},
         {"Smith (Joh.)", "Smith (Joe.)"},
         {"John", "Joe"}},
        {"one name starts the other",
         {{"Smith", "Jo"}, {"Smith", "John"}},
         {"Smith (Jo.)", "Smith (Joh.)"},
         {"Jo", "John"}},
        {"group of three shares one length",
         {{"Smith", "Adam"}, {"Smith", "Alan"}, {"Smith", "Bob"}},
         {"Smith (Ad.)", "Smith (Al.)", "Smith (Bo.)"},
         {"Adam", "Alan", "Bob"}},
        {"first-name namesakes",
         {{"Smith", "John"}, {"Stone", "John"}},
         {"Smith", "Stone"},
         {"John (Sm.)", "John (St.)"}},
        {"groups are independent",
         {{"Smith", "Adam"}, {"Smith", "Alan"}, {"Jones", "Bill"}, {"Jones", "Carl"}},
         {"Smith (Ad.)", "Smith (Al.)", "Jones (B.)", "Jones (C.)"},
         {"Adam", "Alan", "Bill", "Carl"}},
        {"case matters", {{"Smith", "John"}, {"smith", "John"}}, {"Smith", "smith"}, {"John (S.)", "John (s.)"}},
        {"identical agents show whole names",
         {{"Smith", "John"}, {"Smith", "John"}},
         {"Smith (John.)", "Smith (John.)"},
         {"John (Smith.)", "John (Smith.)"}},
        // Starts are counted in characters: "É" is two bytes but one letter.
        {"prefixes in characters",
         {{"Müller", "Émile"}, {"Müller", "Éric"}},
         {"Müller (Ém.)", "Müller (Ér.)"},
         {"Émile", "Éric"}},
        {"an empty first name", {{"Smith", ""}, {"Smith", "Al"}}, {"Smith (.)", "Smith (A.)"}, {"", "Al"}},
        // The closest pair of a group need not be neighbours in the list.
        {"closest pair apart in the list",
         {{"Smith", "Bob"}, {"Smith", "Adam"}, {"Smith", "Bobby"}, {"Jones", "Carl"}},
         {"Smith (Bob.)", "Smith (Adam.)", "Smith (Bobb.)", "Jones"},
         {"Bob", "Adam", "Bobby", "Carl"}},
        {"identical agents apart in the list",
         {{"Smith", "Al"}, {"Smith", "Bo"}, {"Smith", "Al"}},
         {"Smith (Al.)", "Smith (Bo.)", "Smith (Al.)"},
         {"Al (Smith.)", "Bo", "Al (Smith.)"}},
        {"no agents", {}, {}, {}},
    };
    for (const auto& c : cases) {
        const WorkingState s = WithAgents(c.agents);
        EXPECT_EQ(s.gAgentDisplayName.Upper(), s.gAgentCount) << c.what;
        EXPECT_EQ(s.gAgentFirstDisplayName.Upper(), s.gAgentCount) << c.what;
        EXPECT_EQ(s.gAgentDisplayName(0), "") << c.what;
        for (int i = 1; i <= s.gAgentCount; ++i) {
            EXPECT_EQ(s.gAgentDisplayName(i), c.display[i - 1]) << c.what << " agent " << i;
            EXPECT_EQ(s.gAgentFirstDisplayName(i), c.firstDisplay[i - 1]) << c.what << " agent " << i;
        }
    }
}

// Names that agree in their first thousand characters are never told apart by
// a longer start: the search stops and both show the whole other name.
TEST(DisplayNames, SearchStopsAfterAThousandCharacters)
{
    const std::string stem(1200, 'a');
    const WorkingState s = WithAgents({{"Smith", stem + "x"}, {"Smith", stem + "y"}});
    EXPECT_EQ(s.gAgentDisplayName(1), "Smith (" + std::string(1001, 'a') + ".)");
    EXPECT_EQ(s.gAgentDisplayName(2), s.gAgentDisplayName(1));
}

// The naming rule as it reads, for the group of one last name: starting at
// 1, lengthen the start while any pair of the group still has equal starts of
// their first names, and give up past a thousand.
std::size_t LengthByTheRule(const std::vector<Agent>& agents, const std::string& last)
{
    std::vector<std::string> others;
    for (const Agent& a : agents)
        if (a.last == last) others.push_back(a.first);
    std::size_t n = 1;
    for (bool again = true; again && n <= 1000;) {
        std::vector<std::string> starts;
        for (const auto& o : others) starts.push_back(CodePointPrefix(o, n));
        again = false;
        for (std::size_t p = 0; p < starts.size() && !again; ++p)
            for (std::size_t q = p + 1; q < starts.size() && !again; ++q) again = starts[p] == starts[q];
        if (again) ++n;
    }
    return n;
}

TEST(DisplayNames, LargeGroupsFollowTheRule)
{
    // Short names from a few letters (one of them two bytes, one a stray byte)
    // make many namesakes, shared starts and identical names.
    const std::vector<std::string> letters = {"a", "b", "\xC3\xA9", "\xFF"};
    std::mt19937 g(7);
    for (int round = 0; round < 20; ++round) {
        std::vector<Agent> agents;
        // Small groups mostly find a length; large ones mostly hold identical names.
        const int count = 2 + static_cast<int>(g() % (round % 2 == 0 ? 8u : 60u));
        for (int a = 0; a < count; ++a) {
            Agent agent{g() % 3 == 0 ? "Jones" : "Smith", ""};
            for (std::size_t len = g() % 8; len > 0; --len) agent.first += letters[g() % letters.size()];
            agents.push_back(agent);
        }
        const WorkingState s = WithAgents(agents);
        const std::map<std::string, std::size_t> length = {{"Jones", LengthByTheRule(agents, "Jones")},
                                                           {"Smith", LengthByTheRule(agents, "Smith")}};
        for (int i = 1; i <= count; ++i) {
            const Agent& a = agents[static_cast<std::size_t>(i - 1)];
            const bool alone =
                std::count_if(agents.begin(), agents.end(), [&](const Agent& b) { return b.last == a.last; }) == 1;
            const std::string expected =
                alone ? a.last : a.last + " (" + CodePointPrefix(a.first, length.at(a.last)) + ".)";
            ASSERT_EQ(s.gAgentDisplayName(i), expected) << "round " << round << " agent " << i;
        }
    }
}

TEST(DisplayNames, RebuiltAfresh)
{
    WorkingState s = WithAgents({{"Smith", "John"}, {"Smith", "Paul"}, {"Jones", "Ann"}});
    s.gAgentCount = 1;
    BuildAgentDisplayNames(s);
    EXPECT_EQ(s.gAgentDisplayName.Upper(), 1);
    EXPECT_EQ(s.gAgentDisplayName(1), "Smith");
    EXPECT_EQ(s.gAgentDisplayName(2), "");
}

}  // namespace
}  // namespace kesta
