// Printing to real CUPS queues: a scheduler of the test's own, started on
// private folders and a private socket (tests/support/cups_test_server.h),
// with a queue that takes jobs and prints them, one that refuses them, one
// that is stopped and one whose printer fails every job. The reports go out
// through the program's own path (the printers it installs, the print
// command), and what the person and the log are told is checked against what
// the server answered and did.
//
// The program runs here with short timings of the tests' own
// (PRINT_TEST_TIMINGS): a server that hangs costs a test a second or two, never
// the program's real waits, and every bound a test asserts on a hang stands
// well apart from each of those waits.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cups/cups.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/program_printers.h"
#include "core/calendar.h"
#include "output/print_run.h"
#include "output/print_setup.h"
#include "output/printer.h"
#include "output/ui/frmPSetup.h"
#include "platform/cups/library.h"
#include "platform/cups/print_server.h"
#include "platform/cups/server_answer.h"
#include "platform/cups/timings.h"
#include "platform/print_device.h"
#include "platform/ui/cups_print_device.h"
#include "platform/ui/pdf_print_device.h"
#include "platform/ui/printer_listing.h"
#include "platform/ui/qt_print_device.h"
#include "platform/ui/qt_services.h"
#include "tests/support/cups_test_server.h"
#include "tests/support/hub_fixture.h"
#include "tests/support/program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace kesta {
namespace {

using namespace std::chrono_literals;
using test::PrivateCupsServer;
using test::WaitUntil;

// The print tests' own timings: every question to the server waits two
// seconds or so at most (the program waits three to ten), a hand-off ten.
// A running server answers each in a moment even on a machine loaded four
// times over; a stopped one costs a test little.
constexpr CupsTimings PRINT_TEST_TIMINGS = [] {
    CupsTimings t;
    t.connectMs = 2000;
    t.probeConnectMs = 2000;
    t.probeSeconds = 2;
    t.statusSeconds = 2.5;
    t.submitSilenceSeconds = 2.5;
    t.handOffWaitSeconds = 10;
    t.paperWaitSeconds = 3;
    t.paperSeconds = 2;
    t.listConnectMs = 2000;
    t.listSeconds = 2.5;
    t.listWaitSeconds = 4;
    return t;
}();

// The longest any one wait of the program on the server takes with those
// timings, the hand-off's aside (it is the time a document takes to go).
constexpr double LONGEST_QUESTION_SECONDS = std::max(
    {PRINT_TEST_TIMINGS.connectMs / 1000.0, PRINT_TEST_TIMINGS.probeSeconds, PRINT_TEST_TIMINGS.statusSeconds,
     PRINT_TEST_TIMINGS.submitSilenceSeconds, PRINT_TEST_TIMINGS.paperWaitSeconds, PRINT_TEST_TIMINGS.listWaitSeconds});

// The program's printers as it installs them at its start, on whatever
// server libcups is set to, with the timings given: the one place the print
// tests make them.
class ProgramPrinters {
public:
    ~ProgramPrinters() { Remove(); }

    // Installs them afresh (the ones before, with their print server, go
    // first).
    void Install(WorkingState& s, const CupsTimings& timings)
    {
        Remove();
        scope_.emplace(Printers(), std::vector<std::shared_ptr<PrintDevice>>{}, 0);
        InstallPrinters(s, timings);
    }
    // The print server's queues and the PDF printer alone, without what the
    // program adds (its log, its messages, its end).
    void InstallQueues(std::shared_ptr<CupsPrintServer> server, const std::string& pdfFolder)
    {
        Remove();
        scope_.emplace(Printers(), std::vector<std::shared_ptr<PrintDevice>>{}, 0);
        InstallQtPrinters(Printers(), std::move(server), pdfFolder);
    }
    // The printers and their print server go, as at the program's end.
    void Remove() { scope_.reset(); }

    // The printer object every report draws on.
    static Printer& Current() { return ThePrinter(); }
    // Makes the named member of the installed collection current.
    static bool Choose(const std::string& name)
    {
        const auto& members = Printers().Members();
        for (std::size_t i = 0; i < members.size(); ++i)
            if (members[i]->DeviceName() == name) {
                Printers().MakeCurrent(static_cast<int>(i));
                return true;
            }
        return false;
    }
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const auto& m : Printers().Members()) names.push_back(m->DeviceName());
        return names;
    }
    static void ChoosePdfPrinter() { ChoosePrinter(Printers(), PDF_PRINTER_NAME); }

private:
    std::optional<PrintDevicesScope> scope_;
};

