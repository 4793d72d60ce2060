// Mail servers that end a session early: after a number of messages, after
// an idle time, or after every message. Every agent must get every e-mail and
// invitation all the same, exactly as from a server that keeps the session.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "output/export_run.h"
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
    for (const auto& a : run.platform.messages.asked) outcome.asked.push_back(a.text);
    outcome.report = run.s().gExportResults;
    return outcome;
}

TEST(MailSessionEnd, EveryMessageArrivesOnceAsFromAServerThatKeepsTheSession)
{
    RunOutcome clean;
    {
        MailTestServer server;
        ASSERT_TRUE(server.running());
        clean = ExportTo(server, false);
    }
    // John's e-mail and five invitations, Ann's e-mail and two.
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

}  // namespace
}  // namespace kesta
