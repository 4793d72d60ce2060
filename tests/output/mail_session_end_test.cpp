// Mail servers that end a session early: after a number of messages, after
// an idle time, or after every message. Every agent must get every e-mail and
// invitation all the same, exactly as from a server that keeps the session.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "core/text_utils.h"
#include "output/export_run.h"
#include "output/mail_services.h"
#include "platform/scripted_services.h"
#include "tests/output/export_fixture.h"
#include "tests/output/invitation_probe.h"
#include "tests/output/mail_fixture.h"
#include "tests/output/mail_test_server.h"

namespace kesta {
namespace {

using test::MailServerOptions;
using test::MailTestServer;

// The small month with both mail exports ticked. Paul has no address, so
// the e-mail phase ends with its results question, and Monday's "Mornings"
// gives the Outlook phase its own.
struct BothMailPhases {
    explicit BothMailPhases(const std::string& url) : mail(url)
    {
        test::SmallMonth(s());
        s().gPrintBoxes = {0, 0, 0, 1, 1, 0};
        s().gAgentEmail.Set(std::string("john.smith@example.com"), 1);
        s().gAgentEmail.Set(std::string("ann.jones@example.com"), 3);
        s().gEmailSubject = s().gOutlookSubject = "March 2024 Kesta Schedule";
        s().gEmailBody = "You have been assigned the following shifts for the month of March 2024:";
        s().gOutlookBody = "Your shift.";
        for (int answer : {ANSWER_YES, ANSWER_YES, ANSWER_YES}) platform.messages.QueueAnswer(answer);
        // Then each phase's results question: shown.
    }
    WorkingState& s() { return mail.state; }

    test::TempHome home;  // a settings store of its own: every run starts at SEQUENCE 0
    test::ScopedTimeZone zone{"America/New_York"};
    test::MailFixture mail;
    ScriptedPlatform platform;
    test::ExportHub hub;
    HubScope hubScope{hub};
};

// A received message as it must be the same from any server: its envelope,
// then its text without what differs from one send to the next (the Date,
// the Message-ID, the calendar's DTSTAMP and the parts' boundary).
std::string Comparable(const test::ReceivedMail& m)
{
    std::string text = m.from + " ->";
    for (const auto& r : m.recipients) text += " " + r;
    text += "\n" + m.data;
    auto blankValue = [&text](const std::string& name, const std::string& end) {
        for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + name.size())) {
            const auto stop = text.find(end, at + name.size());
            text.replace(at + name.size(), stop - at - name.size(), "*");
        }
    };
    blankValue("\nDate: ", "\r\n");
    blankValue("\r\nMessage-ID: ", "\r\n");
    blankValue("DTSTAMP:", "\r\n");
    const auto b = m.data.find("boundary=\"");
    if (b != std::string::npos) {
        const std::string boundary = m.data.substr(b + 10, m.data.find('"', b + 10) - b - 10);
        for (auto at = text.find(boundary); at != std::string::npos; at = text.find(boundary, at + 1))
            text.replace(at, boundary.size(), "BOUNDARY");
    }
    return text;
}

struct RunOutcome {
    std::vector<std::string> received;
    std::vector<std::string> asked;  // every question and box, in order
    std::string report;
    std::vector<std::string> results;  // each phase's results box, in order
    std::string log;
};

// Runs the Export command against the server. With waitForIdleClose, the
// person reads each results box until the server has closed the connection
// left open for being idle.
RunOutcome ExportTo(const MailTestServer& server, bool waitForIdleClose)
{
    RunOutcome outcome;
    BothMailPhases run(server.url());
    if (waitForIdleClose)
        SetAnswerWait([&server](int) { EXPECT_TRUE(server.WaitUntilNoConnectionIsOpen(std::chrono::seconds(60))); }, 1);
    cmdExport_Click(run.s());
    SetAnswerWait(nullptr, 0);
    for (const auto& m : server.Messages()) outcome.received.push_back(Comparable(m));
    for (const auto& a : run.platform.messages.asked) {
        outcome.asked.push_back(a.text);
        if (a.style == MSG_OK_ONLY + MSG_INFORMATION) outcome.results.push_back(a.text);
    }
    outcome.report = run.s().gExportResults;
    outcome.log = run.mail.Log();
    return outcome;
}

// The run against a server that keeps the session and takes every message:
// John's e-mail, Ann's e-mail, John's five invitations and Ann's two.
RunOutcome CleanExport()
{
    MailTestServer server;
    EXPECT_TRUE(server.running());
    RunOutcome clean = ExportTo(server, false);
    EXPECT_EQ(clean.received.size(), 9u);
    return clean;
}

