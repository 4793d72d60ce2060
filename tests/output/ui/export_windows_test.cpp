#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>

#include "app/kesta_program.h"
#include "core/program_commands.h"
#include "core/text_utils.h"
#include "mainwindow/ui/frmMain.h"
#include "output/export_run.h"
#include "output/mail_resolver.h"
#include "output/meeting_requests.h"
#include "output/ui/frmChooseRecipient.h"
#include "platform/smtp_transport.h"
#include "platform/ui/qt_services.h"
#include "tests/output/export_fixture.h"
#include "tests/output/mail_fixture.h"
#include "tests/output/mail_test_server.h"
#include "tests/support/hub_fixture.h"

namespace kesta {
namespace {

// Runs what once the modal chooser is up.
void WhenChooserShows(std::function<void(frmChooseRecipient*)> what)
{
    QTimer::singleShot(0, [what] {
        auto* w = qobject_cast<frmChooseRecipient*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        what(w);
    });
}

class ExportWindowsTest : public test::HubFixture {
protected:
    test::RecordingHub hub;
};

TEST_F(ExportWindowsTest, ChooserTakesOnlyWhatTheUserPicks)
{
    const std::vector<RecipientChoice> choices = {{"John Smith", "john@example.com"},
                                                  {"John Smith", "js@home.example"}};
    struct Case {
        const char* what;
        std::function<void(frmChooseRecipient*)> act;
        std::optional<std::size_t> result;
    } cases[] = {
        {"second row and OK",
         [](frmChooseRecipient* w) {
             w->lstRecipients->setCurrentRow(1);
             QTest::mouseClick(w->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
         },
         1},
        {"OK takes the first row as offered",
         [](frmChooseRecipient* w) { QTest::mouseClick(w->findChild<QPushButton*>("cmdOK"), Qt::LeftButton); }, 0},
        {"Cancel",
         [](frmChooseRecipient* w) {
             w->lstRecipients->setCurrentRow(1);
             QTest::mouseClick(w->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
         },
         std::nullopt},
        {"Escape", [](frmChooseRecipient* w) { QTest::keyClick(w, Qt::Key_Escape); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WhenChooserShows([&c](frmChooseRecipient* w) {
            EXPECT_EQ(w->lstRecipients->count(), 2);
            EXPECT_EQ(w->lstRecipients->item(1)->text().toStdString(), "John Smith  <js@home.example>");
            EXPECT_NE(w->labPrompt->text().toStdString().find("\"John Smith\""), std::string::npos);
            c.act(w);
        });
        EXPECT_EQ(frmChooseRecipient::Choose("John Smith", choices), c.result);
    }
}

TEST_F(ExportWindowsTest, TheProgramsCommandsRunExportAndTheChooser)
{
    KestaProgram program(s);

    // Export with Calendar Creator ticked writes the file where the user says.
    test::SmallMonth(s);
    s.gShiftText.Set(std::string("8am-noon"), 1, 1);
    s.gPrintBoxes = {0, 0, 0, 0, 0, 1};
    const std::string path = home.File("march.csv");
    platform.files.QueuePath(path);
    Program().Export(s);
    EXPECT_EQ(test::ReadAll(path).rfind("3/1/2024,9:00,11:30,Smith (J.),1,Kesta schedule ,,\r\n", 0), 0u);
    EXPECT_EQ(hub.calls.back(), "enable");

    // Resolution with several matches goes through the chooser window.
    test::MailFixture mail("smtp://127.0.0.1:1", "manager@example.com", "Address Book=book.vcf\r\n");
    test::WriteAll(mail.configFolder() + "/kesta40/book.vcf",
                   "BEGIN:VCARD\r\nFN:Lee Smith\r\nEMAIL:lee@example.com\r\nEMAIL:lee@home.example\r\nEND:VCARD\r\n");
    WhenChooserShows([](frmChooseRecipient* w) {
        w->lstRecipients->setCurrentRow(1);
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(ResolveMapiRecipient(mail.state, mail.session, "lee"), "lee@home.example");
}

TEST_F(ExportWindowsTest, Screenshots)
{
    const char* shots = std::getenv("KESTA_SCREENSHOT_DIR");
    if (!shots) GTEST_SKIP() << "KESTA_SCREENSHOT_DIR not set";
    frmChooseRecipient w("Smith", {{"Anna Smith", "anna.smith@example.com"},
                                   {"John Smith", "john@example.com"},
                                   {"John Smith", "js@home.example"},
                                   {"", "smith.office@example.org"}});
    w.show();
    QTest::qWait(50);
    w.grab().save(QString::fromUtf8(shots) + "/kesta_choose_recipient.png");
}

TEST_F(ExportWindowsTest, ScreenshotOfTheHubDuringARun)
{
    const char* shots = std::getenv("KESTA_SCREENSHOT_DIR");
    if (!shots) GTEST_SKIP() << "KESTA_SCREENSHOT_DIR not set";
    test::SmallMonth(s);
    s.gShiftText.Set(std::string("8am-noon"), 1, 1);
    s.gPrintBoxes = {0, 0, 0, 0, 0, 1};
    frmMain w(s);
    w.show();
    w.EnableMainWindow();
    KestaProgram program(s);
    // The panel as a phase shows it while it runs.
    w.DisableMainWindow();
    w.ShowStatus("Exporting the schedule . . .");
    w.ShowProgress("Exporting the schedule to e-mail . . .");
    w.SetProgress(0.6);
    QTest::qWait(50);
    w.grab().save(QString::fromUtf8(shots) + "/kesta_export_running.png");
    w.HideProgress();
    w.EnableMainWindow();
    platform.files.QueuePath(home.File("shot.csv"));
    Program().Export(s);
    QTest::qWait(50);
    w.grab().save(QString::fromUtf8(shots) + "/kesta_export_done.png");
}

// Answers Yes to every question and notes what the hub's status panel shows
// at each (and saves a picture of the hub at the second on request).
class PanelWatchingMessageBox : public IMessageBox {
public:
    struct Panel {
        bool barShown = false;
        int barWidth = 0;
        std::string high, low;  // labStatusHigh, labStatus
    };
    explicit PanelWatchingMessageBox(frmMain& hub) : hub_(hub) {}
    int Show(const std::string& text, int style, const std::string&) override
    {
        asked.push_back(text);
        panels.push_back({hub_.picStatus->isVisible(), hub_.shpStatus->width(),
                          hub_.labStatusHigh->text().toStdString(), hub_.labStatus->text().toStdString()});
        if (ticks) ticksAtQuestion.push_back(*ticks);
        if (const char* shots = std::getenv("KESTA_SCREENSHOT_DIR"); shots && asked.size() == 2)
            hub_.grab().save(QString::fromUtf8(shots) + "/kesta_meeting_requests_done.png");
        return (style & 7) == MSG_YES_NO ? ANSWER_YES : ANSWER_OK;
    }
    std::vector<std::string> asked;
    std::vector<Panel> panels;
    // When set, the count of a timer's ticks is noted at every question.
    const int* ticks = nullptr;
    std::vector<int> ticksAtQuestion;

private:
    frmMain& hub_;
};

// A small month whose mail, meeting requests included, goes to the test
// server, with the given report and export boxes ticked.
void MailMonth(WorkingState& s, const test::MailFixture& mail, const std::array<int, 6>& boxes)
{
    test::SmallMonth(s);
    s.gMapiProfile = mail.state.gMapiProfile;
    s.gLogFile = mail.state.gLogFile;
    s.gOutlookInstalled = true;
    s.gPrintBoxes = boxes;
}

// The real hub, shown and ready, whose message boxes note its status panel.
struct WatchedHub {
    explicit WatchedHub(WorkingState& s) : w(s), hubScope(w), box(w)
    {
        w.show();
        w.EnableMainWindow();
        PlatformServices services = Services();
        services.messageBox = &box;
        scope.emplace(services);
    }
    frmMain w;
    HubScope hubScope;
    PanelWatchingMessageBox box;
    std::optional<ServicesScope> scope;
};

TEST_F(ExportWindowsTest, OutlookCalendarMenuSendsTheMeetingRequests)
{
    test::MailTestServer server;
    ASSERT_TRUE(server.running());
    test::MailFixture mail(server.url());
    MailMonth(s, mail, {1, 0, 0, 1, 0, 1});
    for (int a = 1; a <= 3; ++a) s.gAgentEmail.Set("agent" + std::to_string(a) + "@example.com", a);
    KestaProgram program(s);
    WatchedHub watched(s);
    frmMain& w = watched.w;
    const PanelWatchingMessageBox& box = watched.box;

    ASSERT_TRUE(test::EnabledByName(&w, "mnuFEOutlook"));
    w.findChild<QAction*>("mnuFEOutlook")->trigger();

    // Nine held slots with readable times; Monday's "Mornings" is reported.
    const auto mails = server.Messages();
    EXPECT_EQ(mails.size(), 9u);
    for (const auto& m : mails)
        EXPECT_NE(m.data.find("Content-Type: text/calendar; charset=UTF-8; method=REQUEST\r\n"), std::string::npos);
    ASSERT_EQ(box.asked.size(), 3u);  // the shift question, the results question and the results
    EXPECT_TRUE(box.panels[1].barShown);
    EXPECT_GT(box.panels[1].barWidth, w.picStatus->width() / 2);
    EXPECT_EQ(box.panels[1].high, "Exporting the schedule to Microsoft Outlook . . .");
    EXPECT_FALSE(w.picStatus->isVisible());
    EXPECT_EQ(s.gPrintBoxes, (std::array<int, 6>{1, 0, 0, 1, 0, 1}));  // the one-format command gives them back
}

TEST_F(ExportWindowsTest, EachPhaseShowsOnlyItsOwnStatusLine)
{
    // E-mail, then meeting requests, then the Calendar Creator file: the
    // results questions come while each phase's status is up.
    test::MailTestServer server;
    ASSERT_TRUE(server.running());
    test::MailFixture mail(server.url());
    MailMonth(s, mail, {0, 0, 0, 1, 1, 1});
    s.gAgentEmail.Set(std::string("agent1@example.com"), 1);
    s.gAgentEmail.Set(std::string("agent2@example.com"), 2);  // Jones has none
    KestaProgram program(s);
    WatchedHub watched(s);
    const PanelWatchingMessageBox& box = watched.box;
    platform.files.QueuePath(home.File("march.csv"));
    Program().Export(s);

    // Asked: Jones without an address (twice), "Mornings" (twice), then each
    // phase's results question and its results.
    ASSERT_EQ(box.asked.size(), 10u);
    struct Seen {
        std::size_t question;
        const char* high;
        const char* low;
    } seen[] = {
        {4, "Exporting the schedule to e-mail . . .", ""},
        {6, "Exporting the schedule to Microsoft Outlook . . .", ""},
        {8, "", "Exporting the schedule to Calendar Creator format . . ."},
    };
    for (const auto& c : seen) {
        SCOPED_TRACE(c.question);
        EXPECT_EQ(box.panels[c.question].high, c.high);
        EXPECT_EQ(box.panels[c.question].low, c.low);
    }
}

// The reason the log gives after the line that starts with lead and the
// error number: "<lead><n> (<reason>)".
std::string LoggedReason(const std::string& log, const std::string& lead)
{
    const auto at = log.find(lead);
    if (at == std::string::npos) return {};
    const auto open = log.find(" (", at + lead.size());
    const auto close = log.find(")\r\n", open);
    if (open == std::string::npos || close == std::string::npos) return {};
    return log.substr(open + 2, close - open - 2);
}

TEST_F(ExportWindowsTest, TheHubKeepsRunningWhileAStalledServerIsWaitedFor)
{
    // A server that takes the connection and never greets: each mail phase
    // waits out one timeout for its first message. Meanwhile the hub's own
    // timer keeps firing, its export commands stay greyed, and the results
    // are those of a run that waited on the window thread.
    test::SilentListener server(std::chrono::seconds(4 * SmtpSettings{}.connectTimeoutSeconds));
    ASSERT_GT(server.port(), 0);
    test::MailFixture mail("smtp://127.0.0.1:" + std::to_string(server.port()));
    MailMonth(s, mail, {0, 0, 0, 1, 1, 0});
    for (int a = 1; a <= 3; ++a) s.gAgentEmail.Set("agent" + std::to_string(a) + "@example.com", a);
    s.gShiftText.Set(std::string("8am-noon"), 1, 1);  // no question before the run
    KestaProgram program(s);
    QtEventPump pump;
    PlatformServices withPump = Services();
    withPump.eventPump = &pump;
    ServicesScope pumpScope(withPump);
    WatchedHub watched(s);
    frmMain& w = watched.w;

    int ticks = 0;
    int ticksWithExportOpen = 0;
    watched.box.ticks = &ticks;
    QTimer timer(&w);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        if (w.IsBusy() && (w.cmdExport->isEnabled() || test::EnabledByName(&w, "mnuFExport"))) ++ticksWithExportOpen;
    });
    timer.start(100);
    Program().Export(s);
    timer.stop();
    server.Stop();

    // One connection a phase, each waited for while the timer ran on.
    EXPECT_FALSE(server.deadlinePassed());
    EXPECT_EQ(server.connections(), 2);
    const auto& box = watched.box;
    ASSERT_EQ(box.asked.size(), 4u);  // each phase's results question and its results
    EXPECT_GT(box.ticksAtQuestion[0], 20);
    EXPECT_GT(box.ticksAtQuestion[2] - box.ticksAtQuestion[1], 20);
    EXPECT_EQ(ticksWithExportOpen, 0);

    // That nothing could be sent, then the first agent with the transport's
    // reason, the others as not sent, each once.
    const std::string log = mail.Log();
    // An agent of several requests is told the fate of each.
    struct Phase {
        std::size_t results;
        std::string head, logged, what;
        std::array<std::string, 3> counts;
    } phases[] = {
        {1,
         "Failed to send e-mail to ",
         "Failed to send MAPI message to agent1@example.com with error ",
         "e-mail message",
         {}},
        {3,
         "Failed to create an Outlook appointment for ",
         "Failed to create Outlook appointment for agent1@example.com with error ",
         "Outlook appointment",
         {"; 0 of 5 appointments were sent, 4 were not tried", "; 0 of 2 appointments were sent, 2 were not tried",
          "; 0 of 3 appointments were sent, 3 were not tried"}}};
    for (const auto& p : phases) {
        SCOPED_TRACE(p.head);
        const std::string reason = LoggedReason(log, p.logged);
        EXPECT_EQ(reason, "the server did not answer in time") << log;
        EXPECT_EQ(box.asked[p.results],
                  WrapMessage("\r\nNo " + p.what + " could be sent: the server did not answer in time\r\n" + p.head +
                              "agent1@example.com  (" + reason + p.counts[0] + ")\r\n" + p.head +
                              "agent2@example.com  (not sent: the server did not answer in time" + p.counts[1] +
                              ")\r\n" + p.head + "agent3@example.com  (not sent: the server did not answer in time" +
                              p.counts[2] + ")"));
    }
    EXPECT_FALSE(w.IsBusy());
    EXPECT_TRUE(w.cmdExport->isEnabled());
}

}  // namespace
}  // namespace kesta
