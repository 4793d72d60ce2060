#include "mainwindow/agent_editor.h"

#include <gtest/gtest.h>

#include <string>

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
// refused with the message a "|" gets, the panel stays open on that box, and
// neither the agents nor the working file change.
TEST(AgentPanelOk, APastedControlCharacterIsRefusedLikeTheFieldSeparator)
{
    struct Case {
        const char* what;
        int mode;
        AgentTexts texts;
        AgentField focus;
    } cases[] = {
        {"form feed in a first name", AGENT_EDIT_ADD, {"Ann\fe", "Zeller", ""}, AgentField::FirstName},
        {"escape sequence in a last name", AGENT_EDIT_CHANGE, {"Bob", "\x1b[1mBaker", ""}, AgentField::LastName},
        {"NUL in an address", AGENT_EDIT_ADD, {"Cy", "Cole", "cy@example.com\0"s}, AgentField::Email},
        {"tab between names", AGENT_EDIT_CHANGE, {"Bob\tby", "Baker", ""}, AgentField::FirstName},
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

        const AgentOkResult r = AgentPanelOk(s, c.mode, c.texts, 0);

        EXPECT_EQ(r.outcome, AgentOkOutcome::StayOpen);
        EXPECT_EQ(r.focus, c.focus);
        ASSERT_EQ(platform.messages.asked.size(), 1u);
        EXPECT_EQ(platform.messages.asked[0].text, WrapMessage(FIELD_BREAKING_TEXT_MESSAGE));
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

}  // namespace
}  // namespace kesta
