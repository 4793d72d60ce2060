/*
 * Tests the phase that mails one calendar invitation per held slot. Each test builds a MeetingRun
 * against a MailTestServer, then runs either the whole export through cmdExport_Click or only
 * RunOutlookPhase. It then checks what the server received, read back with libical, and what the
 * run left in gExportResults, the log, the scripted message boxes and the export hub. Answers to
 * the scripted message boxes are queued before the run and used in the order the questions come.
 * The cases cover times across New York's change to summer time, a month sent twice, and refusals
 * by the server, its login, a recipient or a message.
 */
#include "output/meeting_requests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/text_utils.h"
#include "output/export_run.h"
#include "platform/scripted_services.h"
#include "tests/output/export_fixture.h"
#include "tests/output/invitation_probe.h"
#include "tests/output/mail_fixture.h"
#include "tests/output/mail_test_server.h"

namespace kesta {
namespace {

using test::ExportHub;
using test::MailFixture;
using test::MailTestServer;
using test::ScopedEnv;

// The small month with only the Outlook calendar box ticked and the phase
// wired; every agent has an address.
struct MeetingRun {
    // Members are built in their declaration order, so the data folder and the time zone exist
    // before the MailFixture that reads them, and the body can then fill the fixture's state.
    explicit MeetingRun(const std::string& url, const std::string& profileLines = {})
        : mail(url, "manager@example.com", profileLines)
    {
        // The month is filled first and then partly overwritten, so the lines below win over
        // whatever SmallMonth set for these fields.
        test::SmallMonth(mail.state);
        // Of the six boxes only the fifth is set, so a run through cmdExport_Click reaches only
        // this phase.
        s().gPrintBoxes = {0, 0, 0, 0, 1, 0};
        s().gOutlookInstalled = true;
        // Agents 1 to 3 get addresses; the tests address agents by these numbers, and several
        // clear agent 3 to make Ann Jones a recipient without an address.
        s().gAgentEmail.Set(std::string("john.smith@example.com"), 1);
        s().gAgentEmail.Set(std::string("paul.smith@example.com"), 2);
        s().gAgentEmail.Set(std::string("ann.jones@example.com"), 3);
        // The tests expect this subject as the mail's Subject and the event's summary, and the
        // body both as the plain-text part and as the event's description.
        s().gOutlookSubject = "March 2024 Kesta Schedule";
        s().gOutlookBody = "Your shift, as planned; see you there.";
    }
    WorkingState& s() { return mail.state; }
    MailSession& session() { return mail.session; }
    // Takes an agent out of every cell they hold.
    void Unassign(const std::string& name)
    {
        // The bounds are fixed rather than taken from the month: 31 days, every shift up to
        // MAX_SHIFT and slots 0 to 3. The match is on the whole cell text, so "Jones" clears only
        // cells holding exactly "Jones".
        for (int day = 1; day <= 31; ++day)
            for (int shift = 1; shift <= MAX_SHIFT; ++shift)
                for (int slot = 0; slot <= 3; ++slot)
                    if (s().gSchedule(day, shift, slot) == name) s().gSchedule.Set(std::string(), day, shift, slot);
    }

