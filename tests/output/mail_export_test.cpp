/*
 * Tests the e-mail export against a local SMTP test server. It covers the duty lines and body each
 * agent gets, who receives which message, and how refused, dropped, silent and non-SMTP servers or
 * an unusable mail library show in the results report and the log. It also checks that the
 * progress hub is left usable. EmailRun builds the shared setup: a small month in a mail fixture,
 * and three agents of whom the second has no address. A scripted platform takes queued answers to
 * the run's questions, in the order they are asked. cmdExport_Click runs a whole export; tests
 * that call a phase directly follow it with EndMailRun.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/text_utils.h"
#include "output/export_run.h"
#include "output/mail_export.h"
#include "output/meeting_requests.h"
#include "platform/curl_library.h"
#include "platform/scripted_services.h"
#include "platform/smtp_transport.h"
#include "tests/output/export_fixture.h"
#include "tests/output/mail_fixture.h"
#include "tests/output/mail_test_server.h"

namespace kesta {
namespace {

using test::ExportHub;
using test::MailFixture;
using test::MailTestServer;
using test::SilentListener;

// Matches may overlap, because each search starts one past the last match: "aa" is found twice in
// "aaa".
std::size_t Occurrences(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The small month with e-mail ticked: Smith (J.) has an address, Smith (P.)
// has none, Jones has one the server refuses.
struct EmailRun {
    // The profile lines reach the mail fixture, so a case can add keys such as User=.
    explicit EmailRun(const std::string& url, const std::string& profileLines = {})
        : mail(url, "manager@example.com", profileLines)
    {
        test::SmallMonth(mail.state);
        // Only the fourth of the six boxes is set.
        s().gPrintBoxes = {0, 0, 0, 1, 0, 0};
        // Addresses go to agents 1 and 3; agent 2 has none, and the tests expect a "No e-mail
        // address entered" line for that agent.
        s().gAgentEmail.Set(std::string("john.smith@example.com"), 1);
        s().gAgentEmail.Set(std::string("ann.jones@example.com"), 3);
        s().gEmailSubject = "March 2024 Kesta Schedule";
        s().gEmailBody = "You have been assigned the following shifts for the month of March 2024:";
    }
    WorkingState& s() { return mail.state; }
    MailFixture mail;
    ScriptedPlatform platform;
    ExportHub hub;
    // Declared after hub, so hub is built before the scope that takes it and is destroyed after
    // that scope.
    HubScope hubScope{hub};
};

// A duty line is built as follows: five blanks; month and day padded to 10 characters; the weekday
// in parentheses padded to 13, so every shift text starts in one column; then the shift text and
// CRLF. A text that is not a clock range, such as "Mornings", is printed as it stands.
TEST(EmailExport, DutyLinesLineUp)
{
    WorkingState s;
    test::SmallMonth(s);
    // Gives Wednesday one shift with its own text, so day 6 has a line to print.
    s.gShiftCount.Set(1, 3);  // Wednesday
    s.gShiftText.Set(std::string("7am-3pm"), 3, 1);
    struct Case {
        int day, shift;
        const char* line;
    } cases[] = {
        {1, 1, "     March 1   (Friday)     9am-11:30am\r\n"}, {22, 2, "     March 22  (Friday)     1:30pm-5pm\r\n"},
        {2, 1, "     March 2   (Saturday)   noon-4pm\r\n"},    {6, 1, "     March 6   (Wednesday)  7am-3pm\r\n"},
        {4, 1, "     March 4   (Monday)     Mornings\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(DutyLine(s, c.day, c.shift), c.line);
}

// The body is a CRLF, the lead-in, a blank line, and then one duty line per held shift, in date
// and shift order.
TEST(EmailExport, BodyListsEachHeldShiftOnce)
{
    WorkingState s;
    test::SmallMonth(s);
    s.gEmailBody = "Lead-in:";
    s.gSchedule.Set(std::string("Smith (J.)"), 1, 1, 1);  // twice in one shift: listed once
    EXPECT_EQ(ScheduleMailBody(s, 1),
              "\r\nLead-in:\r\n\r\n"
              "     March 1   (Friday)     9am-11:30am\r\n"
              "     March 2   (Saturday)   noon-4pm\r\n"
              "     March 8   (Friday)     9am-11:30am\r\n"
              "     March 22  (Friday)     9am-11:30am\r\n"
              "     March 22  (Friday)     1:30pm-5pm\r\n");
    // With a display name that no schedule slot holds, no shift matches and only the lead-in
    // remains.
    s.gAgentDisplayName.Set(std::string("Nobody"), 2);
    EXPECT_EQ(ScheduleMailBody(s, 2), "\r\nLead-in:\r\n\r\n");
}

// The server refuses the third agent's address and the second agent has none, so only the first
// agent's message arrives.
TEST(EmailExport, OneDeliveredMessageAndTwoReportLines)
{
    MailTestServer server({"ann.jones@example.com"});
    ASSERT_TRUE(server.running());
    EmailRun run(server.url());
    // Day 2's first slot is blanked, which drops March 2 from the first agent's body; the export
    // must leave the slot blank afterwards.
    run.s().gSchedule.Set(std::string(LEAVE_EMPTY), 2, 1, 0);  // blank while the run is on: matches nobody
    run.platform.messages.QueueAnswer(ANSWER_YES);             // go on without Paul Smith
    run.platform.messages.QueueAnswer(ANSWER_YES);             // show the results
    cmdExport_Click(run.s());

    const auto mails = server.Messages();
    ASSERT_EQ(mails.size(), 1u);
    const auto& m = mails[0];
    EXPECT_EQ(m.from, "manager@example.com");
    EXPECT_EQ(m.recipients, std::vector<std::string>{"john.smith@example.com"});
    EXPECT_EQ(m.Header("From"), "manager@example.com");
    EXPECT_EQ(m.Header("To"), "john.smith@example.com");
    EXPECT_EQ(m.Header("Subject"), "March 2024 Kesta Schedule");
    EXPECT_EQ(m.Header("Content-Type"), "text/plain; charset=UTF-8");
    EXPECT_FALSE(m.Header("Date").empty());
    EXPECT_FALSE(m.Header("Message-ID").empty());
    EXPECT_EQ(m.Body(),
              "\r\nYou have been assigned the following shifts for the month of March 2024:\r\n\r\n"
              "     March 1   (Friday)     9am-11:30am\r\n"
              "     March 8   (Friday)     9am-11:30am\r\n"
              "     March 22  (Friday)     9am-11:30am\r\n"
              "     March 22  (Friday)     1:30pm-5pm\r\n");
    // No message names another agent's address.
    for (const auto& mail : mails) EXPECT_EQ(mail.data.find("ann.jones@"), std::string::npos);

    const auto& asked = run.platform.messages.asked;
    // Three questions are asked: whether to go on without the agent who has no address, whether to
    // see the results, and the results themselves. Only the first two take a queued answer.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[1].text, WrapMessage("At least one agent failed to receive the e-mail message.  Would you like "
                                         "to see the results?"));
    EXPECT_EQ(asked[1].style, 52);
    const std::string report = run.s().gExportResults;
    // rfind from 0 can match only at the start, so the report must begin with these two lines.
    EXPECT_EQ(report.rfind("\r\nFailed to send e-mail to Paul Smith  (No e-mail address entered)"
                           "\r\nFailed to send e-mail to ann.jones@example.com  (",
                           0),
              0u)
        << report;
    // Nothing follows the third agent's line, so the report holds exactly these two failures.
    EXPECT_EQ(report.find("\r\n", 3 + report.find("ann.jones")), std::string::npos);  // two lines in all
    EXPECT_EQ(asked[2].text, WrapMessage(report));
    EXPECT_EQ(asked[2].style, 64);
    const std::string log = run.mail.Log();
    EXPECT_NE(log.find("Exporting the schedule to e-mail\r\n"), std::string::npos);
    EXPECT_NE(log.find("Failed to send e-mail to Paul Smith  (No e-mail address entered)\r\n"), std::string::npos);
    EXPECT_NE(log.find("Failed to send MAPI message to ann.jones@example.com with error 55 ("), std::string::npos)
        << log;
    EXPECT_EQ(run.s().gSchedule(2, 1, 0), LEAVE_EMPTY);
    // The hub's last call enables it again, and the progress reached its end.
    EXPECT_EQ(run.hub.calls.back(), "enable");
    EXPECT_DOUBLE_EQ(run.hub.lastProgress, 1.0);
}

// With every agent given an address, three messages go out. Each has one recipient, names no other
// agent's address, and uses the first connection; with no failure, no question is asked.
TEST(EmailExport, EveryAgentGetsOnlyTheirOwnMessage)
{
    MailTestServer server;
    ASSERT_TRUE(server.running());
    EmailRun run(server.url());
    run.s().gAgentEmail.Set(std::string("paul.smith@example.com"), 2);
    cmdExport_Click(run.s());
    const auto mails = server.Messages();
    ASSERT_EQ(mails.size(), 3u);
    const std::string addresses[] = {"john.smith@example.com", "paul.smith@example.com", "ann.jones@example.com"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(mails[i].recipients, std::vector<std::string>{addresses[i]});
        for (std::size_t other = 0; other < 3; ++other) {
            if (other != i) {
                EXPECT_EQ(mails[i].data.find(addresses[other]), std::string::npos);
            }
        }
        EXPECT_EQ(mails[i].connection, 1);  // one connection for the run
    }
    EXPECT_TRUE(run.platform.messages.asked.empty());
}

TEST(EmailExport, ServerDownReportsEveryAgentOnceAndTheHubComesBack)
{
    int port = 0;
    {
        // The server lives only long enough to give its port, so the run then connects to a port
        // nobody listens on.
        MailTestServer server;
        port = server.port();
    }
    EmailRun run("smtp://127.0.0.1:" + std::to_string(port));
    run.platform.messages.QueueAnswer(ANSWER_YES);
    run.platform.messages.QueueAnswer(ANSWER_NO);
    cmdExport_Click(run.s());
    const std::string report = run.s().gExportResults;
    // Each agent must appear exactly once: a search starting one past the first match must find
    // nothing.
    for (const char* who : {"john.smith@example.com  (", "Paul Smith  (No e-mail", "ann.jones@example.com  ("}) {
        const auto at = report.find(who);
        EXPECT_NE(at, std::string::npos) << who;
        EXPECT_EQ(report.find(who, at + 1), std::string::npos) << who;
    }
    EXPECT_EQ(run.platform.messages.asked.size(), 2u);
    // After the failed session, the hub must be idle and enabled again, and the busy indicator
    // released.
    EXPECT_FALSE(run.hub.busy);
    EXPECT_EQ(run.hub.calls.back(), "enable");
    EXPECT_FALSE(run.platform.busy.IsBusy());
}

TEST(EmailExport, ASilentServerIsWaitedForOnceAndEveryAgentReportedOnce)
{
    // The run must end within twice the time the transport waits for a
    // greeting: one wait, not one per agent.
    SilentListener server(std::chrono::seconds(2 * SmtpSettings{}.connectTimeoutSeconds));
    ASSERT_GT(server.port(), 0);
    EmailRun run("smtp://127.0.0.1:" + std::to_string(server.port()));
    WorkingState& s = run.s();
    s.gAgentCount = 60;
    // Called after the count changes and before any Set, so the agent tables are sized for sixty
    // agents.
    s.ResetAgentTables();
    for (int a = 1; a <= 60; ++a) {
        s.gAgentFirstName.Set("First" + std::to_string(a), a);
        s.gAgentLastName.Set("Agent" + std::to_string(a), a);
        s.gAgentDisplayName.Set("Agent" + std::to_string(a), a);
        // Agent 30 gets no address, to check that a missing address keeps its own reason among the
        // not-sent lines.
        if (a != 30) s.gAgentEmail.Set("agent" + std::to_string(a) + "@example.com", a);
    }
    run.platform.messages.QueueAnswer(ANSWER_YES);  // show the results
    RunEmailPhase(s);
    EndMailRun();
    server.Stop();

    // deadlinePassed stays false only if the run ended within the listener's limit of twice the
    // connect timeout, which one wait fits and sixty would not.
    EXPECT_FALSE(server.deadlinePassed());
    EXPECT_EQ(server.connections(), 1);
    // Every agent once, in order: the first agent with the transport's
    // reason, every later one as not sent; the one without an address keeps
    // their own.
    const std::string& report = s.gExportResults;
    auto lines = test::ReportLines(report);
    // 61 lines: the line saying nothing could be sent, then one line per agent.
    ASSERT_EQ(lines.size(), 61u) << report;
    // First, that nothing could be sent, and why.
    EXPECT_EQ(lines[0], "No e-mail message could be sent: the server did not answer in time");
    lines.erase(lines.begin());
    const std::string head = "Failed to send e-mail to agent1@example.com  ";
    ASSERT_EQ(lines[0].rfind(head + "(", 0), 0u) << lines[0];
    const std::string reason = lines[0].substr(head.size());
    EXPECT_EQ(reason, "(the server did not answer in time)");
    for (int a = 1; a <= 60; ++a) {
        EXPECT_EQ(lines[static_cast<std::size_t>(a - 1)],
                  a == 30  ? "Failed to send e-mail to First30 Agent30  (No e-mail address entered)"
                  : a == 1 ? "Failed to send e-mail to agent1@example.com  " + reason
                           : "Failed to send e-mail to agent" + std::to_string(a) +
                                 "@example.com  (not sent: the server did not answer in time)");
    }
    const std::string log = run.mail.Log();
    // One sending line, for the first agent, and one failed-send line for each of the 59 agents
    // with an address; agent 30 is not among them.
    EXPECT_EQ(Occurrences(log, "Sending MAPI message to "), 1u) << log;
    EXPECT_EQ(Occurrences(log, "Failed to send MAPI message to "), 59u);
    const auto& asked = run.platform.messages.asked;
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].text, WrapMessage(report));
    // After a direct phase and EndMailRun, the hub's last call hides the progress.
    EXPECT_EQ(run.hub.calls.back(), "hide progress");
}

TEST(EmailExport, ARefusedMessageFailsItsAgentAloneAndAFailedSessionEndsThePhase)
{
    const std::string john = "john.smith@example.com";
    const std::string head = "Failed to send e-mail to ";
    // John comes first; Paul and Ann after him.
    struct Case {
        const char* what;
        test::MailServerOptions server;
        std::vector<std::string> lines;     // the report (see ExpectReportLines)
        std::vector<std::string> received;  // recipients, in order
        int connections;                    // 0: not counted
    } cases[] = {
        {"recipient refused",
         {{john}, {}, {}, {}, false, false},
         {head + john + "  (the server refused the recipient: 550 5.1.1 Mailbox unavailable)"},
         {"paul.smith@example.com", "ann.jones@example.com"},
         0},
        {"message refused after its end",
         {{}, {john}, {}, {}, false, false},
         {head + john + "  (the server refused the message: 554 5.7.1 Message refused by content filter)"},
         {"paul.smith@example.com", "ann.jones@example.com"},
         0},
        {"greeting refused",
         {{}, {}, {}, {}, true, false},
         {"No e-mail message could be sent: the server refused the connection: 554 5.3.2 No SMTP service here",
          head + john + "  (the server refused the connection: 554 5.3.2 No SMTP service here)",
          head +
              "paul.smith@example.com  (not sent: the server refused the connection: 554 5.3.2 No SMTP service here)",
          head +
              "ann.jones@example.com  (not sent: the server refused the connection: 554 5.3.2 No SMTP service here)"},
         {},
         1},
        {"login refused",
         {{}, {}, "manager", "right", false, false},
         {"No e-mail message could be sent: " + test::LOGIN_REFUSED, head + john + "  (" + test::LOGIN_REFUSED + ")",
          head + "paul.smith@example.com  (not sent: " + test::LOGIN_REFUSED + ")",
          head + "ann.jones@example.com  (not sent: " + test::LOGIN_REFUSED + ")"},
         {},
         1},
        // Sent once more on a new connection, which breaks too.
        {"connection dropped at the sender",
         {{}, {}, {}, {}, false, true},
         {"No e-mail message could be sent: the connection to the server broke",
          head + john + "  (the connection broke before the message was sent)",
          head + "paul.smith@example.com  (not sent: the connection to the server broke)",
          head + "ann.jones@example.com  (not sent: the connection to the server broke)"},
         {},
         2},
        // John's message may have arrived; Paul's goes on a new connection,
        // which breaks after his message's end too: the phase ends there.
        {"connection dropped after each message's end",
         {{}, {}, {}, {}, false, false, true},
         {"No further e-mail message could be sent: the connection to the server broke",
          "E-mail to " + john +
              " may have arrived  (the connection broke after the end of the message; it was not sent "
              "again)",
          "E-mail to paul.smith@example.com may have arrived  (the connection broke after the end of the message; it "
          "was not sent again)",
          head + "ann.jones@example.com  (not sent: the connection to the server broke)"},
         {},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MailTestServer server(c.server);
        ASSERT_TRUE(server.running());
        // A User= line is added only for the login case. The password comes from the environment
        // variable, set to "wrong" while the server expects "right", so the login is refused.
        EmailRun run(server.url(), c.server.user.empty() ? "" : "User=" + c.server.user + "\r\n");
        test::ScopedEnv password(SMTP_PASSWORD_VARIABLE, "wrong");
        run.s().gAgentEmail.Set(std::string("paul.smith@example.com"), 2);
        run.platform.messages.QueueAnswer(ANSWER_NO);  // results not shown
        RunEmailPhase(run.s());
        EndMailRun();

        // The addresses the server accepted, in order; refused ones are absent.
        EXPECT_EQ(server.Recipients(), c.received);
        test::ExpectReportLines(run.s().gExportResults, c.lines);
        // A case with 0 connections skips this check.
        if (c.connections) {
            EXPECT_EQ(server.Connections(), c.connections);
        }
        // The line that ends the phase comes right after the failure that
        // ended it, before the agents not tried.
        test::ExpectPhaseLog(run.mail.Log(), c.lines,
                             {head, "Failed to send MAPI message to ",
                              "The mail server cannot be used; no further e-mail messages are tried\r\n"},
                             "message to " + john, "ann");
        // Each case asks one question, whether to see the results, and always with the same style.
        EXPECT_EQ(run.platform.messages.asked.size(), 1u);
        for (const auto& asked : run.platform.messages.asked) EXPECT_EQ(asked.style, 52);
    }
}

}  // namespace
}  // namespace kesta

namespace kesta {
namespace {

// A mail library that cannot be used is told once, where the results start,
// with all the person needs to mend it; every agent's own line says only that
// the library cannot be used. In the log too the reason stands once a phase,
// and the line that ends the phase calls the library missing only when it is
// not there at all.
TEST(EmailExport, WithoutTheMailLibraryTheReasonIsToldOnce)
{
    struct Case {
        const char* what;
        const char* library;
        std::string why;
        std::string culprit;  // the log's line that ends each phase starts so
    } cases[] = {
        {"not installed", "libcurl-not-installed.so.4",
         "the mail library libcurl-not-installed.so.4 cannot be loaded: is the package libcurl4 installed?",
         "The mail library is missing"},
        // A library by that name that has none of the functions.
        {"lacking functions", "libc.so.6",
         "the mail library libc.so.6 cannot be loaded: it has no curl_global_init, curl_easy_init, "
         "curl_easy_cleanup, curl_easy_reset, curl_easy_setopt, curl_easy_perform, curl_easy_getinfo, "
         "curl_slist_append, curl_slist_free_all, curl_url, curl_url_set, curl_url_get, curl_url_cleanup, "
         "curl_free, is it too old?",
         "The mail library cannot be used"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MailTestServer server;
        ASSERT_TRUE(server.running());
        EmailRun run(server.url());
        test::TempHome home;  // the invitations' settings store
        run.s().gAgentEmail.Set(std::string("paul.smith@example.com"), 2);
        run.s().gOutlookSubject = "March 2024 Kesta Schedule";
        run.platform.messages.QueueAnswer(ANSWER_NO);  // results not shown
        run.platform.messages.QueueAnswer(ANSWER_NO);
        // Points the loader at a name that cannot serve; both phases then run with it.
        UseCurlLibraryName(c.library);
        RunEmailPhase(run.s());
        const std::string email = run.s().gExportResults;
        RunOutlookPhase(run.s());
        const std::string outlook = run.s().gExportResults;
        EndMailRun();
        // Put back before the checks, so the next case and later tests load the usual library.
        UseCurlLibraryName(CURL_LIBRARY);

        // The server never sees a connection.
        EXPECT_EQ(server.Connections(), 0);
        EXPECT_EQ(email, "\r\nNo e-mail message could be sent: " + c.why +
                             "\r\nFailed to send e-mail to john.smith@example.com  (the mail library cannot be used)"
                             "\r\nFailed to send e-mail to paul.smith@example.com  (the mail library cannot be used)"
                             "\r\nFailed to send e-mail to ann.jones@example.com  (the mail library cannot be used)");
        const std::string head = "\r\nFailed to create an Outlook appointment for ";
        // Only the first agent's first appointment is tried, so that agent reports 4 of 5 not
        // tried, and the others report all of theirs. The Monday shift whose text is "Mornings" is
        // not a clock range, so it gets its own line at the end.
        EXPECT_EQ(outlook, "\r\nNo Outlook appointment could be sent: " + c.why + head +
                               "john.smith@example.com  (the mail library cannot be used; 0 of 5 appointments were "
                               "sent, 4 were not tried)" +
                               head +
                               "paul.smith@example.com  (the mail library cannot be used; 0 of 2 appointments were "
                               "sent, 2 were not tried)" +
                               head +
                               "ann.jones@example.com  (the mail library cannot be used; 0 of 2 appointments were "
                               "sent, 2 were not tried)"
                               "\r\nFailed to interpret the first shift on Monday  (Mornings)");
        // The log blames the library, not the server, and gives its reason
        // once a phase.
        const std::string log = run.mail.Log();
        EXPECT_EQ(Occurrences(log, c.culprit + "; no further e-mail messages are tried\r\n"), 1u) << log;
        EXPECT_EQ(Occurrences(log, c.culprit + "; no further Outlook appointments are tried\r\n"), 1u) << log;
        // Exactly two phase-ending lines in all, one per phase; the reason likewise appears once
        // in each phase.
        EXPECT_EQ(Occurrences(log, "; no further "), 2u) << log;
        EXPECT_EQ(log.find("The mail server cannot be used"), std::string::npos) << log;
        EXPECT_EQ(Occurrences(log, c.why), 2u) << log;
    }
}

// Something answers at the mail server's address, but not in SMTP (another
// kind of service, a wrong port): the person is told so at once, with what it
// said, not that it did not answer in time; nothing more is tried.
TEST(EmailExport, AServerThatDoesNotSpeakSmtpIsToldSo)
{
    // The second greeting is the banner of a different kind of service.
    for (const char* greeting : {"hello there", "SSH-2.0-OpenSSH_9.2p1 Debian-2"}) {
        SCOPED_TRACE(greeting);
        test::MailServerOptions options;
        options.greeting = greeting;
        MailTestServer server(options);
        ASSERT_TRUE(server.running());
        EmailRun run(server.url());
        run.platform.messages.QueueAnswer(ANSWER_NO);  // results not shown
        RunEmailPhase(run.s());
        EndMailRun();

        // The reason quotes the server's URL and its greeting as received.
        const std::string why =
            "the server at " + server.url() + " does not speak SMTP: it answered \"" + greeting + "\"";
        test::ExpectReportLines(run.s().gExportResults,
                                {"No e-mail message could be sent: " + why,
                                 "Failed to send e-mail to john.smith@example.com  (" + why + ")",
                                 "Failed to send e-mail to Paul Smith  (No e-mail address entered)",
                                 "Failed to send e-mail to ann.jones@example.com  (not sent: " + why + ")"});
        // One connection: after a non-SMTP greeting nothing more is tried.
        EXPECT_EQ(server.Connections(), 1);
        EXPECT_EQ(run.mail.Log().find("did not answer in time"), std::string::npos) << run.mail.Log();
    }
}

}  // namespace
}  // namespace kesta
