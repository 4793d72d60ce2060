#include "core/agent_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/schedule_file.h"
#include "core/text_file.h"
#include "core/text_utils.h"
#include "platform/scripted_services.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

using namespace std::string_literals;

// OK of the agent panel with a text pasted together with a control character:
// refused like a "|", with the character named (it cannot be seen in the
// box), the panel stays open on that box, and neither the agents nor the
// working file change.
TEST(AgentPanelOk, APastedControlCharacterIsRefusedLikeTheFieldSeparator)
{
    struct Case {
        const char* what;
        int mode;
        AgentTexts texts;
        AgentField focus;
        const char* named;  // what the message says the text holds
    } cases[] = {
        {"form feed in a first name", AGENT_EDIT_ADD, {"Ann\fe", "Zeller", ""}, AgentField::FirstName, "a form feed"},
        {"escape sequence in a last name",
         AGENT_EDIT_CHANGE,
         {"Bob", "\x1b[1mBaker", ""},
         AgentField::LastName,
         "the control character U+001B"},
        {"NUL in an address",
         AGENT_EDIT_ADD,
         {"Cy", "Cole", "cy@example.com\0"s},
         AgentField::Email,
         "the control character U+0000"},
        {"tab between names", AGENT_EDIT_CHANGE, {"Bob\tby", "Baker", ""}, AgentField::FirstName, "a tab"},
        {"line end pasted after an address",
         AGENT_EDIT_ADD,
         {"Cy", "Cole", "cy@example.com\r\n"},
         AgentField::Email,
         "a line break"},
        {"vertical tab before a bar",
         AGENT_EDIT_ADD,
         {"Cy", "Co\vle|", ""},
         AgentField::LastName,
         "the control character U+000B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPlatform platform;
        test::TempDir dir;
        WorkingState s;
        InitCalendarTables(s);
        s.gIniFile = dir.File("Kesta40.ini");
        s.gLogFile = dir.File("Kesta40.log");
        s.gAgentCount = 1;
        s.ResetAgentTables();
        s.gAgentLastName.Set(std::string("Baker"), 1);
        s.gAgentFirstName.Set(std::string("Bob"), 1);

        const AgentOkResult r = AgentPanelOk(s, MAIN_AGENT_PANEL, c.mode, c.texts, 0);

        EXPECT_EQ(r.outcome, AgentOkOutcome::StayOpen);
        EXPECT_EQ(r.focus, c.focus);
        ASSERT_EQ(platform.messages.asked.size(), 1u);
        EXPECT_EQ(platform.messages.asked[0].text,
                  WrapMessage("Names and e-mail addresses cannot contain "s + c.named + ".  Please correct the text."));
        EXPECT_EQ(platform.messages.asked[0].style, MSG_OK_ONLY | MSG_EXCLAMATION);
        EXPECT_EQ(s.gAgentCount, 1);
        EXPECT_EQ(s.gAgentLastName(1), "Baker");
        EXPECT_EQ(s.gAgentFirstName(1), "Bob");
        EXPECT_FALSE(FileExists(s.gIniFile));
        // An edit is logged before its checks; the log keeps it on its line.
        const std::string log = test::ReadAll(s.gLogFile);
        EXPECT_EQ(log.find("Adding"), std::string::npos) << log;
        EXPECT_EQ(log.find_first_of("\f\x1b\t\0"s), std::string::npos) << log;
    }
}

// A small office in a temporary folder: agents by (last, first), each with
// marks made from its first name's length, so that a mark left behind or
// carried off shows.
struct Office {
    ScriptedPlatform platform;
    test::TempDir dir;
    WorkingState s;

    explicit Office(const std::vector<std::pair<std::string, std::string>>& names)
    {
        InitCalendarTables(s);
        s.gIniFile = dir.File("Kesta40.ini");
        s.gLogFile = dir.File("Kesta40.log");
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
    }

    std::string Log() const { return FileExists(s.gLogFile) ? test::ReadAll(s.gLogFile) : std::string(); }

    // Each agent as "last, first <email> v<days> r<w.s ...>", in agent order.
    std::vector<std::string> Rows() const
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
};

// The lines of a text joined by "|".
std::vector<std::string> Lines(const std::string& joined)
{
    std::vector<std::string> lines;
    for (std::size_t from = 0; from < joined.size();) {
        const std::size_t bar = joined.find('|', from);
        lines.push_back(joined.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    return lines;
}

// One OK in both programs' styles: the message each shows (wrapped or not),
// the log lines of the main program, what stays open or closes, and what is
// stored. Only the texts, their wrapping and the log differ.
TEST(AgentPanelOk, BothProgramsRunTheSameChecksInTheirOwnWords)
{
    const std::vector<std::pair<std::string, std::string>> office = {
        {"smith", "JOHN"}, {"Young", "Yves"}, {"Ulm", "ursula"}};
    const AgentPanelStyle* MAIN = &MAIN_AGENT_PANEL;
    const AgentPanelStyle* SETUP = &SETUP_AGENT_PANEL;
    struct Case {
        const char* what;
        const AgentPanelStyle* style;
        int mode;
        AgentTexts texts;
        int answer;  // to a question, if one comes
        AgentOkOutcome outcome;
        AgentField focus;
        const char* message;  // as shown, before wrapping in the main style
        const char* log;      // the main program's lines, "" for none
        int count;            // agents afterwards
    } cases[] = {
        {"add, empty first name",
         MAIN,
         AGENT_EDIT_ADD,
         {"", "Adams", ""},
         0,
         AgentOkOutcome::StayOpen,
         AgentField::FirstName,
         EMPTY_NAME_MESSAGE,
         "",
         3},
        {"add, empty first name",
         SETUP,
         AGENT_EDIT_ADD,
         {"", "Adams", ""},
         0,
         AgentOkOutcome::StayOpen,
         AgentField::FirstName,
         "Please enter first and last name.",
         "",
         3},
        {"edit, empty last name",
         MAIN,
         AGENT_EDIT_CHANGE,
         {"Ann", "", ""},
         0,
         AgentOkOutcome::StayOpen,
         AgentField::LastName,
         EMPTY_NAME_MESSAGE,
         "Editing Ann  in the agent list",
         3},
        {"edit, empty last name",
         SETUP,
         AGENT_EDIT_CHANGE,
         {"Ann", "", ""},
         0,
         AgentOkOutcome::StayOpen,
         AgentField::LastName,
         "Please enter both the first and last name!",
         "",
         3},
        {"blanks count as text",
         SETUP,
         AGENT_EDIT_ADD,
         {" ", "Adams", ""},
         0,
         AgentOkOutcome::Committed,
         AgentField::None,
         "",
         "",
         4},
        {"add, a duplicate named as stored",
         MAIN,
         AGENT_EDIT_ADD,
         {"John", "Smith", ""},
         0,
         AgentOkOutcome::Duplicate,
         AgentField::None,
         "The list already contains a JOHN smith.  Please enter a different name.",
         "Adding John Smith to the agent list|Agent list already contains a JOHN smith",
         3},
        {"add, a duplicate named as stored",
         SETUP,
         AGENT_EDIT_ADD,
         {"John", "Smith", ""},
         0,
         AgentOkOutcome::Duplicate,
         AgentField::None,
         "The list already contains a JOHN smith!",
         "",
         3},
        {"add, Y takes an",
         SETUP,
         AGENT_EDIT_ADD,
         {"yves", "YOUNG", ""},
         0,
         AgentOkOutcome::Duplicate,
         AgentField::None,
         "The list already contains an Yves Young!",
         "",
         3},
        {"edit, another agent's name",
         MAIN,
         AGENT_EDIT_CHANGE,
         {"Yves", "Young", ""},
         0,
         AgentOkOutcome::Duplicate,
         AgentField::None,
         "The agent list already contains an Yves Young.  Please enter a different name.",
         "Editing Yves Young in the agent list|Agent list already contains an Yves Young",
         3},
        {"edit, another agent's name",
         SETUP,
         AGENT_EDIT_CHANGE,
         {"Yves", "Young", ""},
         0,
         AgentOkOutcome::Duplicate,
         AgentField::None,
         "The agent list already contains an Yves Young!",
         "",
         3},
        {"edit, its own name in other case",
         SETUP,
         AGENT_EDIT_CHANGE,
         {"John", "Smith", ""},
         0,
         AgentOkOutcome::Committed,
         AgentField::None,
         "",
         "",
         3},
        {"a trailing blank is another name",
         MAIN,
         AGENT_EDIT_ADD,
         {"John", "Smith ", ""},
         0,
         AgentOkOutcome::Committed,
         AgentField::None,
         "",
         "Adding John Smith  to the agent list",
         4},
        {"lower case, Yes corrects it",
         MAIN,
         AGENT_EDIT_ADD,
         {"Ann", "adams", ""},
         ANSWER_YES,
         AgentOkOutcome::StayOpen,
         AgentField::LastName,
         CAPITALISATION_QUESTION,
         "Adding Ann adams to the agent list",
         3},
        {"lower case, No keeps it",
         SETUP,
         AGENT_EDIT_ADD,
         {"ann", "Adams", ""},
         ANSWER_NO,
         AgentOkOutcome::Committed,
         AgentField::None,
         CAPITALISATION_QUESTION,
         "",
         4},
        {"a bar refused in both",
         SETUP,
         AGENT_EDIT_ADD,
         {"Ann", "A|B", ""},
         0,
         AgentOkOutcome::StayOpen,
         AgentField::LastName,
         FIELD_BREAKING_TEXT_MESSAGE,
         "",
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.style == MAIN ? " (main)" : " (setup)"));
        Office o(office);
        if (c.answer) o.platform.messages.QueueAnswer(c.answer);

        const AgentOkResult r = AgentPanelOk(o.s, *c.style, c.mode, c.texts, 0);

        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.focus, c.focus);
        EXPECT_EQ(o.s.gAgentCount, c.count);
        const std::string message = c.message;
        if (message.empty()) {
            EXPECT_TRUE(o.platform.messages.asked.empty());
        } else {
            ASSERT_EQ(o.platform.messages.asked.size(), 1u);
            // The setup program wraps only the two texts it shares with the main one.
            const bool wrapped =
                c.style->wrapMessages || message == CAPITALISATION_QUESTION || message == FIELD_BREAKING_TEXT_MESSAGE;
            EXPECT_EQ(o.platform.messages.asked[0].text, wrapped ? WrapMessage(message) : message);
        }
        // The main program's lines, in order; the setup program writes none.
        const std::string log = o.Log();
        std::size_t at = 0;
        for (const std::string& line : Lines(c.log)) {
            at = log.find(line, at);
            EXPECT_NE(at, std::string::npos) << line << " in " << log;
        }
        if (std::string(c.log).empty()) {
            EXPECT_EQ(log, "");
        }
    }
}

// A committed OK stores the agent at its sorted place with its own marks;
// an edit carries the agent's marks to its new place, and the setup program
// keeps the earlier selection on the agent it was on after an Add.
TEST(AgentPanelOk, CommitsMoveEveryAgentWithItsOwnMarks)
{
    const std::string bo = "Baker, Bo <Bo@example.org> v 2 30 r 0.6 2.3";
    const std::string cy = "Cole, Cyra <Cyra@example.org> v 4 31 r 0.6 4.5";
    for (const AgentPanelStyle* style : {&MAIN_AGENT_PANEL, &SETUP_AGENT_PANEL}) {
        SCOPED_TRACE(style == &MAIN_AGENT_PANEL ? "main" : "setup");
        {  // Added first and last: the new agent has no marks.
            Office o(std::vector<std::pair<std::string, std::string>>{{"Baker", "Bo"}});
            o.platform.messages.QueueAnswer(ANSWER_NO);  // keep "adams" as typed
            AgentOkResult r = AgentPanelOk(o.s, *style, AGENT_EDIT_ADD, {"Ann", "adams", ""}, -1);
            EXPECT_EQ(r.position, 0);
            EXPECT_EQ(RowSelectedAfterOk(*style, r, AGENT_EDIT_ADD, 0), style->addKeepsSelection ? 1 : -1);
            r = AgentPanelOk(o.s, *style, AGENT_EDIT_ADD, {"Zed", "Zane", "z@x.org"}, -1);
            EXPECT_EQ(r.position, 2);
            EXPECT_EQ(RowSelectedAfterOk(*style, r, AGENT_EDIT_ADD, 1), style->addKeepsSelection ? 1 : -1);
            EXPECT_EQ(o.s.gEditAgentIndex, 2);
            EXPECT_EQ(o.Rows(),
                      (std::vector<std::string>{"adams, Ann <> v r", "Baker, Bo <Bo@example.org> v 2 31 r 0.6 2.3",
                                                "Zane, Zed <z@x.org> v r"}));
        }
        {  // Renamed from first to last; after an edit nothing is selected.
            Office o({{"Adams", "Ann"}, {"Baker", "Bo"}, {"Cole", "Cyra"}});
            const AgentOkResult r = AgentPanelOk(o.s, *style, AGENT_EDIT_CHANGE, {"Ann", "Zorn", "new@x.org"}, 0);
            EXPECT_EQ(r.position, 2);
            EXPECT_EQ(RowSelectedAfterOk(*style, r, AGENT_EDIT_CHANGE, 0), -1);
            EXPECT_EQ(o.Rows(), (std::vector<std::string>{bo, cy, "Zorn, Ann <new@x.org> v 3 31 r 0.6 3.4"}));
            EXPECT_FALSE(o.s.gEditSavedVacation.Sized());
        }
    }
}

// Delete in both styles: the question each asks, No changes nothing, Yes
// removes the agent with its marks; only the main program logs it and marks
// the working state changed.
TEST(AgentDelete, BothProgramsAskTheirOwnQuestion)
{
    const std::string ann = "Adams, Ann <Ann@example.org> v 3 31 r 0.6 3.4";
    const std::string cy = "Cole, Cyra <Cyra@example.org> v 4 31 r 0.6 4.5";
    struct Case {
        const AgentPanelStyle* style;
        const char* question;
    } cases[] = {
        {&MAIN_AGENT_PANEL,
         "Deleting an agent will erase any vacations and shift restrictions.  Are you sure you want "
         "to delete Bo Baker?"},
        {&SETUP_AGENT_PANEL, "Are you sure you want to delete Bo Baker?"},
    };
    for (const auto& c : cases) {
        const bool main = c.style == &MAIN_AGENT_PANEL;
        SCOPED_TRACE(main ? "main" : "setup");
        Office o({{"Adams", "Ann"}, {"Baker", "Bo"}, {"Cole", "Cyra"}});
        o.platform.messages.QueueAnswer(ANSWER_NO);
        EXPECT_FALSE(AgentDelete(o.s, *c.style, 1));
        EXPECT_EQ(o.s.gAgentCount, 3);
        o.platform.messages.QueueAnswer(ANSWER_YES);
        EXPECT_TRUE(AgentDelete(o.s, *c.style, 1));
        ASSERT_EQ(o.platform.messages.asked.size(), 2u);
        EXPECT_EQ(o.platform.messages.asked[1].text, main ? WrapMessage(c.question) : std::string(c.question));
        EXPECT_EQ(o.platform.messages.asked[1].style, MSG_YES_NO | MSG_QUESTION | MSG_DEFAULT_BUTTON2);
        EXPECT_EQ(o.Rows(), (std::vector<std::string>{ann, cy}));
        EXPECT_EQ(o.s.gAgentListIndex, 1);
        EXPECT_EQ(RowAfterDelete(o.s.gAgentCount, 1), 1);
        EXPECT_EQ(o.s.gDirty == DirtyState::Dirty, main);
        EXPECT_EQ(o.Log().find("Deleting Bo Baker") != std::string::npos, main);
        EXPECT_FALSE(AgentDelete(o.s, *c.style, 2));  // no row: nothing is asked
        EXPECT_EQ(o.platform.messages.asked.size(), 2u);
    }
}

}  // namespace
}  // namespace kesta