    // A data folder of its own: the settings store counts the sends.
    test::TempHome home;
    // New York time, so the UTC times of March 2024 are known (the clocks go
    // forward on Sunday the 10th).
    test::ScopedTimeZone zone{"America/New_York"};
    // The tests read mail.state through s(), mail.session through session() and the fixture's log
    // through mail.Log().
    MailFixture mail;
    ScriptedPlatform platform;
    ExportHub hub;
    // Declared after hub, so it is built once the hub exists and, being destroyed first, ends
    // before the hub goes away.
    HubScope hubScope{hub};
};

// Counts matches of `what` in `text`, including overlapping ones, since each search resumes one
// character past the last match: "aa" occurs 3 times in "aaaa". An empty `what` matches at every
// position from 0 to text.size(), so it is counted text.size() + 1 times.
std::size_t Occurrences(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(MeetingRequests, OneValidRequestPerHeldSlot)
{
    // The server is checked to be running before anything is sent, so a test stops early instead
    // of reporting every slot as failed.
    MailTestServer server;
    ASSERT_TRUE(server.running());
    MeetingRun run(server.url());
    // The last cell of the last agent is a held slot: the bar ends full.
    run.s().gSchedule.Set(std::string("Jones"), 30, 1, 0);
    run.platform.messages.QueueAnswer(ANSWER_YES);  // go on despite "Mornings"
    run.platform.messages.QueueAnswer(ANSWER_YES);  // show the results
    // The whole export button path runs here, not just the phase, so its progress and enable calls
    // reach the hub.
    cmdExport_Click(run.s(), run.session());

    using Slot = std::tuple<std::string, std::string, std::string>;  // recipient, start, end
    // Ten requests go to three agents: five for John, two for Paul and three for Ann. Times before
    // the 10th are New York time plus 5 hours and later ones plus 4, so 9am is 14:00Z on the 1st
    // and 13:00Z on the 22nd.
    const std::multiset<Slot> expected = {
        {"john.smith@example.com", "20240301T140000Z", "20240301T163000Z"},  // Fri 1, 9am-11:30am EST
        {"john.smith@example.com", "20240302T170000Z", "20240302T210000Z"},  // Sat 2, noon-4pm
        {"john.smith@example.com", "20240308T140000Z", "20240308T163000Z"},  // Fri 8, second slot
        {"john.smith@example.com", "20240322T130000Z", "20240322T153000Z"},  // Fri 22, EDT from here on
        {"john.smith@example.com", "20240322T173000Z", "20240322T210000Z"},  // Fri 22, 1:30pm-5pm
        {"paul.smith@example.com", "20240301T183000Z", "20240301T220000Z"},
        {"paul.smith@example.com", "20240322T130000Z", "20240322T153000Z"},
        {"ann.jones@example.com", "20240301T140000Z", "20240301T163000Z"},
        {"ann.jones@example.com", "20240308T183000Z", "20240308T220000Z"},
        {"ann.jones@example.com", "20240330T160000Z", "20240330T200000Z"},
        // Mon 4 ("Mornings") cannot be read; the "Leave empty" slot of the
        // 8th matches nobody.
    };
    std::multiset<Slot> got;
    std::set<std::string> uids;
    const auto mails = server.Messages();
    for (const auto& m : mails) {
        // Each mail has exactly one recipient, so every request is a separate message.
        ASSERT_EQ(m.recipients.size(), 1u);
        const std::string& to = m.recipients[0];
        SCOPED_TRACE(to);
        EXPECT_EQ(m.from, "manager@example.com");
        EXPECT_EQ(m.Header("To"), to);
        EXPECT_EQ(m.Header("Subject"), "March 2024 Kesta Schedule");
        const auto parts = test::MultipartParts(m.data);
        // Each message has two parts, the body text and the calendar.
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(parts[0].contentType, "text/plain; charset=UTF-8");
        EXPECT_EQ(parts[0].text, "Your shift, as planned; see you there.");
        EXPECT_EQ(parts[1].contentType, "text/calendar; charset=UTF-8; method=REQUEST");

        const auto cal = test::ParseIcal(parts[1].text);
        ASSERT_TRUE(cal);
        EXPECT_EQ(icalcomponent_count_errors(cal.get()), 0);
        EXPECT_EQ(icalcomponent_get_method(cal.get()), ICAL_METHOD_REQUEST);
        // libical's restriction check confirms the calendar follows the rules for a REQUEST.
        EXPECT_EQ(icalrestriction_check(cal.get()), 1);
        EXPECT_EQ(test::EventPropertyCount(cal.get(), ICAL_ATTENDEE_PROPERTY), 1);
        EXPECT_EQ(test::EventProperty(cal.get(), ICAL_ATTENDEE_PROPERTY), "mailto:" + to);
        EXPECT_EQ(test::EventProperty(cal.get(), ICAL_ORGANIZER_PROPERTY), "mailto:manager@example.com");
        icalcomponent* event = icalcomponent_get_first_component(cal.get(), ICAL_VEVENT_COMPONENT);
        EXPECT_EQ(std::string(icalcomponent_get_summary(event)), "March 2024 Kesta Schedule");
        EXPECT_EQ(std::string(icalcomponent_get_description(event)), "Your shift, as planned; see you there.");
        uids.insert(icalcomponent_get_uid(event));
        got.insert({to, test::EventProperty(cal.get(), ICAL_DTSTART_PROPERTY),
                    test::EventProperty(cal.get(), ICAL_DTEND_PROPERTY)});
    }
    EXPECT_EQ(got, expected);
    // As many distinct UIDs as mails: no two invitations share one.
    EXPECT_EQ(uids.size(), mails.size());

    const std::string line = "Failed to interpret the first shift on Monday  (Mornings)";
    EXPECT_EQ(run.s().gExportResults, "\r\n" + line);
    const auto& asked = run.platform.messages.asked;
    // Three questions are asked: the one about "Mornings" and the offer of results, both answered
    // by the queued answers, and then the results themselves. The offer and the results use
    // different styles, 52 and 64.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[1].text, WrapMessage("At least one agent failed to receive an Outlook appointment.  Would you "
                                         "like to see the results?"));
    EXPECT_EQ(asked[1].style, 52);
    EXPECT_EQ(asked[2].text, WrapMessage("\r\n" + line));
    EXPECT_EQ(asked[2].style, 64);
    const std::string log = run.mail.Log();
    EXPECT_NE(log.find("Exporting the schedule to Microsoft Outlook\r\n"), std::string::npos);
    // The failed "Mornings" line is logged once, even though it is also shown and reported.
    EXPECT_EQ(Occurrences(log, line + "\r\n"), 1u);

