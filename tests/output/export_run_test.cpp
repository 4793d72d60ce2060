#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "core/mail_profile.h"
#include "core/text_utils.h"
#include "output/export_run.h"
#include "output/meeting_requests.h"
#include "platform/scripted_services.h"
#include "tests/output/export_fixture.h"
#include "tests/output/mail_fixture.h"
#include "tests/output/mail_test_server.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

using test::ExportHub;
using test::ReadAll;
using test::TempDir;

constexpr int QUESTION = 308;

// The export reads the mail profile file when it runs: each run has its own,
// with a profile "Office" that can send (nothing is sent by these checks).
constexpr const char* SENDING_PROFILE =
    "[Profiles]\r\nDefaultProfile=Office\r\n\r\n[Office]\r\nSMTP "
    "URL=smtp://127.0.0.1:1\r\nFrom=manager@example.com\r\n";

struct ExportRun {
    explicit ExportRun(std::array<int, 6> boxes, const std::string& profileFile = SENDING_PROFILE)
    {
        test::SmallMonth(s);
        s.gLogFile = dir.File("Kesta40.log");
        s.gPrintBoxes = boxes;
        ::mkdir((config.path() + "/kesta40").c_str(), 0700);
        if (!profileFile.empty()) test::WriteAll(MailProfileFile(), profileFile);
    }
    std::string Log() const { return ReadAll(s.gLogFile); }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const auto& m : platform.messages.asked) out.push_back(m.text);
        return out;
    }
    TempDir dir;
    TempDir config;
    test::ScopedEnv xdg{"XDG_CONFIG_HOME", config.path()};
    WorkingState s;
    MailSession mail;
    ScriptedPlatform platform;
    ExportHub hub;
    HubScope hubScope{hub};
};

std::string AddressQuestion(const std::string& lead, const std::string& list, const std::string& closing)
{
    return WrapMessage(lead) + "\r\n" + list + "\r\n\r\n" + WrapMessage(closing);
}

TEST(ExportChecks, NothingTickedDoesNothing)
{
    ExportRun run({1, 1, 1, 0, 0, 0});
    const auto before = run.s.gSchedule;
    cmdExport_Click(run.s, run.mail);
    EXPECT_TRUE(run.platform.messages.asked.empty());
    EXPECT_TRUE(run.platform.files.requests.empty());
    EXPECT_TRUE(run.hub.calls.empty());
    EXPECT_EQ(run.Log(), "");
    EXPECT_TRUE(run.s.gSchedule == before);
}

TEST(ExportChecks, NoProfileUnticksEmailAndTheRunStillStartsAndEnds)
{
    ExportRun run({0, 0, 0, 1, 0, 0}, "");
    // What start-up found does not count: the file is read when Export runs.
    run.s.gMapiProfile = "Office";
    cmdExport_Click(run.s, run.mail);
    ASSERT_EQ(run.platform.messages.asked.size(), 1u);
    EXPECT_EQ(run.platform.messages.asked[0].text,
              WrapMessage("No mail profile could be found.  Please set up your e-mail account in " + run.config.path() +
                          "/kesta40/mail.ini and retry."));
    EXPECT_EQ(run.platform.messages.asked[0].style, 48);
    EXPECT_EQ(run.s.gPrintBoxes[3], 0);
    EXPECT_NE(run.Log().find("Exporting the schedule for March\r\n"), std::string::npos);
    EXPECT_EQ(run.hub.calls,
              (std::vector<std::string>{"choices", "status Exporting the schedule . . .", "disable", "enable"}));
    EXPECT_FALSE(run.platform.busy.IsBusy());
}

TEST(ExportChecks, AProfileThatCannotSendUnticksOutlook)
{
    // A default profile without an SMTP URL: there is a profile, but no
    // invitation can go out with it.
    ExportRun run({0, 0, 0, 0, 1, 0}, "[Profiles]\r\nDefaultProfile=Office\r\n\r\n[Office]\r\nFrom=a@example.com\r\n");
    run.s.gOutlookInstalled = true;
    cmdExport_Click(run.s, run.mail);
    ASSERT_EQ(run.platform.messages.asked.size(), 1u);
    EXPECT_EQ(run.platform.messages.asked[0].text,
              WrapMessage("Meeting requests need a mail profile with an SMTP URL and a From address.  Please set up "
                          "your e-mail account in " +
                          run.config.path() + "/kesta40/mail.ini and retry."));
    EXPECT_EQ(run.s.gPrintBoxes[4], 0);
}