// Lets the jobs' watch really wait between its questions, as the program's
// own event pump does.
class SleepingPump : public IEventPump {
public:
    void ProcessEvents() override {}
    void SleepMs(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

// A message as read: the lines it was wrapped into, joined again.
std::string AsRead(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// The names of the files in a folder, for a message.
std::string FilesIn(const std::string& folder)
{
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names += entry.path().filename().string() + " ";
    return names;
}

// How often `what` stands in `text`.
std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Where the PDF printer writes, in a home of the test's own.
struct PdfHome {
    test::TempDir dir;
    test::ScopedEnv home{"HOME", dir.path()};
    test::ScopedEnv documents{"XDG_DOCUMENTS_DIR", dir.File("Documents")};
    std::string Folder() const { return dir.File("Documents/Kesta"); }
    bool Empty() const { return !std::filesystem::exists(Folder()) || std::filesystem::is_empty(Folder()); }
};

// The server and the program's printers on it: each test starts with a
// server of its own, running, and the month the reports print.
class CupsPrintTest : public test::HubFixture {
protected:
    explicit CupsPrintTest(const std::string& serverConfiguration = {}) : cups(serverConfiguration)
    {
        Services().eventPump = &pump;
        s.gCurrentMonth = 3;
        s.gCurrentYear = 2027;
        ComputeMonthLayout(s);
        s.gCalendarTitle = "March 2027 Kesta Schedule";
        s.gCalendarFont = "Times New Roman";
        s.gCalendarCopies = "1";
        s.gPrintBoxes = {1, 0, 0, 0, 0, 0};
    }
    ~CupsPrintTest() override
    {
        printers.Remove();
        ProgramPrinters::Current().SetLog(nullptr);
        ProgramPrinters::Current().SetJobWatch(DEFAULT_JOB_WATCH_POLLS, DEFAULT_JOB_WATCH_POLL_MS);
    }

    void SetUp() override
    {
        if (!cups.Installed()) GTEST_SKIP() << "cupsd is not installed (Debian package cups-daemon)";
        ASSERT_TRUE(cups.Up()) << cups.Log();
    }

    // The program's printers, installed afresh with the tests' timings. A job
    // is followed until the server settles it (a minute at most): on a busy
    // machine that may take longer than the program's own short watch.
    void InstallPrinters()
    {
        printers.Install(s, timings);
        Current().SetJobWatch(1200, 50);
    }
    Printer& Current() { return ProgramPrinters::Current(); }
    bool Choose(const std::string& name) { return ProgramPrinters::Choose(name); }
    // The person presses Print.
    void Print() { cmdPrint_Click(s, Current(), StandardMonthReports()); }
    // A print server of the test's own, with the tests' timings.
    std::shared_ptr<CupsPrintServer> Server() const { return std::make_shared<CupsPrintServer>(timings); }

    std::string Log() const { return test::ReadAll(s.gLogFile); }
    std::string LogFrom(std::size_t start) const { return Log().substr(start); }
    // Lets the program's event loop run (its job watch asks from there).
    void RunEventLoop() { Services().eventPump = &loop; }

    // A test may set its own before it installs the printers.
    CupsTimings timings = PRINT_TEST_TIMINGS;
    SleepingPump pump;
    QtEventPump loop;
    PrivateCupsServer cups;
    // The person's home, where the PDF printer writes; and a folder of the
    // server's own for the program's job files (made after the home, which
    // is a temporary folder too).
    PdfHome pdf;
    test::ScopedEnv jobFiles{"TMPDIR", cups.JobFolder()};
    ProgramPrinters printers;
};

TEST_F(CupsPrintTest, AJobTheQueueRefusesIsToldToThePersonAndNeverLoggedAsPrinted)
{
    // The program's own collection, read from the server: both queues, the
    // server's default current, and the PDF printer after them.
    InstallPrinters();
    std::vector<std::string> names = ProgramPrinters::Names();
    std::sort(names.begin(), names.end() - 1);
    EXPECT_EQ(names, (std::vector<std::string>{"a4", "bad", "broken", "ok", "paused", "slow", "PDF file"}));
    EXPECT_EQ(Current().DeviceName(), "ok");

    // Accepted: one PDF job on the queue, logged as printed, nothing said.
    Print();
    EXPECT_TRUE(platform.messages.asked.empty());
    EXPECT_NE(Log().find("Full calendar sent to printer ok (job ok-"), std::string::npos) << Log();
    EXPECT_NE(Log().find("Full calendar printed to printer ok (job ok-"), std::string::npos) << Log();
    const auto jobs = cups.Jobs("ok");
    ASSERT_EQ(jobs.size(), 1u) << cups.Log();
    EXPECT_EQ(jobs[0].title, "Full calendar");
    EXPECT_EQ(jobs[0].format, "application/pdf");
    // The calendar is drawn landscape: the job asks for no turn on top of it
    // (an empty "landscape" reads as false, a true one would turn it again).
    const std::vector<std::string> attributes = cups.JobAttributes(jobs[0].id);
    EXPECT_THAT(attributes, ::testing::Contains("job-state")) << "the job's attributes were read";
    EXPECT_THAT(attributes, ::testing::Not(::testing::Contains("landscape")));
    EXPECT_THAT(attributes, ::testing::Not(::testing::Contains("orientation-requested")));

    // Refused: the person is told which document, which printer and the
    // server's reason, once; the log says the same and never "printed to".
    ASSERT_TRUE(Choose("bad"));
    Print();
    ASSERT_EQ(platform.messages.asked.size(), 1u);
    const RecordedMessage& m = platform.messages.asked[0];
    EXPECT_EQ(m.style, MSG_OK_ONLY + MSG_EXCLAMATION);
    const std::string text = AsRead(m.text);
    EXPECT_NE(text.find("Full calendar was not printed on the printer bad:"), std::string::npos) << m.text;
    EXPECT_NE(text.find("not accepting jobs"), std::string::npos) << m.text;
    EXPECT_NE(Log().find("Full calendar could not be printed to printer bad: "), std::string::npos) << Log();
    EXPECT_NE(Log().find("not accepting jobs"), std::string::npos) << Log();
    EXPECT_EQ(Log().find("Full calendar printed to printer bad"), std::string::npos) << Log();
    EXPECT_TRUE(cups.Jobs("bad").empty());

    // No job file is left behind, taken or refused.
    EXPECT_TRUE(std::filesystem::is_empty(cups.JobFolder())) << FilesIn(cups.JobFolder());
}

std::vector<std::string> Entries(const QComboBox* list)
{
    std::vector<std::string> all;
    for (int i = 0; i < list->count(); ++i) all.push_back(list->itemText(i).toStdString());
    return all;
}

// The printer list of Fonts & printer setup as it opens: its entries and the
// selected one. The dialog is closed again with Cancel.
std::pair<std::vector<std::string>, std::string> PrinterSetupList(WorkingState& s)
{
    frmPSetup* w = frmPSetup::Open(s, ProgramPrinters::Current());
    const auto* list = w->findChild<QComboBox*>("cmbPrinters");
    std::pair<std::vector<std::string>, std::string> shown{Entries(list), list->currentText().toStdString()};
    w->cmdCancel_Click();
    return shown;
}

// A print server that is there but does not answer (stopped, its socket
// taking connections) or refuses (gone, its socket file left behind): a
// report meant for a printer is told as not printed, with the reason, and is
// never written to a PDF file in its place; Fonts & printer setup says so and
// still offers the PDF printer. Once the server answers again, the next print
// uses its queue, without a restart.
TEST_F(CupsPrintTest, AServerThatIsThereButDownHasItsReportsToldAsNotPrintedNeverWrittenToAFile)
{
    const std::string told =
        "Full calendar was not printed on the default printer: " + std::string(CUPS_NOT_RUNNING) + ".";
    const std::string logged =
        "Full calendar could not be printed to the default printer: " + std::string(CUPS_NOT_RUNNING);

    for (const char* down : {"stopped", "gone"}) {
        SCOPED_TRACE(down);
        // The first print of a session, the server down at that moment.
        InstallPrinters();
        platform.messages.asked.clear();
        const std::size_t logStart = Log().size();
        if (std::string(down) == "stopped")
            cups.Stop();
        else
            cups.Kill();
        Print();
        const std::string log = Log().substr(logStart);
        ASSERT_EQ(platform.messages.asked.size(), 1u) << log;
        EXPECT_NE(AsRead(platform.messages.asked[0].text).find(told), std::string::npos)
            << platform.messages.asked[0].text;
        EXPECT_NE(log.find(logged), std::string::npos) << log;
        EXPECT_EQ(log.find("Full calendar printed to"), std::string::npos) << log;
        EXPECT_TRUE(pdf.Empty());

        // Named as it is: there and silent, or not there.
        const auto [entries, selected] = PrinterSetupList(s);
        EXPECT_EQ(selected, std::string(down) == "stopped" ? SILENT_PRINTER_ENTRY : UNREACHABLE_PRINTER_ENTRY);
        EXPECT_THAT(entries, ::testing::Contains(PdfPrinterEntry(pdf.Folder(), pdf.dir.path())));
        if (std::string(down) == "gone") break;

        // Running again: the next print goes to the server's default queue.
        cups.Continue();
        const std::size_t jobsBefore = cups.Jobs("ok").size();
        platform.messages.asked.clear();
        const std::size_t againStart = Log().size();
        Print();
        const std::string again = Log().substr(againStart);
        EXPECT_NE(again.find("Full calendar printed to printer ok (job ok-"), std::string::npos) << again;
        EXPECT_TRUE(platform.messages.asked.empty());
        EXPECT_EQ(cups.Jobs("ok").size(), jobsBefore + 1) << cups.Log();
    }
    EXPECT_TRUE(pdf.Empty());
    EXPECT_TRUE(std::filesystem::is_empty(cups.JobFolder())) << FilesIn(cups.JobFolder());
}

// A server that hangs (stopped: its socket takes connections, it says
// nothing) is named in Fonts & printer setup as one that does not answer.
// The queue that was current stays so (its reports are told as not printed,
// with the reason), but the closed list never shows it as if all were well:
// it shows what the open list selects, the entry that says why. Once the
// server answers again, the queue shows again.
TEST_F(CupsPrintTest, PrinterSetupWhileTheServerHangsSaysItDoesNotAnswer)
{
    InstallPrinters();
    EXPECT_EQ(PrinterSetupList(s).second, "ok");

    cups.Stop();
    frmPSetup* w = frmPSetup::Open(s, Current());
    auto* list = w->findChild<QComboBox*>("cmbPrinters");
    EXPECT_EQ(list->currentText().toStdString(), SILENT_PRINTER_ENTRY);
    list->showPopup();
    EXPECT_EQ(list->view()->currentIndex().data().toString().toStdString(), SILENT_PRINTER_ENTRY);
    list->hidePopup();
    w->cmdCancel_Click();
    EXPECT_EQ(Current().DeviceName(), "ok");

    cups.Continue();
    EXPECT_EQ(PrinterSetupList(s).second, "ok");
}

// The person who chose the PDF printer in Fonts & printer setup gets PDF
// files, whatever the server does.
TEST_F(CupsPrintTest, ThePdfPrinterChosenInTheSetupIsUsedWhileTheServerIsDown)
{
    InstallPrinters();
    ProgramPrinters::ChoosePdfPrinter();
    cups.Stop();
    Print();
    EXPECT_FALSE(pdf.Empty());
    EXPECT_NE(Log().find("Full calendar printed to " + pdf.Folder() + "/"), std::string::npos) << Log();
    cups.Continue();
}

// A queue added while the program runs is offered the next time Fonts &
// printer setup opens.
TEST_F(CupsPrintTest, AQueueAddedWhileTheProgramRunsShowsUpInThePrinterSetup)
{
    InstallPrinters();
    const auto [before, selectedBefore] = PrinterSetupList(s);
    EXPECT_EQ(selectedBefore, "ok");
    EXPECT_THAT(before, ::testing::Not(::testing::Contains("annex")));
    ASSERT_TRUE(cups.AddQueue("annex")) << cups.Log();
    const auto [after, selectedAfter] = PrinterSetupList(s);
    EXPECT_THAT(after, ::testing::Contains("annex"));
    EXPECT_EQ(selectedAfter, "ok");
}

// ---- A server that hangs at a chosen moment of a print ----

// The scheduler the hooks below stop, and the library's own functions they
// call on.
std::atomic<pid_t> hookServer{-1};
std::atomic<bool> hookStopped{false};
CupsLibrary originals;
// While a counting hook lives: the questions put to the server and not yet
// come back, and those put to a server a hook had stopped that came back
// (given up).
std::atomic<int> questionsUnderWay{0};
std::atomic<int> questionsOfTheHungServerAnswered{0};

void StopServerOnce()
{
    if (!hookStopped.exchange(true)) test::StopProcess(hookServer);
}

// As the first question of the print is asked (the printers are listed).
ipp_t* StopAtFirstQuestion(http_t* http, ipp_t* request, const char* resource)
{
    StopServerOnce();
    return originals.doRequest(http, request, resource);
}
// Right after the first question of the print has been answered.
ipp_t* StopAfterAnswer(http_t* http, ipp_t* request, const char* resource)
{
    ipp_t* answer = originals.doRequest(http, request, resource);
    StopServerOnce();
    return answer;
}
// As the queue's paper is asked for.
cups_dest_t* StopAtPaper(http_t* http, const char* name, const char* instance)
{
    StopServerOnce();
    return originals.getNamedDest(http, name, instance);
}
// As the job is made (its options are put into the request just before).
void StopAtCreateJob(ipp_t* request, int n, cups_option_t* options, ipp_tag_t group)
{
    StopServerOnce();
    originals.encodeOptions(request, n, options, group);
}
// Right after the server has answered Create-Job: the job is made.
ipp_t* StopAfterCreateJob(http_t* http, ipp_t* request, const char* resource)
{
    static const auto operation = test::CupsFunction<decltype(&ippGetOperation)>("ippGetOperation");
    const bool create = operation(request) == IPP_OP_CREATE_JOB;
    ipp_t* answer = originals.doRequest(http, request, resource);
    if (create) StopServerOnce();
    return answer;
}
// Once the document has been sent, before its answer is read.
ipp_t* StopAtSendDocumentAnswer(http_t* http, const char* resource)
{
    StopServerOnce();
    return originals.getResponse(http, resource);
}

// Swaps one function of the program's CUPS table for a hook while it lives.
class CupsHook {
public:
    template <typename F>
    CupsHook(F CupsLibrary::*member, F hook, pid_t server)
        : put_([member](CupsLibrary& t) { t.*member = originals.*member; })
    {
        std::string error;
        table_ = CupsTableForTests(error);
        originals.*member = table_->*member;
        hookServer = server;
        hookStopped = false;
        table_->*member = hook;
    }
    ~CupsHook() { put_(*table_); }
    CupsHook(const CupsHook&) = delete;
    CupsHook& operator=(const CupsHook&) = delete;

private:
    CupsLibrary* table_ = nullptr;
    std::function<void(CupsLibrary&)> put_;
};

ipp_t* CountQuestion(http_t* http, ipp_t* request, const char* resource)
{
    ++questionsUnderWay;
    const bool hung = hookStopped;
    ipp_t* answer = originals.doRequest(http, request, resource);
    if (hung) ++questionsOfTheHungServerAnswered;
    --questionsUnderWay;
    return answer;
}

std::shared_ptr<CupsHook> CountQuestions(pid_t server)
{
    return std::make_shared<CupsHook>(&CupsLibrary::doRequest, &CountQuestion, server);
}

// The window's event loop, as a timer ticking every 50 ms sees it: the
// longest it went without a tick. It may go still while a report is drawn
// (seconds, on a machine loaded four times over), never for a wait on the
// server: the bound stands well above every wait the tests' timings allow a
// question, and far below libcups' own, a minute.
constexpr qint64 WINDOW_STILL_AT_MOST_MS = 8000;
static_assert(WINDOW_STILL_AT_MOST_MS >= 2 * 1000 * LONGEST_QUESTION_SECONDS);

class Heartbeat {
public:
    Heartbeat()
    {
        last_.start();
        QObject::connect(&timer_, &QTimer::timeout, [this] { longest_ = std::max(longest_, last_.restart()); });
        timer_.start(50);
    }
    qint64 LongestGapMs()
    {
        longest_ = std::max(longest_, last_.elapsed());
        return longest_;
    }

private:
    QTimer timer_;
    QElapsedTimer last_;
    qint64 longest_ = 0;
};

// The server stops while its printers are being listed, at the start of a
// print: the list is read on a worker, so the window's event loop runs on
// (a heartbeat never misses more than a moment), and the report is told as
// not printed.
TEST_F(CupsPrintTest, AServerThatStopsWhileThePrintersAreListedNeverHoldsUpTheWindow)
{
    RunEventLoop();
    InstallPrinters();

    {
        const CupsHook hook(&CupsLibrary::doRequest, &StopAtFirstQuestion, cups.Pid());
        Heartbeat heartbeat;
        Print();
        EXPECT_TRUE(hookStopped);
        // The listing waits a few seconds for the server; the window never
        // waits on it (a report is drawn meanwhile, slowly on a busy machine).
        EXPECT_LT(heartbeat.LongestGapMs(), WINDOW_STILL_AT_MOST_MS);
    }
    cups.Continue();

    ASSERT_EQ(platform.messages.asked.size(), 1u);
    EXPECT_NE(AsRead(platform.messages.asked[0].text).find(CUPS_NOT_RUNNING), std::string::npos)
        << platform.messages.asked[0].text;
    EXPECT_TRUE(cups.Jobs("ok").empty());
    EXPECT_TRUE(pdf.Empty());
}

// No print server at all (the server libcups is set to, by CUPS_SERVER or
// by the user's client.conf, is a socket that does not exist): the PDF
// printer is the default, the log says why, and the person is shown where
// the files went: the file of a single report, the folder of several.
TEST_F(CupsPrintTest, WithNoPrintServerTheReportsGoToPdfFilesAndThePersonIsToldWhere)
{
    for (const char* named : {"CUPS_SERVER", "client.conf"}) {
        SCOPED_TRACE(named);
        PdfHome pdf;
        const std::string nowhere = pdf.dir.File("no-such.sock");
        std::optional<test::ScopedEnv> server;
        if (std::string(named) == "CUPS_SERVER") {
            server.emplace("CUPS_SERVER", nowhere);
        } else {
            server.emplace("CUPS_SERVER", "");
            ::unsetenv("CUPS_SERVER");
            std::filesystem::create_directories(pdf.dir.File(".cups"));
            test::WriteAll(pdf.dir.File(".cups/client.conf"), "ServerName " + nowhere + "\n");
        }
        PrivateCupsServer::ForgetServer();
        InstallPrinters();
        platform.messages.asked.clear();
        const std::size_t logStart = Log().size();

        s.gPrintBoxes = {1, 0, 0, 0, 0, 0};
        Print();
        std::string log = Log().substr(logStart);
        EXPECT_NE(log.find("No printer but the PDF printer: there is no print server (CUPS) on this machine (no " +
                           nowhere + ")"),
                  std::string::npos)
            << log;
        const std::size_t at = log.find("Full calendar printed to " + pdf.Folder() + "/");
        ASSERT_NE(at, std::string::npos) << log;
        const std::string file = log.substr(at + 25, log.find_first_of("\r\n", at) - at - 25);
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
        ASSERT_EQ(platform.messages.asked.size(), 1u);
        EXPECT_EQ(platform.messages.asked[0].style, MSG_OK_ONLY + MSG_INFORMATION);
        EXPECT_EQ(AsRead(platform.messages.asked[0].text),
                  "Full calendar was printed to the PDF file  ~/Documents/Kesta/" +
                      std::filesystem::path(file).filename().string());

        s.gPrintBoxes = {1, 1, 0, 0, 0, 0};
        platform.messages.asked.clear();
        Print();
        ASSERT_EQ(platform.messages.asked.size(), 1u);
        EXPECT_EQ(AsRead(platform.messages.asked[0].text),
                  "Full calendar and Office grid were printed to PDF files in the folder  ~/Documents/Kesta");
        server.reset();
        PrivateCupsServer::ForgetServer();
    }
}

// Message boxes shown as the program shows them, each saved as a picture
// and then closed.
class PictureMessageBox : public IMessageBox {
public:
    explicit PictureMessageBox(std::string folder) : folder_(std::move(folder)) {}
    int Show(const std::string& text, int style, const std::string& title) override
    {
        const std::string file = folder_ + "/kesta_print_message_" + std::to_string(++shown_) + ".png";
        QTimer::singleShot(300, [file] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                box->grab().save(QString::fromStdString(file));
                box->close();
            }
        });
        return QtMessageBox().Show(text, style, title);
    }

private:
    std::string folder_;
    int shown_ = 0;
};

TEST_F(CupsPrintTest, Screenshots)
{
    const char* shots = std::getenv("KESTA_SCREENSHOT_DIR");
    if (!shots) GTEST_SKIP() << "KESTA_SCREENSHOT_DIR not set";
    PictureMessageBox box(shots);
    Services().messageBox = &box;
    {
        InstallPrinters();
        cups.Stop();
        frmPSetup* w = frmPSetup::Open(s, Current());
        w->grab().save(QString::fromUtf8(shots) + "/kesta_printer_setup_server_down.png");
        w->cmdCancel_Click();
        Print();
        cups.Continue();
    }
    test::ScopedEnv nowhere("CUPS_SERVER", pdf.dir.File("no-such.sock"));
    PrivateCupsServer::ForgetServer();
    InstallPrinters();
    frmPSetup* w = frmPSetup::Open(s, Current());
    w->grab().save(QString::fromUtf8(shots) + "/kesta_printer_setup_no_server.png");
    w->cmdCancel_Click();
    s.gPrintBoxes = {1, 0, 0, 0, 0, 0};
    Print();
    s.gPrintBoxes = {1, 1, 0, 0, 0, 0};
    Print();
    PrivateCupsServer::ForgetServer();
}

// A job the server took is "sent", and "printed" only once the server has
// printed it; a stopped queue is told at the hand-off, a job the printer
// fails is told when the server gives it up, each with the document and the
// printer named and the message the server had.
TEST_F(CupsPrintTest, EachJobIsToldAsTheServerSettlesIt)
{
    InstallPrinters();

    struct Case {
        std::string queue;
        std::string outcome;  // the log line after "sent", past the job's number
        std::string told;     // what the person reads, "" for nothing
    };
    const std::string waits =
        "the printer is stopped (Paused by the office); the job waits until the printer is started again";
    const std::vector<Case> cases = {
        {"ok", "Full calendar printed to printer ok (job ok-", ""},
        {"paused", ": " + waits, "Full calendar was not printed on the printer paused: " + waits + "."},
        {"broken", ": the job was aborted (The printer does not answer)",
         "Full calendar was not printed on the printer broken: the job was aborted (The printer does not answer)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue);
        ASSERT_TRUE(Choose(c.queue));
        platform.messages.asked.clear();
        const std::size_t logStart = Log().size();
        Print();
        const std::string log = Log().substr(logStart);

        const std::string sent = "Full calendar sent to printer " + c.queue + " (job " + c.queue + "-";
        const std::size_t at = log.find(sent);
        ASSERT_NE(at, std::string::npos) << log;
        EXPECT_NE(log.find(c.outcome, at + sent.size()), std::string::npos) << log;
        if (c.told.empty()) {
            EXPECT_TRUE(platform.messages.asked.empty());
            continue;
        }
        EXPECT_EQ(log.find("Full calendar printed to"), std::string::npos) << log;
        ASSERT_EQ(platform.messages.asked.size(), 1u);
        EXPECT_NE(AsRead(platform.messages.asked[0].text).find(c.told), std::string::npos)
            << platform.messages.asked[0].text;
    }
    EXPECT_TRUE(std::filesystem::is_empty(cups.JobFolder())) << FilesIn(cups.JobFolder());
}

// With jobs on their way and the server hung (stopped, its socket still
// taking connections), the questions about the jobs wait on a worker: the
// window's event loop runs on, the close is not held up, and each job the
// server never answered about is logged at the close as still waiting.
TEST_F(CupsPrintTest, AServerThatHangsHoldsUpNeitherTheWindowNorTheClose)
{
    RunEventLoop();
    // A question about a job waits long on the server: a close that waited
    // for it would take that long.
    timings.statusSeconds = 40;
    InstallPrinters();
    Current().SetJobWatch(DEFAULT_JOB_WATCH_POLLS, DEFAULT_JOB_WATCH_POLL_MS);
    s.gCalendarCopies = "3";
    ASSERT_TRUE(Choose("slow"));
    const std::shared_ptr<CupsHook> counting = CountQuestions(cups.Pid());
    Print();
    ASSERT_EQ(cups.Jobs("slow").size(), 3u) << cups.Log();
    cups.Stop();

    // The watch's question meets the hung server, and waits on its worker
    // while the event loop runs on.
    EXPECT_TRUE(WaitUntil([] { return questionsUnderWay > 0; }, 30s));

    // The close, as the program ends: the jobs are logged as still waiting,
    // and the printers go without waiting on the server (a bound far below
    // the question's wait, far above a close on a busy machine).
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
    const auto start = std::chrono::steady_clock::now();
    printers.Remove();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);

    const std::string log = Log();
    const auto count = [&log](const std::string& what) { return Count(log, what); };
    EXPECT_EQ(count("Full calendar sent to printer slow (job slow-"), 3u) << log;
    EXPECT_EQ(count("Full calendar is still waiting on printer slow (job slow-"), 3u) << log;
    EXPECT_EQ(count("Full calendar printed to"), 0u) << log;
    EXPECT_TRUE(platform.messages.asked.empty());
    cups.Continue();
}

// A server already hung when the person prints: the print is held up a few
// seconds, not a minute a question, every document is told as not printed
// because the server did not answer, nothing is left behind, and once the
// server runs again the same print goes out.
TEST_F(CupsPrintTest, AServerHungBeforeThePrintHoldsItUpOnlyAFewSecondsAndPrintsOnceItRunsAgain)
{
    s.gCalendarCopies = "3";
    InstallPrinters();
    ASSERT_TRUE(Choose("ok"));
    cups.Stop();

    // The printers are listed and the first document waits one question
    // for the server (the tests' timings: two seconds each), the others not
    // at all: far below what the printing system's own questions waited (a
    // minute each), and well above the questions and the drawing of three
    // documents on a busy machine.
    const auto start = std::chrono::steady_clock::now();
    Print();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    const std::string log = Log();
    const std::string refused = "Full calendar could not be printed to printer ok: " + std::string(CUPS_NO_ANSWER);
    EXPECT_EQ(Count(log, refused), 3u) << log << cups.Log();
    EXPECT_EQ(log.find("Full calendar sent to"), std::string::npos) << log;
    ASSERT_EQ(platform.messages.asked.size(), 1u);
    EXPECT_NE(AsRead(platform.messages.asked[0].text).find(CUPS_NO_ANSWER), std::string::npos)
        << platform.messages.asked[0].text;
    EXPECT_TRUE(std::filesystem::is_empty(cups.JobFolder())) << FilesIn(cups.JobFolder());

    // Running again, it is asked again at the next print, and prints.
    cups.Continue();
    const std::string printed = "Full calendar printed to printer ok (job ok-";
    const std::size_t jobsBefore = cups.Jobs("ok").size();
    const std::size_t logStart = Log().size();
    platform.messages.asked.clear();
    Print();
    const std::string again = Log().substr(logStart);
    EXPECT_EQ(Count(again, printed), 3u) << again;
    EXPECT_TRUE(platform.messages.asked.empty());
    EXPECT_EQ(cups.Jobs("ok").size(), jobsBefore + 3) << cups.Log();
    EXPECT_TRUE(std::filesystem::is_empty(cups.JobFolder())) << FilesIn(cups.JobFolder());
}

// A server that hangs after the document was drawn: the job's hand-off is
// refused within a few seconds, and a later one does not wait again.
TEST_F(CupsPrintTest, AHandOffToAServerThatHangsIsRefusedWithinAFewSeconds)
{
    const std::string job = cups.JobFolder() + "/job.pdf";
    test::WriteAll(job, "%PDF-1.4\n%%EOF\n");
    CupsPrintServer server(timings);
    ASSERT_EQ(server.Ask("ok"), CupsServerAnswer::Answers);
    cups.Stop();

    // One question's wait for the first (two seconds), none for the later.
    for (const char* which : {"first", "later"}) {
        SCOPED_TRACE(which);
        const auto start = std::chrono::steady_clock::now();
        const DocumentResult r = server.Submit("ok", job, "Full calendar", {});
        EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, CUPS_NO_ANSWER);
    }
    EXPECT_EQ(server.Ask("ok"), CupsServerAnswer::Silent);
    cups.Continue();
}