    const auto& calls = run.hub.calls;
    // Progress is announced once and ends at 1.0. The last hub call re-enables the interface.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "progress Exporting the schedule to Microsoft Outlook . . ."), 1);
    EXPECT_DOUBLE_EQ(run.hub.lastProgress, 1.0);
    EXPECT_EQ(calls.back(), "enable");
    // The "Leave empty" cell of the 8th is still there after the run.
    EXPECT_EQ(run.s().gSchedule(8, 1, 0), LEAVE_EMPTY);
}

TEST(MeetingRequests, AddressesThatContainEachOtherAreBothReported)
{
    MailTestServer server({"sal@example.com", "al@example.com"});
    ASSERT_TRUE(server.running());
    MeetingRun run(server.url());
    run.s().gAgentEmail.Set(std::string("sal@example.com"), 1);
    run.s().gAgentEmail.Set(std::string("al@example.com"), 2);
    run.s().gAgentEmail.Set(std::string(), 3);
    // Three questions come in this order: Ann Jones has no address, "Mornings" cannot be read, and
    // the results are offered.
    run.platform.messages.QueueAnswer(ANSWER_YES);  // go on without Ann Jones
    run.platform.messages.QueueAnswer(ANSWER_YES);  // go on despite "Mornings"
    run.platform.messages.QueueAnswer(ANSWER_NO);   // results not wanted
    cmdExport_Click(run.s(), run.session());

    // Not one message is accepted, since both agents with an address are refused.
    EXPECT_TRUE(server.Messages().empty());
    const std::string report = run.s().gExportResults;
    for (const char* line : {"\r\nFailed to create an Outlook appointment for sal@example.com  (",
                             "\r\nFailed to create an Outlook appointment for al@example.com  (",
                             "\r\nFailed to create an Outlook appointment for Ann Jones  (No recipient name entered)",
                             "\r\nFailed to interpret the first shift on Monday  (Mornings)"})
        EXPECT_EQ(Occurrences(report, line), 1u) << line << "\n" << report;
    // Exactly four CRLFs: one per expected line and nothing more, so no failure is reported twice.
    EXPECT_EQ(Occurrences(report, "\r\n"), 4u) << report;
    EXPECT_EQ(run.platform.messages.asked.size(), 3u);
    const std::string log = run.mail.Log();
    EXPECT_EQ(Occurrences(log, "Failed to create Outlook appointment for al@example.com with error "), 1u) << log;
    EXPECT_EQ(Occurrences(log, "Failed to create Outlook appointment for Ann Jones  (No recipient name entered)\r\n"),
              1u);
}

TEST(MeetingRequests, FailuresAreReportedOnceAndOnlyForHeldSlots)
{
    // A server is started and destroyed inside the block, so its port is known to be closed when
    // the "server down" case connects to it.
    int closedPort = 0;
    {
        MailTestServer server;
        closedPort = server.port();
    }
    MailTestServer live;
    ASSERT_TRUE(live.running());
    // A line ending in "(" stands for itself, the transport's own
    // description and ")".
    struct Case {
        const char* what;
        std::string url;
        const char* paulAddress;
        std::vector<std::string> lines;
    } cases[] = {
        // Ann Jones, without an address, and Monday's "Mornings" are held by
        // nobody here: neither is reported.
        {"server down",
         "smtp://127.0.0.1:" + std::to_string(closedPort),
         "paul.smith@example.com",
         {"No Outlook appointment could be sent: the server could not be reached",
          "Failed to create an Outlook appointment for john.smith@example.com  (",
          "Failed to create an Outlook appointment for paul.smith@example.com  ("}},
        {"broken profile",
         "http://127.0.0.1:1",
         "Paul Smith",
         {"No Outlook appointment could be sent: no mail profile to send with",
          "Failed to create an Outlook appointment for john.smith@example.com  (no mail profile to send with; 0 of 5 "
          "appointments were sent, 4 were not tried)",
          "Failed to create an Outlook appointment for Paul Smith  (no mail profile to send with; 0 of 2 appointments "
          "were sent, 2 were not tried)"}},
        {"unresolved name",
         live.url(),
         "Paul\r\nSmith",
         {"Failed to create an Outlook appointment for Paul  Smith  (The recipient's address is not a valid "
          "e-mail address; 0 of 2 appointments were sent)"}},
    };
    // Each case gets a fresh MeetingRun and so a fresh data folder, time zone and state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MeetingRun run(c.url);
        // In the "unresolved name" case Paul's address holds a CR and an LF; the expected report
        // line shows each of them as a space, in "Paul  Smith".
        run.s().gAgentEmail.Set(std::string(c.paulAddress), 2);
        run.s().gAgentEmail.Set(std::string(), 3);
        // Ann's slots and the "Mornings" slot are cleared, so only John and Paul hold slots here.
        run.Unassign("Jones");
        // One answer is queued: the offer of results, declined.
        run.platform.messages.QueueAnswer(ANSWER_NO);
        RunOutlookPhase(run.s(), run.session());

        const std::string& report = run.s().gExportResults;
        const auto lines = test::ReportLines(report);
        ASSERT_EQ(lines.size(), c.lines.size()) << report;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // An expected line ending in "(" must start the real line, be followed by at least one
            // character of description, and be closed by ")".
            if (c.lines[i].back() == '(') {
                EXPECT_EQ(lines[i].rfind(c.lines[i], 0), 0u) << lines[i];
                EXPECT_GT(lines[i].size(), c.lines[i].size() + 1) << lines[i];
                EXPECT_EQ(lines[i].back(), ')') << lines[i];
            } else {
                EXPECT_EQ(lines[i], c.lines[i]);
            }
        }
        // Only the results are offered; a failure while sending asks nothing more.
        ASSERT_EQ(run.platform.messages.asked.size(), 1u);
        EXPECT_EQ(run.platform.messages.asked[0].style, 52);
        // After a failed phase the last hub call hides the progress.
        EXPECT_EQ(run.hub.calls.back(), "hide progress");
        // A profile that cannot sign on is tried once for the phase, not once per slot.
        EXPECT_EQ(Occurrences(run.mail.Log(), "Opening MAPI session using default profile"), 1u);
    }
}

