#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/display_names.h"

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