// A server that stops right after it made the job: the question about the
// job goes unanswered, and the hand-off waits on the silent server no more
// (the document is not sent to it), so the person hears of it after one
// wait, not two. Once the server runs again, the job it made without the
// document, which can never come now, is cancelled, and told so because the
// server said so.
TEST_F(CupsPrintTest, AServerSilentOnceTheJobIsMadeIsWaitedOnOnceAndTheEmptyJobIsCancelled)
{
    // A wait that stands well apart from the rest of the hand-off on a busy
    // machine: one of them is about 4 seconds, two 8.
    timings.submitSilenceSeconds = 4;
    CupsPrintServer server(timings);
    const std::string file = cups.JobFolder() + "/job.pdf";
    test::WriteAll(file, "%PDF-1.4\n%%EOF\n");
    DocumentResult r;
    {
        const CupsHook hook(&CupsLibrary::doRequest, &StopAfterCreateJob, cups.Pid());
        const auto start = std::chrono::steady_clock::now();
        r = server.Submit("ok", file, "Full calendar", {});
        EXPECT_LT(std::chrono::steady_clock::now() - start, 6s);
        EXPECT_TRUE(hookStopped);
    }
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.unsure);
    EXPECT_EQ(r.error, CUPS_HAND_OFF_UNANSWERED);
    ASSERT_NE(r.job, 0);

    cups.Continue();
    JobStatus told;
    ASSERT_TRUE(WaitUntil(
        [&] {
            told = server.FollowJob(r.job);
            return told.progress != JobProgress::Going;
        },
        30s))
        << cups.Log();
    EXPECT_EQ(told.progress, JobProgress::Failed);
    EXPECT_EQ(told.reason, "the job reached the print server without its pages and was cancelled");
    const auto jobs = cups.Jobs("ok");
    ASSERT_EQ(jobs.size(), 1u) << cups.Log();
    EXPECT_EQ(told.where, "printer ok (job ok-" + std::to_string(jobs[0].id) + ")");
    EXPECT_EQ(jobs[0].state, IPP_JSTATE_CANCELED);
}