TEST(MeetingRequests, AServerThatRefusesTheLoginIsTriedOnce)
{
    // The server accepts only user "manager" with password "right".
    MailTestServer server({}, "manager", "right");
    ASSERT_TRUE(server.running());
    // The profile names the right user, while the environment gives the wrong password below, so
    // the login is refused.
    MeetingRun run(server.url(), "User=manager\r\n");
    ScopedEnv password(SMTP_PASSWORD_VARIABLE, "wrong");
    run.Unassign("Jones");
    run.platform.messages.QueueAnswer(ANSWER_NO);
    RunOutlookPhase(run.s(), run.session());
    // The session is ended before the server's logins are read.
    run.session().EndRun();

    // Seven held slots, one login refused, and each agent reported once with
    // it, after the line that says nothing could be sent.
    EXPECT_EQ(Occurrences(server.Logins(), "\n"), 1u) << server.Logins();
    const std::string& report = run.s().gExportResults;
    // Three CRLFs: the phase line, then one line each for John and Paul.
    EXPECT_EQ(Occurrences(report, "\r\n"), 3u) << report;
    // The report starts with the line saying nothing could be sent, and that line is followed by
    // more.
    EXPECT_EQ(report.rfind("\r\nNo Outlook appointment could be sent: " + test::LOGIN_REFUSED + "\r\n", 0), 0u)
        << report;
    for (const char* who : {"john.smith@example.com", "paul.smith@example.com"})
        EXPECT_EQ(Occurrences(report, std::string("\r\nFailed to create an Outlook appointment for ") + who + "  ("),
                  1u)
            << report;
    // One log entry per agent with this error code, two in all.
    EXPECT_EQ(Occurrences(run.mail.Log(), " with error 67 ("), 2u) << run.mail.Log();
}

