#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/calendar.h"
#include "mainwindow/hub_view.h"
#include "wizard/agent_editor.h"

namespace kesta::wizard {
namespace {

// Agents by "last, first"; each agent carries marks made from its own first
// name's length, so that a mark left behind or carried off shows.
WorkingState Office(const std::vector<std::pair<std::string, std::string>>& names)
{
    WorkingState s;
    InitCalendarTables(s);
    s.gCurrentMonth = 2;
    s.gCurrentYear = 2027;
    s.gAgentCount = static_cast<int>(names.size());
    s.ResetAgentTables();
    s.ResetVacations();
    s.ResetRestrictions();
    for (int a = 1; a <= s.gAgentCount; ++a) {
        const auto& [last, first] = names[static_cast<std::size_t>(a - 1)];
        s.gAgentLastName.Set(last, a);
        s.gAgentFirstName.Set(first, a);
        s.gAgentEmail.Set(first + "@example.org", a);
        const int len = static_cast<int>(first.size());
        s.gVacation.Set(1, len, a);         // a day of the month
        s.gVacation.Set(1, 30 + a % 2, a);  // a day past February's end
        s.gRestriction.Set(1, len % 7, 1 + len % 6, a);
        s.gRestriction.Set(1, 0, 6, a);  // Sunday's sixth shift
    }
    return s;
}

// Each agent as "last, first <email> v<days> r<w.s ...>", in agent order.
std::vector<std::string> Rows(const WorkingState& s)
{
    std::vector<std::string> rows;
    for (int a = 1; a <= s.gAgentCount; ++a) {
        std::string row = AgentRowText(s, a) + " <" + s.gAgentEmail(a) + "> v";
        for (int d = 0; d <= MAX_DAY; ++d)
            if (s.gVacation(d, a) == 1) row += " " + std::to_string(d);
        row += " r";
        for (int w = 0; w <= 6; ++w)
            for (int sh = 0; sh <= MAX_SHIFT; ++sh)
                if (s.gRestriction(w, sh, a) == 1) row += " " + std::to_string(w) + "." + std::to_string(sh);
        rows.push_back(row);
    }
    return rows;
}

TEST(WizardAgentMoves, EveryAgentKeepsItsOwnMarks)
{
    // Ann (3 letters): day 3 and 31, restrictions 3.4 and 0.6; Bo (2): days 2, 30, 2.3, 0.6; ...
    const std::string ann = "Adams, Ann <Ann@example.org> v 3 31 r 0.6 3.4";
    const std::string bo = "Baker, Bo <Bo@example.org> v 2 30 r 0.6 2.3";
    const std::string cy = "Cole, Cyra <Cyra@example.org> v 4 31 r 0.6 4.5";

    {  // Added first, in the middle, last: the new agent has no marks.
        WorkingState s = Office({{"Baker", "Bo"}});
        EXPECT_EQ(CommitAdd(s, "Ann", "adams", ""), 0);  // sorts without regard to case
        EXPECT_EQ(CommitAdd(s, "Zed", "Zane", "z@x.org"), 2);
        EXPECT_EQ(CommitAdd(s, "Cy", "Baker", ""), 2);  // after the equal last name, by first name
        EXPECT_EQ(s.gEditAgentIndex, 2);
        EXPECT_EQ(Rows(s), (std::vector<std::string>{"adams, Ann <> v r", "Baker, Bo <Bo@example.org> v 2 31 r 0.6 2.3",
                                                     "Baker, Cy <> v r", "Zane, Zed <z@x.org> v r"}));
        EXPECT_EQ(s.gVacation.Upper(1), 4);
        EXPECT_EQ(s.gRestriction.Upper(2), 4);
    }
    {  // Renamed from first to last, and in place.
        WorkingState s = Office({{"Adams", "Ann"}, {"Baker", "Bo"}, {"Cole", "Cyra"}});
        EXPECT_EQ(CommitEdit(s, 0, "Ann", "Zorn", "new@x.org"), 2);
        EXPECT_EQ(Rows(s), (std::vector<std::string>{bo, cy, "Zorn, Ann <new@x.org> v 3 31 r 0.6 3.4"}));
        EXPECT_EQ(CommitEdit(s, 1, "CYRA", "cole", ""), 1);
        EXPECT_EQ(Rows(s)[1], "cole, CYRA <> v 4 31 r 0.6 4.5");
        EXPECT_FALSE(s.gEditSavedVacation.Sized());
        EXPECT_EQ(s.gAgentCount, 3);
    }
    {  // Deleted in the middle and at the end; the row to select follows.
        WorkingState s = Office({{"Adams", "Ann"}, {"Baker", "Bo"}, {"Cole", "Cyra"}});
        EXPECT_EQ(DeleteAgent(s, 1), 1);
        EXPECT_EQ(Rows(s), (std::vector<std::string>{ann, cy}));
        EXPECT_EQ(DeleteAgent(s, 1), 0);
        EXPECT_EQ(DeleteAgent(s, 0), -1);
        EXPECT_EQ(s.gAgentCount, 0);
        EXPECT_EQ(s.gVacation.Upper(1), 0);
        EXPECT_EQ(DeleteAgent(s, 0), -1);  // no row: nothing happens
        EXPECT_EQ(s.gAgentCount, 0);
    }
}

TEST(WizardAgentChecks, MessagesNameTheStoredAgent)
{
    WorkingState s = Office({{"smith", "JOHN"}, {"Young", "Yves"}, {"Ulm", "ursula"}});
    struct Case {
        const char* first;
        const char* last;
        int mode;
        int editedRow;
        int found;
        const char* message;
    } cases[] = {
        {"John", "Smith", AGENT_EDIT_ADD, -1, 1, "The list already contains a JOHN smith!"},
        {"yves", "YOUNG", AGENT_EDIT_ADD, -1, 2, "The list already contains an Yves Young!"},
        {"Yves", "Young", AGENT_EDIT_CHANGE, 0, 2, "The agent list already contains an Yves Young!"},
        {"Ursula", "Ulm", AGENT_EDIT_ADD, -1, 3, "The list already contains an ursula Ulm!"},
        // The row being edited is not compared with itself.
        {"John", "Smith", AGENT_EDIT_CHANGE, 0, 0, ""},
        {"John", "Smith ", AGENT_EDIT_ADD, -1, 0, ""},
    };
    for (const auto& c : cases) {
        const int k = FindDuplicate(s, c.first, c.last, c.mode, c.editedRow);
        EXPECT_EQ(k, c.found) << c.first << " " << c.last;
        if (k) {
            EXPECT_EQ(DuplicateMessage(s, c.mode, k), c.message);
        }
    }
    EXPECT_EQ(EmptyNameMessage(AGENT_EDIT_ADD), "Please enter first and last name.");
    EXPECT_EQ(EmptyNameMessage(AGENT_EDIT_CHANGE), "Please enter both the first and last name!");
    EXPECT_TRUE(NameMissing("", "Smith"));
    EXPECT_FALSE(NameMissing(" ", "Smith"));  // blanks count as text
    EXPECT_EQ(CapitalisationField({"Ann", "smith", ""}), AgentField::LastName);
    EXPECT_EQ(CapitalisationField({"McDONALD", "smith", ""}), AgentField::FirstName);
    EXPECT_EQ(CapitalisationField({"Ann", "Smith-Jones", ""}), AgentField::None);
    EXPECT_EQ(FieldBreakingFileLines({"Ann", "A|B", ""}), AgentField::LastName);
    EXPECT_EQ(FieldBreakingFileLines({"Ann", "Adams", "a@b\r\n"}), AgentField::Email);
    EXPECT_EQ(FieldBreakingFileLines({"Ann\fe", "Adams", ""}), AgentField::FirstName);
    EXPECT_EQ(FieldBreakingFileLines({"Ann", "Adams", "a@b.org"}), AgentField::None);
    EXPECT_EQ(DeleteQuestion(s, 1), "Are you sure you want to delete Yves Young?");
    EXPECT_EQ(ActivatedAgentFrameCaption(0), "Agent list  (no agents)");
    EXPECT_EQ(ActivatedAgentFrameCaption(1), "Agent list  (1 agent)");
    EXPECT_EQ(ActivatedAgentFrameCaption(12), "Agent list  (12 agents)");
}

}  // namespace
}  // namespace kesta::wizard