TEST(ExportChecks, AddressQuestionsSingularAndPlural)
{
    struct Case {
        const char* what;
        std::array<int, 6> boxes;
        int withoutAddress;  // agents 1.. have no address
        std::vector<std::string> texts;
    } cases[] = {
        {"one agent, e-mail",
         {0, 0, 0, 1, 0, 0},
         1,
         {AddressQuestion("The following agent does not have an e-mail address configured:", "\r\n     John Smith",
                          "The schedule will not be sent to this agent.  Are you sure you want to continue?")}},
        {"two agents, e-mail",
         {0, 0, 0, 1, 0, 0},
         2,
         {AddressQuestion(
             "The following agents do not have e-mail addresses configured:", "\r\n     John Smith\r\n     Paul Smith",
             "The schedule will not be sent to these agents.  Are you sure you want to continue?")}},
        {"one agent, e-mail and Outlook: asked in both",
         {0, 0, 0, 1, 1, 0},
         1,
         {AddressQuestion("The following agent does not have an e-mail address configured:", "\r\n     John Smith",
                          "The schedule will not be sent to this agent.  Are you sure you want to continue?"),
          AddressQuestion(
              "The following agent does not have an Outlook e-mail address configured:", "\r\n     John Smith",
              "Appointments will not be created for this agent.  Are you sure you want to continue?")}},
        {"three agents, Outlook",
         {0, 0, 0, 0, 1, 0},
         3,
         {AddressQuestion("The following agents do not have Outlook e-mail addresses configured:",
                          "\r\n     John Smith\r\n     Paul Smith\r\n     Ann Jones",
                          "Appointments will not be created for these agents.  Are you sure you want to continue?")}},
        {"no agent without address: no question", {0, 0, 0, 1, 0, 0}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExportRun run(c.boxes);
        for (int a = 1; a <= 3; ++a)
            run.s.gAgentEmail.Set(a <= c.withoutAddress ? std::string() : "a" + std::to_string(a) + "@x.example", a);
        run.s.gShiftText.Set(std::string("8am-noon"), 1, 1);  // no shift question here
        // Answer No to the last question: the command ends there.
        for (std::size_t i = 0; i + 1 < c.texts.size(); ++i) run.platform.messages.QueueAnswer(ANSWER_YES);
        run.platform.messages.QueueAnswer(ANSWER_NO);
        if (!c.texts.empty()) {
            cmdExport_Click(run.s, run.mail);
            std::vector<std::string> asked;
            for (const auto& m : run.platform.messages.asked) {
                asked.push_back(m.text);
                EXPECT_EQ(m.style, QUESTION);
            }
            EXPECT_EQ(asked, c.texts);
            EXPECT_EQ(run.Log(), "");  // No ended the command: no run
            EXPECT_TRUE(run.hub.calls.empty());
        } else {
            EXPECT_EQ(AgentsWithoutAddress(run.s).count, 0);
        }
    }
}

TEST(ExportChecks, ShiftQuestionsAndTheFileDialog)
{
    const std::string outlookOne = WrapMessage(
        "The following shift could not be interpreted.  Non-standard shift notations will prevent Outlook "
        "appointments from being created.  An acceptable format would be '9am-11:30am'.");
    const std::string creatorTwo = WrapMessage(
        "The following shifts could not be interpreted.  Non-standard shift notations will prevent Calendar Creator "
        "entries from being created.  An acceptable format would be '9am-11:30am'.");
    {
        SCOPED_TRACE("Outlook and Calendar Creator: asked twice, No after the file dialog writes nothing");
        ExportRun run({0, 0, 0, 0, 1, 1});
        for (int a = 1; a <= 3; ++a) run.s.gAgentEmail.Set("a" + std::to_string(a) + "@x.example", a);
        run.platform.messages.QueueAnswer(ANSWER_YES);
        run.platform.messages.QueueAnswer(ANSWER_NO);
        const std::string path = run.dir.File("chosen.csv");
        run.platform.files.QueuePath(path);
        run.s.gShiftCount.Set(1, 2);
        run.s.gShiftText.Set(std::string("Lates"), 2, 1);
        cmdExport_Click(run.s, run.mail);
        ASSERT_EQ(run.platform.messages.asked.size(), 2u);
        const std::string list = "\r\n     Monday, Mornings\r\n     Tuesday, Lates";
        EXPECT_EQ(run.platform.messages.asked[0].text,
                  WrapMessage("The following shifts could not be interpreted.  Non-standard shift notations will "
                              "prevent Outlook appointments from being created.  An acceptable format would be "
                              "'9am-11:30am'.") +
                      "\r\n" + list + "\r\n\r\nAre you sure you want to continue?");
        EXPECT_EQ(run.platform.messages.asked[1].text,
                  creatorTwo + "\r\n" + list + "\r\n\r\nAre you sure you want to continue?");
        ASSERT_EQ(run.platform.files.requests.size(), 1u);
        const auto& request = run.platform.files.requests[0];
        EXPECT_EQ(request.title, "Export to Calendar Creator format");
        EXPECT_EQ(request.fileName, "2024 March.csv");
        EXPECT_EQ(request.filter, "Calendar Creator export files (*.csv);;All files (*.*)");
        EXPECT_EQ(test::ReadAll(path), "");
        EXPECT_EQ(run.Log(), "");
    }
    {
        SCOPED_TRACE("one rejected text, Outlook only");
        ExportRun run({0, 0, 0, 0, 1, 0});
        for (int a = 1; a <= 3; ++a) run.s.gAgentEmail.Set("a" + std::to_string(a) + "@x.example", a);
        run.platform.messages.QueueAnswer(ANSWER_NO);
        cmdExport_Click(run.s, run.mail);
        ASSERT_EQ(run.platform.messages.asked.size(), 1u);
        EXPECT_EQ(run.platform.messages.asked[0].text,
                  outlookOne + "\r\n\r\n     Monday, Mornings\r\n\r\nAre you sure you want to continue?");
    }
    {
        SCOPED_TRACE("a cancelled dialog ends the command silently; the next dialog starts in the last folder");
        ExportRun run({0, 0, 0, 0, 0, 1});
        run.platform.files.QueuePath(std::nullopt);
        cmdExport_Click(run.s, run.mail);
        EXPECT_TRUE(run.platform.messages.asked.empty());
        EXPECT_EQ(run.Log(), "");
        ASSERT_EQ(run.platform.files.requests.size(), 1u);
        EXPECT_FALSE(run.platform.files.requests[0].folder.empty());

        run.s.gShiftText.Set(std::string("8am-noon"), 1, 1);
        run.platform.files.QueuePath(run.dir.File("first.csv"));
        cmdExport_Click(run.s, run.mail);
        run.platform.files.QueuePath(std::nullopt);
        cmdExport_Click(run.s, run.mail);
        EXPECT_EQ(run.platform.files.requests.back().folder, run.dir.path());
    }
}

TEST(ExportRun, GridComesBackAsItWas)
{
    ExportRun run({0, 0, 0, 0, 0, 1});
    run.s.gShiftText.Set(std::string("8am-noon"), 1, 1);
    // A "Leave empty" on a holiday, and a cell that already held ten blanks:
    // the run must leave both alone.
    run.s.gSchedule.Set(std::string(LEAVE_EMPTY), 15, 1, 1);
    run.s.gSchedule.Set(std::string("          "), 9, 1, 0);
    const auto before = run.s.gSchedule;

    run.platform.files.QueuePath(run.dir.File("grid.csv"));
    cmdExport_Click(run.s, run.mail);
    EXPECT_TRUE(run.s.gSchedule == before);
    EXPECT_EQ(run.s.gSchedule(8, 1, 0), LEAVE_EMPTY);
    EXPECT_EQ(run.s.gSchedule(9, 1, 0), "          ");

    // While the run is on, the placeholder is blank.
    WorkingState s = run.s;
    const auto cells = BlankLeaveEmptySlots(s);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(s.gSchedule(8, 1, 0), "          ");
    EXPECT_EQ(s.gSchedule(15, 1, 1), LEAVE_EMPTY);
    RestoreLeaveEmptySlots(s, cells);
    EXPECT_TRUE(s.gSchedule == before);

    EXPECT_EQ(run.hub.calls.front(), "status Exporting the schedule . . .");
    EXPECT_EQ(run.hub.calls.back(), "enable");
    EXPECT_FALSE(run.platform.busy.IsBusy());
}

TEST(ExportRun, AnAgentWithoutADisplayNameHoldsNoCell)
{
    // Paul Smith has an address but no display name; the month has blank
    // slots on every Friday. All three exports run.
    test::MailTestServer server;
    ASSERT_TRUE(server.running());
    test::MailFixture mail(server.url());
    WorkingState& s = mail.state;
    test::SmallMonth(s);
    s.gPrintBoxes = {0, 0, 0, 1, 1, 1};
    s.gOutlookInstalled = true;
    s.gAgentEmail.Set(std::string("john.smith@example.com"), 1);
    s.gAgentEmail.Set(std::string("paul.smith@example.com"), 2);
    s.gAgentEmail.Set(std::string("ann.jones@example.com"), 3);
    s.gAgentDisplayName.Set(std::string(), 2);
    s.gEmailBody = "Your shifts:";
    ScriptedPlatform platform;
    ExportHub hub;
    HubScope hubScope(hub);
    const std::string path = mail.dataFolder() + "/march.csv";
    platform.files.QueuePath(path);
    for (int answer : {ANSWER_YES, ANSWER_YES, ANSWER_NO, ANSWER_NO}) platform.messages.QueueAnswer(answer);
    cmdExport_Click(s, mail.session);

    // Only the e-mail, with the lead-in and no duty line.
    int toPaul = 0;
    for (const auto& m : server.Messages()) {
        if (m.recipients != std::vector<std::string>{"paul.smith@example.com"}) continue;
        ++toPaul;
        EXPECT_EQ(m.Body(), "\r\nYour shifts:\r\n\r\n");
    }
    EXPECT_EQ(toPaul, 1);
    // No entry line whose name is blank.
    const std::string file = ReadAll(path);
    ASSERT_FALSE(file.empty());
    for (auto at = file.find(",1,Kesta schedule ,,"); at != std::string::npos;
         at = file.find(",1,Kesta schedule ,,", at + 1)) {
        const auto name = file.rfind(',', at - 1);
        EXPECT_NE(file.substr(name + 1, at - name - 1).find_first_not_of(' '), std::string::npos)
            << file.substr(name, at - name);
    }
}

TEST(ExportRun, MailSetUpWhileTheProgramRunsIsUsedByTheNextExport)
{
    test::MailTestServer server;
    ASSERT_TRUE(server.running());
    test::MailFixture mail(server.url());
    const std::string profileFile = test::ReadAll(MailProfileFile());
    ASSERT_EQ(std::remove(MailProfileFile().c_str()), 0);
    WorkingState& s = mail.state;
    // Start-up found no profile.
    s.gMapiProfile = GetDefaultMapiProfile();
    s.gOutlookInstalled = DefaultProfileCanSend();
    test::SmallMonth(s);
    for (int a = 1; a <= 3; ++a) s.gAgentEmail.Set("agent" + std::to_string(a) + "@example.com", a);
    s.gShiftText.Set(std::string("8am-noon"), 1, 1);
    ScriptedPlatform platform;
    ExportHub hub;
    HubScope hubScope(hub);

    s.gPrintBoxes = {0, 0, 0, 1, 1, 0};
    cmdExport_Click(s, mail.session);
    const std::string file = mail.configFolder() + "/kesta40/mail.ini";
    ASSERT_EQ(platform.messages.asked.size(), 2u);
    EXPECT_EQ(platform.messages.asked[0].text, WrapMessage(NoMailProfileMessage()));
    EXPECT_EQ(platform.messages.asked[1].text, WrapMessage(NoInvitationProfileMessage()));
    for (const auto& m : platform.messages.asked) {
        EXPECT_NE(m.text.find(file), std::string::npos) << m.text;
        EXPECT_EQ(m.text.find("Outlook"), std::string::npos) << m.text;
        EXPECT_EQ(m.text.find("MAPI"), std::string::npos) << m.text;
    }
    EXPECT_TRUE(server.Messages().empty());

    // The person writes the file and exports again, without a restart: three
    // e-mails and the ten invitations of the month's held slots.
    test::WriteAll(MailProfileFile(), profileFile);
    platform.messages.asked.clear();
    s.gPrintBoxes = {0, 0, 0, 1, 1, 0};
    cmdExport_Click(s, mail.session);
    EXPECT_TRUE(platform.messages.asked.empty());
    EXPECT_EQ(s.gExportResults, "");
    EXPECT_EQ(server.Messages().size(), 13u);
}

// The person saves the mail profile file while the export runs (a question
// of its checks or a phase's results is open): the export goes on by the file
// as it read it when it began, whole, never its profile name from one version
// and the settings from the other; the next export reads it anew.
TEST(ExportRun, AProfileFileSavedDuringAnExportIsNotMixedIn)
{
    test::MailTestServer before, after;
    ASSERT_TRUE(before.running());
    ASSERT_TRUE(after.running());
    // The new version renames the default and sends the old name elsewhere.
    const std::string rewritten = "[Profiles]\r\nDefaultProfile=Home\r\n\r\n[Home]\r\nSMTP URL=" + after.url() +
                                  "\r\nFrom=home@example.com\r\n\r\n[Office]\r\nSMTP URL=" + after.url() +
                                  "\r\nFrom=other@example.com\r\n";
    struct Case {
        const char* what;
        std::array<int, 6> boxes;
        int savedAt;  // the question open when the file is saved, counted from 1
        std::size_t messages;
    } cases[] = {
        // John's and Ann's e-mails; Paul has no address.
        {"e-mail, saved while a check asks about Paul", {0, 0, 0, 1, 0, 0}, 1, 2},
        // John's five invitations and Ann's two (her "Mornings" cannot go).
        {"meeting requests, saved while a check asks about Paul", {0, 0, 0, 0, 1, 0}, 1, 7},
        // The checks ask three questions; the fourth is the e-mail phase's results.
        {"both, saved between the phases", {0, 0, 0, 1, 1, 0}, 4, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempHome home;  // the invitations' settings store
        test::MailFixture mail(before.url());
        WorkingState& s = mail.state;
        test::SmallMonth(s);
        s.gAgentEmail.Set(std::string("john.smith@example.com"), 1);
        s.gAgentEmail.Set(std::string("ann.jones@example.com"), 3);
        ScriptedPlatform platform;
        ExportHub hub;
        HubScope hubScope(hub);
        const std::size_t sentBefore = before.Messages().size();
        const std::size_t sentAfter = after.Messages().size();

        int open = 0;
        SetAnswerWait(
            [&](int) {
                if (++open == c.savedAt) test::WriteAll(MailProfileFile(), rewritten);
            },
            0);
        for (int i = 0; i < 3; ++i) platform.messages.QueueAnswer(ANSWER_YES);
        s.gPrintBoxes = c.boxes;
        cmdExport_Click(s, mail.session);
        SetAnswerWait(nullptr, 0);

        ASSERT_GE(open, c.savedAt);
        EXPECT_EQ(s.gMapiProfile, "Office");
        const auto mails = before.Messages();
        ASSERT_EQ(mails.size(), sentBefore + c.messages);
        for (std::size_t i = sentBefore; i < mails.size(); ++i) EXPECT_EQ(mails[i].from, "manager@example.com");
        EXPECT_EQ(after.Messages().size(), sentAfter);
        EXPECT_EQ(mail.Log().find("Unable to open MAPI session"), std::string::npos) << mail.Log();

        // The next export goes by the file as it is now.
        for (int i = 0; i < 3; ++i) platform.messages.QueueAnswer(ANSWER_YES);
        s.gPrintBoxes = c.boxes;
        cmdExport_Click(s, mail.session);
        EXPECT_EQ(s.gMapiProfile, "Home");
        EXPECT_EQ(before.Messages().size(), sentBefore + c.messages);
        const auto later = after.Messages();
        ASSERT_EQ(later.size(), sentAfter + c.messages);
        for (std::size_t i = sentAfter; i < later.size(); ++i) EXPECT_EQ(later[i].from, "home@example.com");
    }
}

}  // namespace
}  // namespace kesta