// A server that has gone is named as such, not by what connecting to it said.
TEST_F(CupsPrintTest, AServerThatIsNotRunningIsNamedAsSuch)
{
    InstallPrinters();
    ASSERT_TRUE(Choose("ok"));
    cups.End();

    Print();
    ASSERT_EQ(platform.messages.asked.size(), 1u);
    EXPECT_NE(AsRead(platform.messages.asked[0].text)
                  .find("Full calendar was not printed on the printer ok: " + std::string(CUPS_NOT_RUNNING) + "."),
              std::string::npos)
        << platform.messages.asked[0].text;
    EXPECT_NE(Log().find("Full calendar could not be printed to printer ok: " + std::string(CUPS_NOT_RUNNING)),
              std::string::npos)
        << Log();
    EXPECT_TRUE(std::filesystem::is_empty(cups.JobFolder())) << FilesIn(cups.JobFolder());
}

// The paper each queue is drawn on, its printable area and the paper its
// job asks for are those the desktop's print dialogs read from the queue's
// driver description (Qt's, on libcups' shared connection), now read on the
// program's own connection: a queue with a driver that names A4, and one
// without a driver (Letter, no paper asked for).
TEST_F(CupsPrintTest, TheQueuesPaperIsTheOneThePrintDialogsRead)
{
    for (const char* queue : {"a4", "ok"}) {
        SCOPED_TRACE(queue);
        const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromLatin1(queue));
        const bool named = !info.isNull() && info.defaultPageSize().isValid();
        const QPageSize paper = named ? info.defaultPageSize() : QPageSize(QPageSize::Letter);
        const QMarginsF margins = info.isNull() ? QMarginsF() : QPrinter(info).pageLayout().margins(QPageLayout::Point);
        const CupsPrintDevice device(QString::fromLatin1(queue), Server());
        for (const int orientation : {ORIENTATION_PORTRAIT, ORIENTATION_LANDSCAPE}) {
            QPageLayout layout(paper,
                               orientation == ORIENTATION_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait,
                               QMarginsF(0, 0, 0, 0));
            layout.setMinimumMargins(QMarginsF(0, 0, 0, 0));
            layout.setMargins(margins);
            const QRectF full = layout.fullRectPoints();
            const QRectF paint = layout.paintRectPoints();
            const PaperArea a = device.Area(orientation);
            EXPECT_DOUBLE_EQ(a.paperWidth, full.width());
            EXPECT_DOUBLE_EQ(a.paperHeight, full.height());
            EXPECT_DOUBLE_EQ(a.left, paint.left());
            EXPECT_DOUBLE_EQ(a.top, paint.top());
            EXPECT_DOUBLE_EQ(a.width, paint.width());
            EXPECT_DOUBLE_EQ(a.height, paint.height());
        }
    }
    // The job asks for the driver's paper by its name, and for none where
    // the queue names none.
    InstallPrinters();
    for (const auto& [queue, media] : {std::pair<std::string, std::string>{"a4", "A4"}, {"ok", ""}}) {
        SCOPED_TRACE(queue);
        ASSERT_TRUE(Choose(queue));
        Print();
        const auto jobs = cups.Jobs(queue);
        ASSERT_EQ(jobs.size(), 1u) << Log();
        EXPECT_EQ(jobs[0].title, "Full calendar");
        EXPECT_EQ(cups.JobAttribute(jobs[0].id, "media"), media);
    }
}