TEST(MailSessionEnd, EveryMessageArrivesOnceAsFromAServerThatKeepsTheSession)
{
    const RunOutcome clean = CleanExport();
    ASSERT_EQ(clean.received.size(), 9u);

    struct Case {
        const char* what;
        MailServerOptions server;
        bool waitForIdleClose;
    } cases[] = {
        {"421 at the third MAIL FROM of a session", {.endSessionAtMail = 3}, false},
        {"idle connection closed while the results are read", {.idleCloseSeconds = 2}, true},
        {"connection closed after every message", {.closeAfterMessage = true}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MailTestServer server(c.server);
        ASSERT_TRUE(server.running());
        const RunOutcome outcome = ExportTo(server, c.waitForIdleClose);
        EXPECT_EQ(outcome.received, clean.received);
        EXPECT_EQ(outcome.asked, clean.asked);
        EXPECT_EQ(outcome.report, clean.report);
        // The session did end under the run, and the run met it anew.
        EXPECT_GT(server.Connections(), 1);
        if (c.waitForIdleClose) {
            EXPECT_GE(server.IdleCloses(), 2);  // once in each phase's results
        }
    }
}

// Servers that leave one message's fate unknown: its end went out and no
// answer came. That message is told as one that may have arrived and is not
// sent again; every other message the server holds arrives once; the phase
// goes on, on a new connection, unless the server stopped answering.
TEST(MailSessionEnd, AMessageWhoseFateIsUnknownIsToldSoAndThePhaseGoesOn)
{
    const RunOutcome clean = CleanExport();
    ASSERT_EQ(clean.received.size(), 9u);
    ASSERT_EQ(clean.results.size(), 2u);
    const std::string john = "john.smith@example.com", ann = "ann.jones@example.com";
    const std::string paulEmail = "Failed to send e-mail to Paul Smith  (No e-mail address entered)";
    const std::string paulOutlook =
        "Failed to create an Outlook appointment for Paul Smith  (No recipient name entered)";
    const std::string mornings = "Failed to interpret the first shift on Monday  (Mornings)";
    const std::string late = "the server did not answer in time after the end of the message; it was not sent again";
    const std::string broke = "the connection broke after the end of the message; it was not sent again";
    // A server that answers a message's end in something other than SMTP:
    // that message's agent is told what became of it, the agents after it
    // only what the server said. SERVER stands for the server's address.
    const std::string foreign = "the server at SERVER does not speak SMTP: it answered \"HTTP/1.1 400 Bad Request\"";
    const std::string foreignLate = foreign + " after the end of the message; it was not sent again";
    const std::vector<std::string> cleanEmail = {paulEmail};
    const std::vector<std::string> cleanOutlook = {paulOutlook, mornings};
    ASSERT_EQ(clean.results[0], WrapMessage(test::JoinReportLines(cleanEmail)));
    ASSERT_EQ(clean.results[1], WrapMessage(test::JoinReportLines(cleanOutlook)));

    struct Case {
        const char* what;
        MailServerOptions server;
        long transferTimeout;                     // 0: the default
        std::vector<std::size_t> notHeld;         // of the clean run's messages, those the server lacks
        std::vector<std::string> email, outlook;  // each phase's results
        // The server cut the message before its end: from where the program
        // stands its end may or may not have gone out, so it is either told
        // as one that may have arrived (and not held) or sent again (and held).
        bool eitherWay = false;
    } cases[] = {
        {"reply to John's e-mail held past the timeout: the e-mail phase ends, Outlook's goes on",
         {.holdReplyTo = 1, .holdReplySeconds = 4},
         3,
         {1},
         {"No further e-mail message could be sent: the server did not answer in time",
          "E-mail to " + john + " may have arrived  (" + late + ")", paulEmail,
          "Failed to send e-mail to " + ann + "  (not sent: the server did not answer in time)"},
         cleanOutlook},
        {"John's e-mail answered in something other than SMTP: the e-mail phase ends, Outlook's goes on",
         {.foreignReplyTo = 1, .foreignReply = "HTTP/1.1 400 Bad Request"},
         0,
         {1},
         {"No further e-mail message could be sent: " + foreign,
          "E-mail to " + john + " may have arrived  (" + foreignLate + ")", paulEmail,
          "Failed to send e-mail to " + ann + "  (not sent: " + foreign + ")"},
         cleanOutlook},
        {"connection closed after John's e-mail without a reply",
         {.closeAfterData = 1},
         0,
         {},
         {"E-mail to " + john + " may have arrived  (" + broke + ")", paulEmail},
         cleanOutlook},
        {"connection reset in the middle of John's e-mail",
         {.breakInData = 1},
         0,
         {0},
         {"E-mail to " + john + " may have arrived  (" + broke + ")", paulEmail},
         cleanOutlook,
         true},
        // Every request of every agent is told: John's first may have
        // arrived, his other four and both of Ann's were never tried.
        {"reply to John's first invitation held past the timeout: the Outlook phase ends",
         {.holdReplyTo = 3, .holdReplySeconds = 4},
         3,
         {3, 4, 5, 6, 7, 8},
         cleanEmail,
         {"No further Outlook appointment could be sent: the server did not answer in time",
          "An Outlook appointment for " + john + " may have arrived  (" + late +
              "; 0 of 5 appointments were sent, 1 may have arrived, 4 were not tried)",
          paulOutlook,
          "Failed to create an Outlook appointment for " + ann +
              "  (not sent: the server did not answer in time; 0 of 2 appointments were sent, 2 were not tried)",
          mornings}},
        {"reply to John's second invitation held past the timeout: the Outlook phase ends",
         {.holdReplyTo = 4, .holdReplySeconds = 4},
         3,
         {4, 5, 6, 7, 8},
         cleanEmail,
         {"No further Outlook appointment could be sent: the server did not answer in time",
          "An Outlook appointment for " + john + " may have arrived  (" + late +
              "; 1 of 5 appointments were sent, 1 may have arrived, 3 were not tried)",
          paulOutlook,
          "Failed to create an Outlook appointment for " + ann +
              "  (not sent: the server did not answer in time; 0 of 2 appointments were sent, 2 were not tried)",
          mornings}},
        {"John's first invitation answered in something other than SMTP: the Outlook phase ends",
         {.foreignReplyTo = 3, .foreignReply = "HTTP/1.1 400 Bad Request"},
         0,
         {3, 4, 5, 6, 7, 8},
         cleanEmail,
         {"No further Outlook appointment could be sent: " + foreign,
          "An Outlook appointment for " + john + " may have arrived  (" + foreignLate +
              "; 0 of 5 appointments were sent, 1 may have arrived, 4 were not tried)",
          paulOutlook,
          "Failed to create an Outlook appointment for " + ann + "  (not sent: " + foreign +
              "; 0 of 2 appointments were sent, 2 were not tried)",
          mornings}},
        {"connection closed after John's second invitation without a reply",
         {.closeAfterData = 4},
         0,
         {},
         cleanEmail,
         {"An Outlook appointment for " + john + " may have arrived  (" + broke +
              "; 4 of 5 appointments were sent, 1 may have arrived)",
          paulOutlook, mornings}},
        {"connection reset in the middle of John's second invitation",
         {.breakInData = 4},
         0,
         {3},
         cleanEmail,
         {"An Outlook appointment for " + john + " may have arrived  (" + broke +
              "; 4 of 5 appointments were sent, 1 may have arrived)",
          paulOutlook, mornings},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MailTestServer server(c.server);
        ASSERT_TRUE(server.running());
        UseMailTimeouts(0, c.transferTimeout);
        const RunOutcome outcome = ExportTo(server, false);
        UseMailTimeouts(0, 0);

        std::vector<std::string> held = clean.received;
        for (auto at = c.notHeld.rbegin(); at != c.notHeld.rend(); ++at) held.erase(held.begin() + *at);
        const bool sentAgain = c.eitherWay && outcome.received == clean.received;
        EXPECT_EQ(outcome.received, sentAgain ? clean.received : held);
        ASSERT_EQ(outcome.results.size(), 2u);
        const bool emailCut = c.email != cleanEmail;
        auto atServer = [&server](std::vector<std::string> lines) {
            for (auto& line : lines)
                for (auto at = line.find("SERVER"); at != std::string::npos;
                     at = line.find("SERVER", at + server.url().size()))
                    line.replace(at, 6, server.url());
            return lines;
        };
        EXPECT_EQ(outcome.results[0],
                  WrapMessage(test::JoinReportLines(atServer(sentAgain && emailCut ? cleanEmail : c.email))));
        EXPECT_EQ(outcome.results[1],
                  WrapMessage(test::JoinReportLines(atServer(sentAgain && !emailCut ? cleanOutlook : c.outlook))));
        // The phase that stopped says why in the log, once.
        EXPECT_EQ(outcome.log.find("no further e-mail messages are tried") != std::string::npos,
                  c.email.front().rfind("No further", 0) == 0)
            << outcome.log;
        EXPECT_EQ(outcome.log.find("no further Outlook appointments are tried") != std::string::npos,
                  c.outlook.front().rfind("No further", 0) == 0)
            << outcome.log;
    }
}

}  // namespace
}  // namespace kesta