TEST(MeetingRequests, ARefusedRequestFailsItsAgentAloneAndAFailedSessionEndsThePhase)
{
    const std::string john = "john.smith@example.com";
    const std::string head = "Failed to create an Outlook appointment for ";
    const std::string mornings = "Failed to interpret the first shift on Monday  (Mornings)";
    // Paul's and Ann's two slots each, none of them tried once the session has failed.
    const std::string notTried2 = "; 0 of 2 appointments were sent, 2 were not tried)";
    // John's five slots come first; Paul's two and Ann's two after them (Ann
    // also holds Monday's "Mornings").
    const std::vector<std::string> others = {"paul.smith@example.com", "paul.smith@example.com",
                                             "ann.jones@example.com", "ann.jones@example.com"};
    // server holds the options of the MailTestServer for the case, and connections is the number
    // of connections it must see.
    struct Case {
        const char* what;
        test::MailServerOptions server;
        std::vector<std::string> lines;     // the report (see ExpectReportLines)
        std::vector<std::string> received;  // recipients, in order
        int connections;                    // 0: not counted
    } cases[] = {
        {"recipient refused",
         {{john}, {}, {}, {}, false, false},
         {head + john +
              "  (the server refused the recipient: 550 5.1.1 Mailbox unavailable; 0 of 5 appointments were "
              "sent)",
          mornings},
         others,
         0},
        {"request refused after its end",
         {{}, {john}, {}, {}, false, false},
         {head + john +
              "  (the server refused the message: 554 5.7.1 Message refused by content filter; 0 of 5 appointments "
              "were sent)",
          mornings},
         others,
         0},
        {"greeting refused",
         {{}, {}, {}, {}, true, false},
         {"No Outlook appointment could be sent: the server refused the connection: 554 5.3.2 No SMTP service here",
          head + john +
              "  (the server refused the connection: 554 5.3.2 No SMTP service here; 0 of 5 appointments were sent, 4 "
              "were not tried)",
          head +
              "paul.smith@example.com  (not sent: the server refused the connection: 554 5.3.2 No SMTP service here; 0 "
              "of 2 appointments were sent, 2 were not tried)",
          head +
              "ann.jones@example.com  (not sent: the server refused the connection: 554 5.3.2 No SMTP service here; 0 "
              "of 2 appointments were sent, 2 were not tried)",
          mornings},
         {},
         1},
        {"login refused",
         {{}, {}, "manager", "right", false, false},
         {"No Outlook appointment could be sent: " + test::LOGIN_REFUSED,
          head + john + "  (" + test::LOGIN_REFUSED + "; 0 of 5 appointments were sent, 4 were not tried)",
          head + "paul.smith@example.com  (not sent: " + test::LOGIN_REFUSED + notTried2,
          head + "ann.jones@example.com  (not sent: " + test::LOGIN_REFUSED + notTried2, mornings},
         {},
         1},
        // John's first request may have arrived; his second goes on a new
        // connection, which breaks after its end too: the phase ends there.
        // Each of his five requests and every other agent's is told.
        {"connection dropped after each request's end",
         {{}, {}, {}, {}, false, false, true},
         {"No further Outlook appointment could be sent: the connection to the server broke",
          "An Outlook appointment for " + john +
              " may have arrived  (the connection broke after the end of the message; it was not sent again; 0 of 5 "
              "appointments were sent, 2 may have arrived, 3 were not tried)",
          head + "paul.smith@example.com  (not sent: the connection to the server broke" + notTried2,
          head + "ann.jones@example.com  (not sent: the connection to the server broke" + notTried2, mornings},
         {},
         2},
        {"one of John's requests refused: he is told how many went",
         {{}, {}, {}, {}, false, false, false, 3},
         {head + john +
              "  (the server refused the message: 554 5.7.1 Message refused by content filter; 4 of 5 "
              "appointments were sent)",
          mornings},
         {john, john, john, john, "paul.smith@example.com", "paul.smith@example.com", "ann.jones@example.com",
          "ann.jones@example.com"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MailTestServer server(c.server);
        ASSERT_TRUE(server.running());
        // A "User=" profile line is given only when the case's server requires a login.
        MeetingRun run(server.url(), c.server.user.empty() ? "" : "User=" + c.server.user + "\r\n");
        // The wrong password matters only to the server that checks logins.
        ScopedEnv password(SMTP_PASSWORD_VARIABLE, "wrong");
        run.platform.messages.QueueAnswer(ANSWER_NO);  // results not shown
        RunOutlookPhase(run.s(), run.session());
        run.session().EndRun();

        // The recipients the server accepted, in the order they came; a refused request or a
        // broken session leaves its agent out.
        EXPECT_EQ(server.Recipients(), c.received);
        test::ExpectReportLines(run.s().gExportResults, c.lines);
        // With 0 the number of connections is not checked.
        if (c.connections) {
            EXPECT_EQ(server.Connections(), c.connections);
        }
        // Logged where the e-mail phase logs it: right after the failure that
        // ended the phase, before the agents not tried.
        test::ExpectPhaseLog(run.mail.Log(), c.lines,
                             {head, "Failed to create Outlook appointment for ",
                              "The mail server cannot be used; no further Outlook appointments are tried\r\n"},
                             "ppointment for " + john, "paul");
        // Only the results are offered, and they are declined.
        EXPECT_EQ(run.platform.messages.asked.size(), 1u);
        for (const auto& asked : run.platform.messages.asked) EXPECT_EQ(asked.style, 52);
    }
}

TEST(MeetingRequests, AShiftInTheSkippedHourKeepsItsLength)
{
    MailTestServer server;
    ASSERT_TRUE(server.running());
    MeetingRun run(server.url());
    // SendShiftAppointment is called here outside the phase, so the session is opened by hand.
    ASSERT_TRUE(run.session().Open(run.s()));
    const auto clock = ReadShiftClock("2:30am-3:30am");
    ASSERT_TRUE(clock);
    // Sunday 10 March 2024, when New York's clocks go from 2:00 to 3:00.
    EXPECT_TRUE(SendShiftAppointment(run.s(), run.session(), 1, 10, 1, *clock, 0).ok());
    run.session().EndRun();
    const auto mails = server.Messages();
    ASSERT_EQ(mails.size(), 1u);
    const auto parts = test::MultipartParts(mails[0].data);
    ASSERT_EQ(parts.size(), 2u);
    const auto cal = test::ParseIcal(parts[1].text);
    ASSERT_TRUE(cal);
    // 2:30am is read at the winter offset, giving 07:30Z. The end is one hour later, 08:30Z, so
    // the shift keeps its hour; taking 3:30am at the summer offset would also give 07:30Z and a
    // shift of no length.
    EXPECT_EQ(test::EventProperty(cal.get(), ICAL_DTSTART_PROPERTY), "20240310T073000Z");
    EXPECT_EQ(test::EventProperty(cal.get(), ICAL_DTEND_PROPERTY), "20240310T083000Z");
}

TEST(MeetingRequests, AMonthSentAgainUpdatesItsInvitations)
{
    MailTestServer server;
    ASSERT_TRUE(server.running());
    MeetingRun run(server.url());
    struct Sent {
        std::string uid;
        int sequence;
    };
    using Slot = std::pair<std::string, std::string>;  // recipient, start
    // One run of the phase; what it sent, read back with libical.
    auto send = [&] {
        // Messages are counted before the run, so only those sent by this run are read.
        const std::size_t before = server.Messages().size();
        run.platform.messages.QueueAnswer(ANSWER_NO);  // Monday's "Mornings" is reported; not shown
        RunOutlookPhase(run.s(), run.session());
        run.session().EndRun();
        std::map<Slot, Sent> sent;
        const auto mails = server.Messages();
        for (std::size_t i = before; i < mails.size(); ++i) {
            const auto parts = test::MultipartParts(mails[i].data);
            EXPECT_EQ(parts.size(), 2u);
            if (parts.size() != 2) continue;
            const auto cal = test::ParseIcal(parts[1].text);
            EXPECT_TRUE(cal);
            if (!cal) continue;
            EXPECT_EQ(icalcomponent_count_errors(cal.get()), 0);
            icalcomponent* event = icalcomponent_get_first_component(cal.get(), ICAL_VEVENT_COMPONENT);
            const Slot slot{mails[i].recipients.at(0), test::EventProperty(cal.get(), ICAL_DTSTART_PROPERTY)};
            // No two invitations of one run go to the same recipient at the same start.
            EXPECT_TRUE(
                sent.emplace(slot, Sent{icalcomponent_get_uid(event), icalcomponent_get_sequence(event)}).second);
        }
        return sent;
    };
    const auto first = send();
    // The manager corrects the month: John and Paul trade places on Friday
    // the 22nd, Paul takes Ann's place on the 1st, and John's Saturday moves
    // from the 2nd to the 9th.
    run.s().gSchedule.Set(std::string("Smith (J.)"), 22, 1, 0);
    run.s().gSchedule.Set(std::string("Smith (P.)"), 22, 1, 1);
    run.s().gSchedule.Set(std::string("Smith (P.)"), 1, 1, 1);
    run.s().gSchedule.Set(std::string(), 2, 1, 0);
    run.s().gSchedule.Set(std::string("Smith (J.)"), 9, 1, 0);
    const auto second = send();
    // Nine each time: this month has no slot for Ann on the 30th.
    ASSERT_EQ(first.size(), 9u);
    ASSERT_EQ(second.size(), 9u);

    std::set<std::string> firstUids;
    for (const auto& [slot, sent] : first) {
        // The first sending uses sequence 0 and distinct UIDs.
        EXPECT_EQ(sent.sequence, 0) << slot.first << " " << slot.second;
        firstUids.insert(sent.uid);
    }
    EXPECT_EQ(firstUids.size(), first.size());
    std::set<std::string> secondUids;
    for (const auto& [slot, sent] : second) {
        SCOPED_TRACE(slot.first + " " + slot.second);
        // Each request of the second sending carries sequence 1, even for a shift it sends for the
        // first time.
        EXPECT_EQ(sent.sequence, 1);
        secondUids.insert(sent.uid);
        const auto before = first.find(slot);
        if (before != first.end()) {
            EXPECT_EQ(sent.uid, before->second.uid);  // the same shift: replaced in the calendar
        } else {
            // A slot an agent did not hold before gets a UID that was not used in the first
            // sending.
            EXPECT_EQ(firstUids.count(sent.uid), 0u);  // a shift that is new to this agent
        }
    }
    EXPECT_EQ(secondUids.size(), second.size());
    // The slots that changed hands or days are the new ones.
    std::set<Slot> added;
    for (const auto& [slot, sent] : second)
        if (!first.count(slot)) added.insert(slot);
    // Only Paul's morning of the 1st and John's Saturday the 9th are new; the trade on the 22nd
    // keeps both slots' times, so each agent's invitation there keeps its UID.
    EXPECT_EQ(added, (std::set<Slot>{{"paul.smith@example.com", "20240301T140000Z"},
                                     {"john.smith@example.com", "20240309T170000Z"}}));
}

TEST(MeetingRequests, NoAgentsNoRequestsNoReport)
{
    MailTestServer server;
    ASSERT_TRUE(server.running());
    MeetingRun run(server.url());
    // With no agents the phase sends nothing, reports nothing, asks nothing and leaves progress at
    // 0.
    run.s().gAgentCount = 0;
    RunOutlookPhase(run.s(), run.session());
    EXPECT_TRUE(server.Messages().empty());
    EXPECT_TRUE(run.s().gExportResults.empty());
    EXPECT_TRUE(run.platform.messages.asked.empty());
    EXPECT_DOUBLE_EQ(run.hub.lastProgress, 0.0);
}

TEST(MeetingRequests, MonthCellsCountEveryDayAndSlot)
{
    WorkingState s;
    test::SmallMonth(s);
    // March 2024: 5 Fridays x (2 + 1) slots, 5 Saturdays x 1, 4 Mondays x 1.
    EXPECT_EQ(MonthCellCount(s), 5 * 3 + 5 + 4);
}

}  // namespace
}  // namespace kesta