// At each moment the server stops, the window's event loop goes on (a few
// seconds at most without a tick), and what the log says of the report is
// what the server has once it runs again: nothing, when it stopped before the
// hand-off (not printed: it did not answer) or as the job was being made (may
// still print, then not printed: no such job); the job printed, when it
// stopped after the document was sent (may still print, then printed).
TEST_F(CupsPrintTest, AServerThatHangsAtAnyMomentOfAPrintNeverHoldsUpTheWindowAndEveryOutcomeToldIsTheServers)
{
    RunEventLoop();

    struct Case {
        const char* moment;
        std::function<std::unique_ptr<CupsHook>(pid_t)> hook;
        std::string first;                // the log's first word on the report
        std::string settled;              // and its last, once the server runs again ("" none)
        std::optional<ipp_jstate_t> job;  // the job the server has then
    };
    const std::string notAnswered = "Full calendar could not be printed to printer ok: " + std::string(CUPS_NO_ANSWER);
    const std::string mayPrint =
        "Full calendar may still print on printer ok: " + std::string(CUPS_HAND_OFF_UNANSWERED);
    const std::vector<Case> cases = {
        {"after the first question",
         [](pid_t pid) { return std::make_unique<CupsHook>(&CupsLibrary::doRequest, &StopAfterAnswer, pid); },
         notAnswered, "", std::nullopt},
        {"at the paper",
         [](pid_t pid) { return std::make_unique<CupsHook>(&CupsLibrary::getNamedDest, &StopAtPaper, pid); },
         notAnswered, "", std::nullopt},
        {"as the job is made",
         [](pid_t pid) { return std::make_unique<CupsHook>(&CupsLibrary::encodeOptions, &StopAtCreateJob, pid); },
         mayPrint, "Full calendar could not be printed to printer ok: the print server has no job of that name",
         std::nullopt},
        {"after the document was sent",
         [](pid_t pid) {
             return std::make_unique<CupsHook>(&CupsLibrary::getResponse, &StopAtSendDocumentAnswer, pid);
         },
         mayPrint, "Full calendar printed to printer ok (job ok-", IPP_JSTATE_COMPLETED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        // Each case starts with a print server of its own.
        InstallPrinters();
        ASSERT_TRUE(Choose("ok"));
        const std::size_t jobsBefore = cups.Jobs("ok").size();
        const std::size_t logStart = Log().size();
        platform.messages.asked.clear();
        {
            const auto hook = c.hook(cups.Pid());
            Heartbeat heartbeat;
            Print();
            EXPECT_LT(heartbeat.LongestGapMs(), WINDOW_STILL_AT_MOST_MS);
            EXPECT_TRUE(hookStopped);
        }
        std::string log = Log().substr(logStart);
        EXPECT_NE(log.find(c.first), std::string::npos) << log;
        EXPECT_EQ(log.find("Full calendar printed to"), std::string::npos) << log;
        ASSERT_EQ(platform.messages.asked.size(), 1u);
        const std::string told = AsRead(platform.messages.asked[0].text);
        if (c.first == mayPrint)
            EXPECT_NE(told.find("Full calendar may still print on the printer ok"), std::string::npos) << told;
        else
            EXPECT_NE(told.find("Full calendar was not printed on the printer ok"), std::string::npos) << told;

        // Running again, the job is looked for by the watch's next question.
        cups.Continue();
        if (!c.settled.empty()) {
            EXPECT_TRUE(WaitUntil([&] { return LogFrom(logStart).find(c.settled) != std::string::npos; }, 60s))
                << LogFrom(logStart);
        }
        log = LogFrom(logStart);
        const auto jobs = cups.Jobs("ok");
        if (!c.job) {
            EXPECT_EQ(jobs.size(), jobsBefore) << log;
        } else {
            ASSERT_EQ(jobs.size(), jobsBefore + 1) << log;
            // The job's state settles a moment after the log's word on it.
            EXPECT_TRUE(WaitUntil([&] { return cups.Jobs("ok").back().state == *c.job; }, 10s)) << log;
            EXPECT_EQ(cups.Jobs("ok").back().title, "Full calendar");
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(cups.JobFolder())) << FilesIn(cups.JobFolder());
}

// A server whose spool has no room for the job (it answers 413, Request
// Entity Too Large, as a full spool does) is told in the program's words,
// never by its HTTP status.
class CupsPrintNoRoomTest : public CupsPrintTest {
protected:
    CupsPrintNoRoomTest() : CupsPrintTest("MaxRequestSize 1k") {}
};

TEST_F(CupsPrintNoRoomTest, AJobTheServerHasNoRoomForIsToldSo)
{
    const std::string job = cups.JobFolder() + "/job.pdf";
    // Far more than the connection holds, so that the answer comes while
    // the document is still being written, and the server closes the
    // connection on the writer.
    test::WriteAll(job, "%PDF-1.4\n" + std::string(8 * 1024 * 1024, ' ') + "\n%%EOF\n");
    const DocumentResult r = CupsPrintServer(timings).Submit("ok", job, "Full calendar", {});
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.unsure);
    EXPECT_EQ(r.error, CUPS_NO_ROOM);
    EXPECT_EQ(r.error.find("Too Large"), std::string::npos) << r.error;
}

// A hand-off left unanswered after the watch has ended is looked for at the
// next print, and what the server did with it is told then.
TEST_F(CupsPrintTest, AJobWhoseHandOffWasNotAnsweredIsLookedForAtTheNextPrint)
{
    RunEventLoop();
    InstallPrinters();
    Current().SetJobWatch(1, 50);
    ASSERT_TRUE(Choose("ok"));
    {
        // Counted from before the print, so that a question asked as soon as
        // the print returns is not missed; the stop hook comes second, as
        // each hook starts with the server running.
        const auto counting = CountQuestions(cups.Pid());
        questionsOfTheHungServerAnswered = 0;
        {
            const CupsHook hook(&CupsLibrary::getResponse, &StopAtSendDocumentAnswer, cups.Pid());
            Print();
        }
        // The short watch asks its one question of the hung server, which
        // gives it up, and ends.
        EXPECT_TRUE(WaitUntil([] { return questionsOfTheHungServerAnswered > 0; }, 30s));
    }
    const std::string mayPrint =
        "Full calendar may still print on printer ok: " + std::string(CUPS_HAND_OFF_UNANSWERED);
    EXPECT_EQ(Count(Log(), mayPrint), 1u) << Log();
    EXPECT_EQ(Log().find("Full calendar printed to"), std::string::npos) << Log();
    cups.Continue();
    const auto jobs = cups.Jobs("ok");
    ASSERT_EQ(jobs.size(), 1u) << cups.Log();

    Current().SetJobWatch(1200, 50);
    const std::string found = "Full calendar printed to printer ok (job ok-" + std::to_string(jobs[0].id) + ")";
    Print();
    EXPECT_TRUE(WaitUntil([&] { return Log().find(found) != std::string::npos; }, 60s)) << Log();
    EXPECT_EQ(cups.Jobs("ok")[0].state, IPP_JSTATE_COMPLETED);
}

// A server that ends between the program's question and the hand-off is
// named as not running, never by what connecting to it said.
ipp_t* EndServerAtCreateJob(http_t* http, ipp_t* request, const char* resource)
{
    static const auto operation = test::CupsFunction<decltype(&ippGetOperation)>("ippGetOperation");
    if (operation(request) == IPP_OP_CREATE_JOB && !hookStopped.exchange(true)) {
        ::kill(hookServer, SIGKILL);
        // Gone once the kernel has closed its sockets: its socket file is
        // left behind, as after a crash.
        while (::kill(hookServer, 0) == 0 && !test::Zombie(hookServer))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return originals.doRequest(http, request, resource);
}

TEST_F(CupsPrintTest, AServerThatEndsAtTheHandOffIsNamedAsNotRunning)
{
    const std::string job = cups.JobFolder() + "/job.pdf";
    test::WriteAll(job, "%PDF-1.4\n%%EOF\n");
    const CupsHook hook(&CupsLibrary::doRequest, &EndServerAtCreateJob, cups.Pid());
    const DocumentResult r = CupsPrintServer(timings).Submit("ok", job, "Full calendar", {});
    EXPECT_TRUE(hookStopped);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.unsure);
    EXPECT_EQ(r.error, CUPS_NOT_RUNNING);
}

// ---- A server that gives its job numbers out again ----

// Once the document has been sent, before its answer is read: the server
// ends as a crash ends it, its spool as it stands.
ipp_t* KillAtSendDocumentAnswer(http_t* http, const char* resource)
{
    if (!hookStopped.exchange(true)) {
        ::kill(hookServer, SIGKILL);
        while (::kill(hookServer, 0) == 0 && !test::Zombie(hookServer))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return originals.getResponse(http, resource);
}

// The log's word on each job of a queue: the document and the job's number
// of each line that says it printed.
std::vector<std::pair<std::string, int>> PrintedJobs(const std::string& log, const std::string& queue)
{
    const std::string printed = " printed to printer " + queue + " (job " + queue + "-";
    std::vector<std::pair<std::string, int>> jobs;
    for (std::size_t at = log.find(printed); at != std::string::npos; at = log.find(printed, at + 1)) {
        // "[hh:mm:ss]     <document> printed to ..."
        const std::size_t start = log.find_first_not_of(' ', log.rfind(']', at) + 1);
        jobs.emplace_back(log.substr(start, at - start), std::atoi(log.c_str() + at + printed.size()));
    }
    return jobs;
}

// The number of the job the log says the document was sent as, 0 when none.
int SentAs(const std::string& log, const std::string& document, const std::string& queue)
{
    const std::string sent = document + " sent to printer " + queue + " (job " + queue + "-";
    const std::size_t at = log.find(sent);
    return at == std::string::npos ? 0 : std::atoi(log.c_str() + at + sent.size());
}

// Every job logged as printed is one the server printed under that
// document's name, and none is logged twice.
void ExpectEveryPrintedJobTheServers(const std::string& log, const std::vector<PrivateCupsServer::Job>& jobs)
{
    const auto printed = PrintedJobs(log, "ok");
    for (const auto& [document, id] : printed) {
        SCOPED_TRACE(document + " as job ok-" + std::to_string(id));
        const auto job = std::find_if(jobs.begin(), jobs.end(), [id](const auto& j) { return j.id == id; });
        ASSERT_NE(job, jobs.end()) << log;
        EXPECT_EQ(job->title, document) << log;
        EXPECT_EQ(job->state, IPP_JSTATE_COMPLETED) << log;
        EXPECT_EQ(std::count_if(printed.begin(), printed.end(), [id](const auto& p) { return p.second == id; }), 1)
            << log;
    }
}

// A report's last byte reaches a server that is killed before it answers;
// started again on the same spool, it may give the numbers out again. The
// next print's own jobs are followed as theirs, and the job of the report
// that may still print is never taken to be one of them: every "printed" is
// a job the server printed under that report's name, once (the server here
// gives the next print's first job the lost one's number).
TEST_F(CupsPrintTest, AServerStartedAgainOnItsSpoolNeverHasTheNextPrintsJobsTakenForTheOneItLost)
{
    RunEventLoop();
    InstallPrinters();
    Current().SetJobWatch(1, 50);
    ASSERT_TRUE(Choose("ok"));
    {
        const CupsHook hook(&CupsLibrary::getResponse, &KillAtSendDocumentAnswer, cups.Pid());
        Print();
        EXPECT_TRUE(hookStopped);
    }
    cups.Kill();
    EXPECT_EQ(Log().find("Full calendar printed to"), std::string::npos) << Log();
    cups.Start();
    ASSERT_TRUE(cups.Up()) << cups.Log();

    Current().SetJobWatch(1200, 50);
    s.gPrintBoxes = {1, 1, 0, 0, 0, 0};
    const std::size_t logStart = Log().size();
    Print();
    // Settled: the report looked for, and each of the print's own jobs.
    const auto settled = [&] {
        const std::string log = Log().substr(logStart);
        std::size_t words = 0;
        for (const char* outcome : {" printed to ", " may not have printed on ", " could not be printed to "})
            words += Count(log, outcome);
        return words >= Count(log, " sent to ") + 1;
    };
    ASSERT_TRUE(WaitUntil(settled, 60s)) << LogFrom(logStart);
    const std::string log = LogFrom(logStart);
    EXPECT_NE(log.find("Office grid printed to printer ok"), std::string::npos) << log;
    ExpectEveryPrintedJobTheServers(log, cups.Jobs("ok"));
    EXPECT_TRUE(std::filesystem::is_empty(cups.JobFolder())) << FilesIn(cups.JobFolder());
}

// A job followed on one queue while the server is started again on a spool
// that kept none of its jobs (one cleaned at each start, say), and another
// program's job on another queue gets its number: the job is told as one
// that may not have printed, never as printed.
TEST_F(CupsPrintTest, AJobFollowedIsNeverTakenForAnotherProgramsJobThatGetsItsNumber)
{
    // The watch asks again only while the test lets the event loop run.
    RunEventLoop();
    InstallPrinters();
    ASSERT_TRUE(Choose("slow"));
    Print();
    const int number = SentAs(Log(), "Full calendar", "slow");
    ASSERT_GT(number, 0) << Log();

    cups.End();
    cups.EmptySpool();
    cups.Start();
    ASSERT_TRUE(cups.Up()) << cups.Log();
    const std::string file = cups.JobFolder() + "/other.pdf";
    test::WriteAll(file, "%PDF-1.4\n%%EOF\n");
    std::string error;
    const int other = Cups(error)->printFile(CUPS_HTTP_DEFAULT, "ok", file.c_str(), "Other program", 0, nullptr);
    std::filesystem::remove(file);
    ASSERT_EQ(other, number) << cups.Log();
    // Printed, so that a job taken for it would be told as printed.
    ASSERT_TRUE(WaitUntil([&] { return cups.Jobs("ok").front().state == IPP_JSTATE_COMPLETED; }, 30s)) << cups.Log();

    const std::string gone = "Full calendar may not have printed on printer slow (job slow-" + std::to_string(number) +
                             "): the print server no longer has the job";
    EXPECT_TRUE(WaitUntil([&] { return Log().find(gone) != std::string::npos; }, 60s)) << Log();
    EXPECT_EQ(Log().find("Full calendar printed to"), std::string::npos) << Log();
    ASSERT_EQ(platform.messages.asked.size(), 1u);
    const std::string told = AsRead(platform.messages.asked[0].text);
    EXPECT_NE(
        told.find("Full calendar may not have printed on the printer slow: the print server no longer has the job."),
        std::string::npos)
        << told;
    EXPECT_NE(told.find("Please look at the printer before you print it again."), std::string::npos) << told;
}

// ---- The program's end while the print server hangs ----

// The end of a program that printed (this test binary, started again on the
// test below alone): a job handed to the slow queue is being followed when
// the server hangs, and the program ends as Kesta40 ends: the jobs still
// unanswered logged, then the exit that destroys the printers.
TEST(CupsPrintEnd, TheEndOfAProgramThatPrinted)
{
    const char* go = std::getenv("KESTA_TEST_END_GO");
    if (!go) GTEST_SKIP() << "run by AProgramEndsAtOnceWhileThePrintServerHangs";
    QtEventPump loop;
    Services().eventPump = &loop;
    // A question about the job waits long on the server: an end that waited
    // for it would take that long.
    CupsTimings timings = PRINT_TEST_TIMINGS;
    timings.statusSeconds = 40;
    ProgramPrinters printers;
    printers.InstallQueues(std::make_shared<CupsPrintServer>(timings), std::getenv("TMPDIR"));
    ASSERT_TRUE(ProgramPrinters::Choose("slow"));
    Printer& p = ProgramPrinters::Current();
    p.SetLog([](const std::string& line) { std::fprintf(stderr, "LOG %s\n", line.c_str()); });
    const std::shared_ptr<CupsHook> counting = CountQuestions(-1);
    p.SetDocumentName("Tearsheet");
    PrintAt(p, 1, 1, "Front desk");
    p.EndDoc();
    std::fprintf(stderr, "HANDED OVER\n");
    ASSERT_TRUE(WaitUntil([go] { return std::filesystem::exists(go); }, 60s));
    // The watch asks on: its question meets the hung server, and waits.
    ASSERT_TRUE(WaitUntil([] { return questionsUnderWay > 0; }, 30s));
    // As Kesta40's exit: the jobs still unanswered are logged, then it ends.
    p.StopWatchingJobs();
    std::fprintf(stderr, "ENDING\n");
    std::fflush(stderr);
    std::exit(0);
}

// Closing while the print server hangs: the program ends about as promptly
// as a clean close; nothing (a question to the server under way, its thread,
// the printers' destruction) holds up its end.
TEST_F(CupsPrintTest, AProgramEndsAtOnceWhileThePrintServerHangs)
{
    test::TempDir home;
    const std::string err = home.File("end.err");
    const std::string go = home.File("go");
    const char* server = std::getenv("CUPS_SERVER");
    ASSERT_NE(server, nullptr);
    test::Program program(std::string(KESTA_BINARY_DIR) + "/tests/kesta_window_tests", home.path(),
                          {"--gtest_filter=CupsPrintEnd.TheEndOfAProgramThatPrinted"}, err,
                          {{"KESTA_TEST_END_GO", go}, {"CUPS_SERVER", server}, {"TMPDIR", cups.JobFolder()}});
    ASSERT_TRUE(test::WaitFor(err, "HANDED OVER")) << test::ReadAll(err);
    EXPECT_NE(test::ReadAll(err).find("LOG Tearsheet sent to printer slow (job slow-"), std::string::npos)
        << test::ReadAll(err);
    cups.Stop();
    test::WriteAll(go, "");
    ASSERT_TRUE(test::WaitFor(err, "ENDING")) << test::ReadAll(err);
    // A clean close takes a fraction of a second, a few on a busy machine;
    // the question to the hung server, if it were waited on, 40.
    EXPECT_EQ(program.Wait(10s), 0) << test::ReadAll(err);
    EXPECT_NE(test::ReadAll(err).find("LOG Tearsheet is still waiting on printer slow (job slow-"), std::string::npos)
        << test::ReadAll(err);
    cups.Continue();
}

}  // namespace
}  // namespace kesta
