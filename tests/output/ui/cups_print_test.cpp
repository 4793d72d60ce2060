// Printing to real CUPS queues: a scheduler of the test's own, started on
// private folders and a private socket, with a queue that takes jobs and
// prints them, one that refuses them, one that is stopped and one whose
// printer fails every job. The reports go out through the program's own path
// (the printers it installs, the print command), and what the person and the
// log are told is checked against what the server answered and did.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cups/cups.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/kesta_program.h"
#include "core/calendar.h"
#include "output/print_run.h"
#include "output/print_setup.h"
#include "output/printer.h"
#include "output/ui/frmPSetup.h"
#include "platform/cups_library.h"
#include "platform/cups_print_server.h"
#include "platform/cups_queue.h"
#include "platform/print_device.h"
#include "platform/ui/cups_print_device.h"
#include "platform/ui/pdf_print_device.h"
#include "platform/ui/printer_listing.h"
#include "platform/ui/qt_print_device.h"
#include "platform/ui/qt_services.h"
#include "tests/support/hub_fixture.h"
#include "tests/support/program.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace kesta {
namespace {

// A libcups function the program does not use, from the library it loads:
// the test asks its server with the same library, so a server set for the
// one is set for the other.
template <typename F>
F CupsFunction(const char* name)
{
    std::string error;
    const CupsLibrary* lib = Cups(error);
    return lib ? reinterpret_cast<F>(::dlsym(lib->handle, name)) : nullptr;
}

std::string FindCupsd()
{
    for (const char* dir : {"/usr/sbin", "/usr/local/sbin", "/sbin"}) {
        const std::string path = std::string(dir) + "/cupsd";
        if (::access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

// Stops the process and returns once it is stopped: a signal is only sent
// by kill(), and the process may answer one more request before it stops.
void StopProcess(pid_t pid)
{
    ::kill(pid, SIGSTOP);
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    for (int i = 0; i < 5000; ++i) {
        const std::string stat = test::ReadAll(path);
        const std::size_t paren = stat.rfind(')');
        if (paren == std::string::npos || paren + 2 >= stat.size() || stat[paren + 2] == 'T') return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool Accepts(const std::string& socketPath)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

// Where the machine's scheduler keeps its helper programs (cups-exec starts
// every backend).
std::string FindServerBin()
{
    for (const char* dir : {"/usr/lib/cups", "/usr/libexec/cups", "/usr/local/lib/cups"})
        if (::access((std::string(dir) + "/daemon/cups-exec").c_str(), X_OK) == 0) return dir;
    return {};
}

// A driver description offering Letter and A4, A4 the default, each with
// unprintable edges of its own.
constexpr const char* A4_DRIVER =
    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
    "*LanguageEncoding: ISOLatin1\n*PCFileName: \"KESTA.PPD\"\n*Manufacturer: \"Kesta\"\n"
    "*Product: \"(Kesta Test)\"\n*ModelName: \"Kesta Test\"\n*ShortNickName: \"Kesta Test\"\n"
    "*NickName: \"Kesta Test\"\n*PSVersion: \"(3010.000) 0\"\n"
    "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: A4\n"
    "*PageSize Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
    "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageSize\n"
    "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n*DefaultPageRegion: A4\n"
    "*PageRegion Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
    "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
    "*DefaultImageableArea: A4\n*ImageableArea Letter/US Letter: \"18 36 594 756\"\n"
    "*ImageableArea A4/A4: \"12.5 24 583 830.25\"\n*DefaultPaperDimension: A4\n"
    "*PaperDimension Letter/US Letter: \"612 792\"\n*PaperDimension A4/A4: \"595 842\"\n";

// A CUPS scheduler whose every file lies in a temporary folder: its
// configuration, spool, cache, state and logs, its helper programs, and the
// local socket it listens on (no network port). Queues "ok" (the default,
// accepting) and "bad" (refusing jobs) write to /dev/null; "paused" is
// stopped; "broken" sends to a backend of the test's own that fails every
// job as a printer that does not answer would, and gives such jobs up.
// libcups in this process talks to it while the object lives; the machine's
// own scheduler is never asked.
class PrivateCupsServer {
public:
    // `extraConfiguration` is added to cupsd.conf (a limit, say).
    explicit PrivateCupsServer(const std::string& extraConfiguration = {})
    {
        cupsd_ = FindCupsd();
        const std::string serverBin = FindServerBin();
        if (cupsd_.empty() || serverBin.empty()) {
            cupsd_.clear();
            return;
        }
        for (const char* sub : {"root", "spool", "cache", "state", "log", "tmp", "jobs", "bin/daemon", "bin/backend"})
            std::filesystem::create_directories(dir_.File(sub));
        // Its own helper folder: the machine's cups-exec and a backend that
        // says what a printer that does not answer says, and fails. Private
        // to the user (a scheduler running as root runs it as root).
        std::filesystem::create_symlink(serverBin + "/daemon/cups-exec", dir_.File("bin/daemon/cups-exec"));
        test::WriteAll(dir_.File("bin/backend/kestafail"),
                       "#!/bin/sh\n"
                       "[ $# -eq 0 ] && exit 0\n"
                       "echo 'ERROR: The printer does not answer' >&2\n"
                       "exit 1\n");
        std::filesystem::permissions(dir_.File("bin/backend/kestafail"), std::filesystem::perms::owner_all);
        // A printer that takes its time: its jobs stay on their way.
        test::WriteAll(dir_.File("bin/backend/kestaslow"),
                       "#!/bin/sh\n"
                       "[ $# -eq 0 ] && exit 0\n"
                       "sleep 120\n");
        std::filesystem::permissions(dir_.File("bin/backend/kestaslow"), std::filesystem::perms::owner_all);
        socket_ = dir_.File("cups.sock");
        test::WriteAll(dir_.File("root/cupsd.conf"),
                       "LogLevel info\n"
                       "Listen " +
                           socket_ +
                           "\n"
                           "Browsing No\n"
                           "WebInterface No\n"
                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n" +
                           extraConfiguration +
                           "\n"
                           "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                           "  </Limit>\n</Policy>\n");
        test::WriteAll(dir_.File("root/cups-files.conf"),
                       "ServerRoot " + dir_.File("root") + "\n" + "RequestRoot " + dir_.File("spool") + "\n" +
                           "CacheDir " + dir_.File("cache") + "\n" + "StateDir " + dir_.File("state") + "\n" +
                           "TempDir " + dir_.File("tmp") + "\n" + "AccessLog " + dir_.File("log/access_log") + "\n" +
                           "ErrorLog " + dir_.File("log/error_log") + "\n" + "PageLog " + dir_.File("log/page_log") +
                           "\n" + "Printcap " + dir_.File("state/printcap") + "\n" + "ServerBin " + dir_.File("bin") +
                           "\n" + "FileDevice Yes\n" + "SystemGroup root\n");
        test::WriteAll(dir_.File("root/printers.conf"),
                       "<DefaultPrinter ok>\nState Idle\nAccepting Yes\n"
                       "DeviceURI file:///dev/null\n</DefaultPrinter>\n"
                       "<Printer bad>\nState Idle\nAccepting No\n"
                       "DeviceURI file:///dev/null\n</Printer>\n"
                       "<Printer paused>\nState Stopped\nStateMessage Paused by the office\nAccepting Yes\n"
                       "DeviceURI file:///dev/null\n</Printer>\n"
                       "<Printer broken>\nState Idle\nAccepting Yes\nErrorPolicy abort-job\n"
                       "DeviceURI kestafail:/front-desk\n</Printer>\n"
                       "<Printer slow>\nState Idle\nAccepting Yes\n"
                       "DeviceURI kestaslow:/back-office\n</Printer>\n"
                       "<Printer a4>\nState Idle\nAccepting Yes\n"
                       "DeviceURI file:///dev/null\n</Printer>\n");
        // "a4" has a driver description whose default paper is A4, with
        // unprintable edges of its own on each paper it offers.
        std::filesystem::create_directories(dir_.File("root/ppd"));
        test::WriteAll(dir_.File("root/ppd/a4.ppd"), A4_DRIVER);

        Start();
    }

    // Starts the scheduler on its folders (again, after End or Kill: on the
    // same spool, or on one emptied of its jobs as a spool that kept none
    // would be).
    void Start()
    {
        const std::string conf = dir_.File("root/cupsd.conf");
        const std::string files = dir_.File("root/cups-files.conf");
        std::vector<std::string> args{cupsd_, "-f", "-c", conf, "-s", files};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t io;
        posix_spawn_file_actions_init(&io);
        posix_spawn_file_actions_addopen(&io, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        const std::string out = dir_.File("log/output");
        posix_spawn_file_actions_addopen(&io, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&io, STDOUT_FILENO, STDERR_FILENO);
        exited_ = false;
        if (posix_spawn(&pid_, cupsd_.c_str(), &io, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&io);
        if (pid_ <= 0) return;

        // Up when its socket answers; given up after a deadline, so a
        // scheduler that cannot start fails the test instead of hanging it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!Accepts(socket_) && std::chrono::steady_clock::now() < deadline && Running())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!Accepts(socket_)) return;
        if (!server_) server_ = std::make_unique<test::ScopedEnv>("CUPS_SERVER", socket_);
        SetServer(nullptr);  // forget a server read before: the variable is read again
        up_ = true;
    }
    // Removes every job and the memory of the numbers given out, from the
    // spool of an ended scheduler.
    void EmptySpool() const
    {
        for (const char* sub : {"spool", "cache"})
            for (const auto& entry : std::filesystem::directory_iterator(dir_.File(sub)))
                if (entry.is_regular_file()) std::filesystem::remove(entry.path());
    }

    ~PrivateCupsServer()
    {
        if (server_) {
            server_.reset();
            SetServer(nullptr);
        }
        if (pid_ <= 0) return;
        ::kill(pid_, SIGCONT);  // a stopped scheduler would not see the SIGTERM
        ::kill(pid_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (Running()) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    bool Installed() const { return !cupsd_.empty(); }
    // Stops and continues the scheduler as SIGSTOP and SIGCONT do: a server
    // that hangs, its socket still taking connections. Stopped once Stop
    // returns, so that nothing it answers comes after.
    void Stop() { StopProcess(pid_); }
    void Continue() { ::kill(pid_, SIGCONT); }
    // Ends the scheduler, as when it is shut down.
    void End()
    {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        exited_ = true;
    }
    // Ends the scheduler at once, as a crash does: its socket file stays,
    // and nothing listens on it.
    void Kill()
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        exited_ = true;
    }
    pid_t Pid() const { return pid_; }
    // Adds a queue that takes jobs, as an administrator does while the
    // program runs.
    bool AddQueue(const std::string& name) const
    {
        std::string error;
        const CupsLibrary* cups = Cups(error);
        static const auto addInteger = CupsFunction<decltype(&ippAddInteger)>("ippAddInteger");
        static const auto addBoolean = CupsFunction<decltype(&ippAddBoolean)>("ippAddBoolean");
        ipp_t* request = cups->newRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
        const std::string uri = "ipp://localhost/printers/" + name;
        cups->addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
        cups->addString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, "file:///dev/null");
        addInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
        addBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
        ipp_t* answer = cups->doRequest(CUPS_HTTP_DEFAULT, request, "/admin/");
        const bool added = answer && cups->statusCode(answer) <= IPP_STATUS_OK_EVENTS_COMPLETE;
        if (answer) cups->deleteIpp(answer);
        return added;
    }
    // libcups on this thread reads CUPS_SERVER again.
    static void ForgetServer() { SetServer(nullptr); }
    bool Up() const { return up_; }
    std::string Log() const
    {
        return test::ReadAll(dir_.File("log/output")) + test::ReadAll(dir_.File("log/error_log"));
    }
    // A folder of its own for the program's job files.
    std::string JobFolder() const { return dir_.File("jobs"); }

    struct Job {
        std::string title, format;
        int id = 0;
        ipp_jstate_t state = IPP_JSTATE_PENDING;
    };
    std::vector<Job> Jobs(const std::string& queue) const
    {
        static const auto getJobs = CupsFunction<decltype(&cupsGetJobs2)>("cupsGetJobs2");
        static const auto freeJobs = CupsFunction<decltype(&cupsFreeJobs)>("cupsFreeJobs");
        cups_job_t* jobs = nullptr;
        const int n = getJobs(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
        std::vector<Job> found;
        for (int i = 0; i < n; ++i)
            found.push_back(
                {jobs[i].title ? jobs[i].title : "", jobs[i].format ? jobs[i].format : "", jobs[i].id, jobs[i].state});
        freeJobs(n, jobs);
        return found;
    }

    // The first value of a job's attribute, as text ("" when it has none).
    std::string JobAttribute(int job, const char* attribute) const
    {
        std::string error;
        const CupsLibrary* cups = Cups(error);
        ipp_t* request = cups->newRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        const std::string uri = "ipp://localhost/jobs/" + std::to_string(job);
        cups->addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
        cups->addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, &attribute);
        ipp_t* answer = cups->doRequest(CUPS_HTTP_DEFAULT, request, "/");
        ipp_attribute_t* a = answer ? cups->findAttribute(answer, attribute, IPP_TAG_ZERO) : nullptr;
        const char* value = a ? cups->getString(a, 0, nullptr) : nullptr;
        std::string text = value ? value : "";
        if (answer) cups->deleteIpp(answer);
        return text;
    }

    // The names of the attributes the job was given, as the server keeps them.
    std::vector<std::string> JobAttributes(int job) const
    {
        std::string error;
        const CupsLibrary* cups = Cups(error);
        static const auto first = CupsFunction<decltype(&ippFirstAttribute)>("ippFirstAttribute");
        static const auto next = CupsFunction<decltype(&ippNextAttribute)>("ippNextAttribute");
        static const auto name = CupsFunction<decltype(&ippGetName)>("ippGetName");
        ipp_t* request = cups->newRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        const std::string uri = "ipp://localhost/jobs/" + std::to_string(job);
        cups->addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
        const char* all = "all";
        cups->addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, &all);
        ipp_t* answer = cups->doRequest(CUPS_HTTP_DEFAULT, request, "/");
        std::vector<std::string> names;
        for (ipp_attribute_t* a = answer ? first(answer) : nullptr; a; a = next(answer))
            if (const char* n = name(a)) names.push_back(n);
        if (answer) cups->deleteIpp(answer);
        return names;
    }

private:
    static void SetServer(const char* server)
    {
        static const auto setServer = CupsFunction<decltype(&cupsSetServer)>("cupsSetServer");
        if (setServer) setServer(server);
    }

    bool Running()
    {
        if (exited_) return false;
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) exited_ = true;
        return !exited_;
    }

    test::TempDir dir_;
    std::string cupsd_;
    std::string socket_;
    pid_t pid_ = -1;
    bool exited_ = false;
    bool up_ = false;
    std::unique_ptr<test::ScopedEnv> server_;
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

// How often `what` stands in `text`.
std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class CupsPrintTest : public test::HubFixture {
protected:
    CupsPrintTest()
    {
        // A job is followed until the server settles it; on a busy machine
        // that may take longer than the program's own short watch.
        Services().eventPump = &pump;
        s.gCurrentMonth = 3;
        s.gCurrentYear = 2027;
        ComputeMonthLayout(s);
        s.gCalendarTitle = "March 2027 Kesta Schedule";
        s.gCalendarFont = "Times New Roman";
        s.gCalendarCopies = "1";
        s.gPrintBoxes = {1, 0, 0, 0, 0, 0};
    }

    // The program as it starts, its printers read from the server when first
    // needed. A job is followed until the server settles it (`polls`
    // questions, `pollMs` apart); on a busy machine that may take longer than
    // the program's own short watch.
    KestaProgram& Start(int polls = 1200, int pollMs = 50)
    {
        program.reset();
        program.emplace(s);
        program->ThePrinter().SetJobWatch(polls, pollMs);
        return *program;
    }
    PrintDevices& Printers() { return program->Printers(); }
    Printer& ThePrinter() { return program->ThePrinter(); }

    // Makes the named member of the installed collection current.
    bool Choose(const std::string& name)
    {
        const auto& members = Printers().Members();
        for (std::size_t i = 0; i < members.size(); ++i)
            if (members[i]->DeviceName() == name) {
                Printers().MakeCurrent(static_cast<int>(i));
                return true;
            }
        return false;
    }

    std::string Log() const { return test::ReadAll(s.gLogFile); }

    SleepingPump pump;
    PrivateCupsServer cups;
    std::optional<KestaProgram> program;
};

TEST_F(CupsPrintTest, AJobTheQueueRefusesIsToldToThePersonAndNeverLoggedAsPrinted)
{
    if (!cups.Installed()) GTEST_SKIP() << "cupsd is not installed (Debian package cups-daemon)";
    ASSERT_TRUE(cups.Up()) << cups.Log();
    test::ScopedEnv jobFiles("TMPDIR", cups.JobFolder());

    // The program's own collection, read from the server: both queues, the
    // server's default current, and the PDF printer after them.
    Start();
    std::vector<std::string> names;
    for (const auto& m : Printers().Members()) names.push_back(m->DeviceName());
    std::sort(names.begin(), names.end() - 1);
    EXPECT_EQ(names, (std::vector<std::string>{"a4", "bad", "broken", "ok", "paused", "slow", "PDF file"}));
    EXPECT_EQ(ThePrinter().DeviceName(), "ok");

    // Accepted: one PDF job on the queue, logged as printed, nothing said.
    cmdPrint_Click(s, ThePrinter(), StandardMonthReports());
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
    cmdPrint_Click(s, ThePrinter(), StandardMonthReports());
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
    EXPECT_TRUE(std::filesystem::is_empty(cups.JobFolder()));
}

// Where the PDF printer writes, in a home of the test's own.
struct PdfHome {
    test::TempDir dir;
    test::ScopedEnv home{"HOME", dir.path()};
    test::ScopedEnv documents{"XDG_DOCUMENTS_DIR", dir.File("Documents")};
    std::string Folder() const { return dir.File("Documents/Kesta"); }
    bool Empty() const { return !std::filesystem::exists(Folder()) || std::filesystem::is_empty(Folder()); }
};

std::vector<std::string> Entries(const QComboBox* list)
{
    std::vector<std::string> all;
    for (int i = 0; i < list->count(); ++i) all.push_back(list->itemText(i).toStdString());
    return all;
}

// The printer list of Fonts & printer setup as it opens: its entries and the
// selected one. The dialog is closed again with Cancel.
std::pair<std::vector<std::string>, std::string> PrinterSetupList(WorkingState& s, Printer& printer)
{
    frmPSetup* w = frmPSetup::Open(s, printer);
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
    if (!cups.Installed()) GTEST_SKIP() << "cupsd is not installed (Debian package cups-daemon)";
    ASSERT_TRUE(cups.Up()) << cups.Log();
    PdfHome pdf;
    test::ScopedEnv jobFiles("TMPDIR", cups.JobFolder());
    const std::string told =
        "Full calendar was not printed on the default printer: " + std::string(CUPS_NOT_RUNNING) + ".";
    const std::string logged =
        "Full calendar could not be printed to the default printer: " + std::string(CUPS_NOT_RUNNING);

    for (const char* down : {"stopped", "gone"}) {
        SCOPED_TRACE(down);
        // The first print of a session, the server down at that moment.
        Start();
        platform.messages.asked.clear();
        const std::size_t logStart = Log().size();
        if (std::string(down) == "stopped")
            cups.Stop();
        else
            cups.Kill();
        cmdPrint_Click(s, ThePrinter(), StandardMonthReports());
        const std::string log = Log().substr(logStart);
        ASSERT_EQ(platform.messages.asked.size(), 1u) << log;
        EXPECT_NE(AsRead(platform.messages.asked[0].text).find(told), std::string::npos)
            << platform.messages.asked[0].text;
        EXPECT_NE(log.find(logged), std::string::npos) << log;
        EXPECT_EQ(log.find("Full calendar printed to"), std::string::npos) << log;
        EXPECT_TRUE(pdf.Empty());

        // Named as it is: there and silent, or not there.
        const auto [entries, selected] = PrinterSetupList(s, ThePrinter());
        EXPECT_EQ(selected, std::string(down) == "stopped" ? SILENT_PRINTER_ENTRY : UNREACHABLE_PRINTER_ENTRY);
        EXPECT_THAT(entries, ::testing::Contains(PdfPrinterEntry(pdf.Folder(), pdf.dir.path())));
        if (std::string(down) == "gone") break;

        // Running again: the next print goes to the server's default queue.
        cups.Continue();
        const std::size_t jobsBefore = cups.Jobs("ok").size();
        platform.messages.asked.clear();
        const std::size_t againStart = Log().size();
        cmdPrint_Click(s, ThePrinter(), StandardMonthReports());
        const std::string again = Log().substr(againStart);
        EXPECT_NE(again.find("Full calendar printed to printer ok (job ok-"), std::string::npos) << again;
        EXPECT_TRUE(platform.messages.asked.empty());
        EXPECT_EQ(cups.Jobs("ok").size(), jobsBefore + 1) << cups.Log();
    }
    EXPECT_TRUE(pdf.Empty());
    EXPECT_TRUE(std::filesystem::is_empty(cups.JobFolder()));
}

// A server that hangs (stopped: its socket takes connections, it says
// nothing) is named in Fonts & printer setup as one that does not answer.
// The queue that was current stays so (its reports are told as not printed,
// with the reason), but the closed list never shows it as if all were well:
// it shows what the open list selects, the entry that says why. Once the
// server answers again, the queue shows again.
TEST_F(CupsPrintTest, PrinterSetupWhileTheServerHangsSaysItDoesNotAnswer)
{
    if (!cups.Installed()) GTEST_SKIP() << "cupsd is not installed (Debian package cups-daemon)";
    ASSERT_TRUE(cups.Up()) << cups.Log();
    PdfHome pdf;
    Start();
    EXPECT_EQ(PrinterSetupList(s, ThePrinter()).second, "ok");

    cups.Stop();
    frmPSetup* w = frmPSetup::Open(s, ThePrinter());
    auto* list = w->findChild<QComboBox*>("cmbPrinters");
    EXPECT_EQ(list->currentText().toStdString(), SILENT_PRINTER_ENTRY);
    list->showPopup();
    EXPECT_EQ(list->view()->currentIndex().data().toString().toStdString(), SILENT_PRINTER_ENTRY);
    list->hidePopup();
    w->cmdCancel_Click();
    EXPECT_EQ(ThePrinter().DeviceName(), "ok");

    cups.Continue();
    EXPECT_EQ(PrinterSetupList(s, ThePrinter()).second, "ok");
}

// The person who chose the PDF printer in Fonts & printer setup gets PDF
// files, whatever the server does.
TEST_F(CupsPrintTest, ThePdfPrinterChosenInTheSetupIsUsedWhileTheServerIsDown)
{
    if (!cups.Installed()) GTEST_SKIP() << "cupsd is not installed (Debian package cups-daemon)";
    ASSERT_TRUE(cups.Up()) << cups.Log();
    PdfHome pdf;
    Start();
    ChoosePrinter(Printers(), PDF_PRINTER_NAME);
    cups.Stop();
    cmdPrint_Click(s, ThePrinter(), StandardMonthReports());
    EXPECT_FALSE(pdf.Empty());
    EXPECT_NE(Log().find("Full calendar printed to " + pdf.Folder() + "/"), std::string::npos) << Log();
    cups.Continue();
}

// A queue added while the program runs is offered the next time Fonts &
// printer setup opens.
TEST_F(CupsPrintTest, AQueueAddedWhileTheProgramRunsShowsUpInThePrinterSetup)
{
    if (!cups.Installed()) GTEST_SKIP() << "cupsd is not installed (Debian package cups-daemon)";
    ASSERT_TRUE(cups.Up()) << cups.Log();
    PdfHome pdf;
    Start();
    const auto [before, selectedBefore] = PrinterSetupList(s, ThePrinter());
    EXPECT_EQ(selectedBefore, "ok");
    EXPECT_THAT(before, ::testing::Not(::testing::Contains("annex")));
    ASSERT_TRUE(cups.AddQueue("annex")) << cups.Log();
    const auto [after, selectedAfter] = PrinterSetupList(s, ThePrinter());
    EXPECT_THAT(after, ::testing::Contains("annex"));
    EXPECT_EQ(selectedAfter, "ok");
}

// The server stops while its printers are being listed, at the start of a
// print: the list is read on a worker, so the window's event loop runs on
// (a heartbeat never misses more than a moment), and the report is told as
// not printed.
ipp_t* (*listedWith)(http_t*, ipp_t*, const char*) = nullptr;
pid_t stopAtList = -1;
ipp_t* StopWhileListing(http_t* http, ipp_t* request, const char* resource)
{
    ::kill(stopAtList, SIGSTOP);
    return listedWith(http, request, resource);
}

TEST_F(CupsPrintTest, AServerThatStopsWhileThePrintersAreListedNeverHoldsUpTheWindow)
{
    if (!cups.Installed()) GTEST_SKIP() << "cupsd is not installed (Debian package cups-daemon)";
    ASSERT_TRUE(cups.Up()) << cups.Log();
    test::ScopedEnv jobFiles("TMPDIR", cups.JobFolder());
    PdfHome pdf;
    QtEventPump loop;
    Services().eventPump = &loop;
    Start();

    std::string error;
    CupsLibrary* table = CupsTableForTests(error);
    ASSERT_NE(table, nullptr) << error;
    listedWith = table->doRequest;
    stopAtList = cups.Pid();
    table->doRequest = StopWhileListing;

    QTimer heartbeat;
    auto last = std::chrono::steady_clock::now();
    auto longest = std::chrono::steady_clock::duration::zero();
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const auto now = std::chrono::steady_clock::now();
        longest = std::max(longest, now - last);
        last = now;
    });
    heartbeat.start(50);
    last = std::chrono::steady_clock::now();
    cmdPrint_Click(s, ThePrinter(), StandardMonthReports());
    heartbeat.stop();
    table->doRequest = listedWith;
    cups.Continue();

    // The listing waits a few seconds for the server; the window never does.
    EXPECT_LT(longest, std::chrono::seconds(3));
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
    if (!cups.Installed()) GTEST_SKIP() << "cupsd is not installed (Debian package cups-daemon)";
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
        Start();
        platform.messages.asked.clear();
        const std::size_t logStart = Log().size();

        s.gPrintBoxes = {1, 0, 0, 0, 0, 0};
        cmdPrint_Click(s, ThePrinter(), StandardMonthReports());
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
        cmdPrint_Click(s, ThePrinter(), StandardMonthReports());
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
    if (!cups.Installed()) GTEST_SKIP() << "cupsd is not installed (Debian package cups-daemon)";
    ASSERT_TRUE(cups.Up()) << cups.Log();
    PdfHome pdf;
    PictureMessageBox box(shots);
    Services().messageBox = &box;
    {
        Start();
        cups.Stop();
        frmPSetup* w = frmPSetup::Open(s, ThePrinter());
        w->grab().save(QString::fromUtf8(shots) + "/kesta_printer_setup_server_down.png");
        w->cmdCancel_Click();
        cmdPrint_Click(s, ThePrinter(), StandardMonthReports());
        cups.Continue();
    }
    test::ScopedEnv nowhere("CUPS_SERVER", pdf.dir.File("no-such.sock"));
    PrivateCupsServer::ForgetServer();
    Start();
    frmPSetup* w = frmPSetup::Open(s, ThePrinter());
    w->grab().save(QString::fromUtf8(shots) + "/kesta_printer_setup_no_server.png");
    w->cmdCancel_Click();
    s.gPrintBoxes = {1, 0, 0, 0, 0, 0};
    cmdPrint_Click(s, ThePrinter(), StandardMonthReports());
    s.gPrintBoxes = {1, 1, 0, 0, 0, 0};
    cmdPrint_Click(s, ThePrinter(), StandardMonthReports());
    PrivateCupsServer::ForgetServer();
}

// A job the server took is "sent", and "printed" only once the server has
// printed it; a stopped queue is told at the hand-off, a job the printer
// fails is told when the server gives it up, each with the document and the
// printer named and the message the server had.
TEST_F(CupsPrintTest, EachJobIsToldAsTheServerSettlesIt)
{
    if (!cups.Installed()) GTEST_SKIP() << "cupsd is not installed (Debian package cups-daemon)";
    ASSERT_TRUE(cups.Up()) << cups.Log();
    test::ScopedEnv jobFiles("TMPDIR", cups.JobFolder());
    Start();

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
        cmdPrint_Click(s, ThePrinter(), StandardMonthReports());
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
    EXPECT_TRUE(std::filesystem::is_empty(cups.JobFolder()));
}

// Counts the questions put to the server while it lives (see below).
class CupsHook;
std::atomic<int> questionsAsked{0};
// The questions put to a server a hook had stopped that came back (given up).
std::atomic<int> questionsOfTheHungServerAnswered{0};
std::shared_ptr<CupsHook> CountQuestions(pid_t server);

// With jobs on their way and the server hung (stopped, its socket still
// taking connections), the questions about the jobs wait on a worker: the
// window's event loop runs on, the close is not held up, and each job the
// server never answered about is logged at the close as still waiting.
TEST_F(CupsPrintTest, AServerThatHangsHoldsUpNeitherTheWindowNorTheClose)
{
    if (!cups.Installed()) GTEST_SKIP() << "cupsd is not installed (Debian package cups-daemon)";
    ASSERT_TRUE(cups.Up()) << cups.Log();
    test::ScopedEnv jobFiles("TMPDIR", cups.JobFolder());
    QtEventPump loop;
    Services().eventPump = &loop;
    s.gCalendarCopies = "3";
    Start(DEFAULT_JOB_WATCH_POLLS, DEFAULT_JOB_WATCH_POLL_MS);
    ASSERT_TRUE(Choose("slow"));
    cmdPrint_Click(s, ThePrinter(), StandardMonthReports());
    ASSERT_EQ(cups.Jobs("slow").size(), 3u) << cups.Log();
    const std::shared_ptr<CupsHook> counting = CountQuestions(cups.Pid());
    cups.Stop();
    questionsAsked = 0;

    // The watch's next question meets the hung server, and waits on its
    // worker while the event loop runs on. A bound far below what one
    // question used to wait (libcups' own minute), and far above a question
    // or a close on a busy machine.
    const auto bound = std::chrono::seconds(30);
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(QTest::qWaitFor([] { return questionsAsked > 0; }, 30000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, bound);

    // The close, as the program ends: the jobs are logged as still waiting,
    // and the printers go without waiting on the server.
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
    start = std::chrono::steady_clock::now();
    program.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, bound);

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
    if (!cups.Installed()) GTEST_SKIP() << "cupsd is not installed (Debian package cups-daemon)";
    ASSERT_TRUE(cups.Up()) << cups.Log();
    test::ScopedEnv jobFiles("TMPDIR", cups.JobFolder());
    s.gCalendarCopies = "3";
    Start();
    ASSERT_TRUE(Choose("ok"));
    cups.Stop();

    // Far below what the printing system's own questions waited (a minute
    // each), far above a few seconds on a busy machine.
    const auto start = std::chrono::steady_clock::now();
    cmdPrint_Click(s, ThePrinter(), StandardMonthReports());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    const std::string log = Log();
    const std::string refused = "Full calendar could not be printed to printer ok: " + std::string(CUPS_NO_ANSWER);
    EXPECT_EQ(Count(log, refused), 3u) << log;
    EXPECT_EQ(log.find("Full calendar sent to"), std::string::npos) << log;
    ASSERT_EQ(platform.messages.asked.size(), 1u);
    EXPECT_NE(AsRead(platform.messages.asked[0].text).find(CUPS_NO_ANSWER), std::string::npos)
        << platform.messages.asked[0].text;
    EXPECT_TRUE(std::filesystem::is_empty(cups.JobFolder()));

    // Running again, it is asked again at the next print, and prints.
    cups.Continue();
    const std::string printed = "Full calendar printed to printer ok (job ok-";
    const std::size_t jobsBefore = cups.Jobs("ok").size();
    const std::size_t logStart = Log().size();
    platform.messages.asked.clear();
    cmdPrint_Click(s, ThePrinter(), StandardMonthReports());
    const std::string again = Log().substr(logStart);
    EXPECT_EQ(Count(again, printed), 3u) << again;
    EXPECT_TRUE(platform.messages.asked.empty());
    EXPECT_EQ(cups.Jobs("ok").size(), jobsBefore + 3) << cups.Log();
    EXPECT_TRUE(std::filesystem::is_empty(cups.JobFolder()));
}

// A server that hangs after the document was drawn: the job's hand-off is
// refused within a few seconds, and a later one does not wait again.
TEST_F(CupsPrintTest, AHandOffToAServerThatHangsIsRefusedWithinAFewSeconds)
{
    if (!cups.Installed()) GTEST_SKIP() << "cupsd is not installed (Debian package cups-daemon)";
    ASSERT_TRUE(cups.Up()) << cups.Log();
    const std::string job = cups.JobFolder() + "/job.pdf";
    test::WriteAll(job, "%PDF-1.4\n%%EOF\n");
    CupsPrintServer server;
    ASSERT_EQ(server.Ask("ok"), CupsServerAnswer::Answers);
    cups.Stop();

    for (const char* which : {"first", "later"}) {
        SCOPED_TRACE(which);
        const auto start = std::chrono::steady_clock::now();
        const DocumentResult r = server.Submit("ok", job, "Full calendar", {});
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, CUPS_NO_ANSWER);
    }
    EXPECT_EQ(server.Ask("ok"), CupsServerAnswer::Silent);
    cups.Continue();
}

// A server that has gone is named as such, not by what connecting to it said.
TEST_F(CupsPrintTest, AServerThatIsNotRunningIsNamedAsSuch)
{
    if (!cups.Installed()) GTEST_SKIP() << "cupsd is not installed (Debian package cups-daemon)";
    ASSERT_TRUE(cups.Up()) << cups.Log();
    test::ScopedEnv jobFiles("TMPDIR", cups.JobFolder());
    Start();
    ASSERT_TRUE(Choose("ok"));
    cups.End();

    cmdPrint_Click(s, ThePrinter(), StandardMonthReports());
    ASSERT_EQ(platform.messages.asked.size(), 1u);
    EXPECT_NE(AsRead(platform.messages.asked[0].text)
                  .find("Full calendar was not printed on the printer ok: " + std::string(CUPS_NOT_RUNNING) + "."),
              std::string::npos)
        << platform.messages.asked[0].text;
    EXPECT_NE(Log().find("Full calendar could not be printed to printer ok: " + std::string(CUPS_NOT_RUNNING)),
              std::string::npos)
        << Log();
    EXPECT_TRUE(std::filesystem::is_empty(cups.JobFolder()));
}

// The paper each queue is drawn on, its printable area and the paper its
// job asks for are those the desktop's print dialogs read from the queue's
// driver description (Qt's, on libcups' shared connection), now read on the
// program's own connection: a queue with a driver that names A4, and one
// without a driver (Letter, no paper asked for).
TEST_F(CupsPrintTest, TheQueuesPaperIsTheOneThePrintDialogsRead)
{
    if (!cups.Installed()) GTEST_SKIP() << "cupsd is not installed (Debian package cups-daemon)";
    ASSERT_TRUE(cups.Up()) << cups.Log();
    test::ScopedEnv jobFiles("TMPDIR", cups.JobFolder());
    for (const char* queue : {"a4", "ok"}) {
        SCOPED_TRACE(queue);
        const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromLatin1(queue));
        const bool named = !info.isNull() && info.defaultPageSize().isValid();
        const QPageSize paper = named ? info.defaultPageSize() : QPageSize(QPageSize::Letter);
        const QMarginsF margins = info.isNull() ? QMarginsF() : QPrinter(info).pageLayout().margins(QPageLayout::Point);
        const CupsPrintDevice device(QString::fromLatin1(queue), std::make_shared<CupsPrintServer>());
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
    Start();
    for (const auto& [queue, media] : {std::pair<std::string, std::string>{"a4", "A4"}, {"ok", ""}}) {
        SCOPED_TRACE(queue);
        ASSERT_TRUE(Choose(queue));
        cmdPrint_Click(s, ThePrinter(), StandardMonthReports());
        const auto jobs = cups.Jobs(queue);
        ASSERT_EQ(jobs.size(), 1u) << Log();
        EXPECT_EQ(jobs[0].title, "Full calendar");
        EXPECT_EQ(cups.JobAttribute(jobs[0].id, "media"), media);
    }
}

// ---- A server that hangs at a chosen moment of a print ----

// The scheduler the hooks below stop, and the library's own functions they
// call on.
std::atomic<pid_t> hookServer{-1};
std::atomic<bool> hookStopped{false};
CupsLibrary originals;

void StopServerOnce()
{
    if (!hookStopped.exchange(true)) StopProcess(hookServer);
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
    ++questionsAsked;
    const bool hung = hookStopped;
    ipp_t* answer = originals.doRequest(http, request, resource);
    if (hung) ++questionsOfTheHungServerAnswered;
    return answer;
}

std::shared_ptr<CupsHook> CountQuestions(pid_t server)
{
    return std::make_shared<CupsHook>(&CupsLibrary::doRequest, &CountQuestion, server);
}

// The window's event loop, as a timer ticking every 50 ms sees it: the
// longest it went without a tick.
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

// At each moment the server stops, the window's event loop goes on (a few
// seconds at most without a tick), and what the log says of the report is
// what the server has once it runs again: nothing, when it stopped before the
// hand-off (not printed: it did not answer) or as the job was being made (may
// still print, then not printed: no such job); the job printed, when it
// stopped after the document was sent (may still print, then printed).
TEST_F(CupsPrintTest, AServerThatHangsAtAnyMomentOfAPrintNeverHoldsUpTheWindowAndEveryOutcomeToldIsTheServers)
{
    if (!cups.Installed()) GTEST_SKIP() << "cupsd is not installed (Debian package cups-daemon)";
    ASSERT_TRUE(cups.Up()) << cups.Log();
    test::ScopedEnv jobFiles("TMPDIR", cups.JobFolder());
    QtEventPump loop;
    Services().eventPump = &loop;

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
        Start();
        ASSERT_TRUE(Choose("ok"));
        const std::size_t jobsBefore = cups.Jobs("ok").size();
        const std::size_t logStart = Log().size();
        platform.messages.asked.clear();
        {
            const auto hook = c.hook(cups.Pid());
            Heartbeat heartbeat;
            cmdPrint_Click(s, ThePrinter(), StandardMonthReports());
            EXPECT_LT(heartbeat.LongestGapMs(), 3000);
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
            for (int i = 0; i < 1200 && Log().substr(logStart).find(c.settled) == std::string::npos; ++i)
                QTest::qWait(50);
            log = Log().substr(logStart);
            EXPECT_NE(log.find(c.settled), std::string::npos) << log;
        }
        const auto jobs = cups.Jobs("ok");
        if (!c.job) {
            EXPECT_EQ(jobs.size(), jobsBefore) << log;
        } else {
            ASSERT_EQ(jobs.size(), jobsBefore + 1) << log;
            // The job's state settles a moment after the log's word on it.
            auto settled = jobs.back();
            for (int i = 0; i < 200 && settled.state != *c.job; ++i) {
                QTest::qWait(50);
                settled = cups.Jobs("ok").back();
            }
            EXPECT_EQ(settled.state, *c.job) << log;
            EXPECT_EQ(settled.title, "Full calendar");
        }
        // The next case starts with a print server of its own.
        program.reset();
    }
    EXPECT_TRUE(std::filesystem::is_empty(cups.JobFolder()));
}

// A server whose spool has no room for the job (it answers 413, Request
// Entity Too Large, as a full spool does) is told in the program's words,
// never by its HTTP status.
TEST(CupsPrintNoRoom, AJobTheServerHasNoRoomForIsToldSo)
{
    ScriptedPlatform platform;
    PrivateCupsServer cups("MaxRequestSize 1k");
    if (!cups.Installed()) GTEST_SKIP() << "cupsd is not installed (Debian package cups-daemon)";
    ASSERT_TRUE(cups.Up()) << cups.Log();
    const std::string job = cups.JobFolder() + "/job.pdf";
    // Far more than the connection holds, so that the answer comes while
    // the document is still being written, and the server closes the
    // connection on the writer.
    test::WriteAll(job, "%PDF-1.4\n" + std::string(8 * 1024 * 1024, ' ') + "\n%%EOF\n");
    const DocumentResult r = CupsPrintServer().Submit("ok", job, "Full calendar", {});
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.unsure);
    EXPECT_EQ(r.error, CUPS_NO_ROOM);
    EXPECT_EQ(r.error.find("Too Large"), std::string::npos) << r.error;
}

// A hand-off left unanswered after the watch has ended is looked for at the
// next print, and what the server did with it is told then.
TEST_F(CupsPrintTest, AJobWhoseHandOffWasNotAnsweredIsLookedForAtTheNextPrint)
{
    if (!cups.Installed()) GTEST_SKIP() << "cupsd is not installed (Debian package cups-daemon)";
    ASSERT_TRUE(cups.Up()) << cups.Log();
    test::ScopedEnv jobFiles("TMPDIR", cups.JobFolder());
    QtEventPump loop;
    Services().eventPump = &loop;
    Start(1, 50);
    ASSERT_TRUE(Choose("ok"));
    {
        // Counted from before the print, so that a question asked as soon as
        // the print returns is not missed; the stop hook comes second, as
        // each hook starts with the server running.
        const auto counting = CountQuestions(cups.Pid());
        questionsOfTheHungServerAnswered = 0;
        {
            const CupsHook hook(&CupsLibrary::getResponse, &StopAtSendDocumentAnswer, cups.Pid());
            cmdPrint_Click(s, ThePrinter(), StandardMonthReports());
        }
        // The short watch asks its one question of the hung server, which
        // gives it up, and ends.
        EXPECT_TRUE(QTest::qWaitFor([] { return questionsOfTheHungServerAnswered > 0; }, 30000));
    }
    const std::string mayPrint =
        "Full calendar may still print on printer ok: " + std::string(CUPS_HAND_OFF_UNANSWERED);
    EXPECT_EQ(Count(Log(), mayPrint), 1u) << Log();
    EXPECT_EQ(Log().find("Full calendar printed to"), std::string::npos) << Log();
    cups.Continue();
    const auto jobs = cups.Jobs("ok");
    ASSERT_EQ(jobs.size(), 1u) << cups.Log();

    ThePrinter().SetJobWatch(1200, 50);
    const std::string found = "Full calendar printed to printer ok (job ok-" + std::to_string(jobs[0].id) + ")";
    cmdPrint_Click(s, ThePrinter(), StandardMonthReports());
    for (int i = 0; i < 1200 && Log().find(found) == std::string::npos; ++i) QTest::qWait(50);
    EXPECT_NE(Log().find(found), std::string::npos) << Log();
    EXPECT_EQ(cups.Jobs("ok")[0].state, IPP_JSTATE_COMPLETED);
}

// Whether the process has ended and waits to be reaped.
bool Zombie(pid_t pid)
{
    const std::string stat = test::ReadAll("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t paren = stat.rfind(')');
    return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'Z';
}

// A server that ends between the program's question and the hand-off is
// named as not running, never by what connecting to it said.
ipp_t* EndServerAtCreateJob(http_t* http, ipp_t* request, const char* resource)
{
    static const auto operation = CupsFunction<decltype(&ippGetOperation)>("ippGetOperation");
    if (operation(request) == IPP_OP_CREATE_JOB && !hookStopped.exchange(true)) {
        ::kill(hookServer, SIGKILL);
        // Gone once the kernel has closed its sockets: its socket file is
        // left behind, as after a crash.
        while (::kill(hookServer, 0) == 0 && !Zombie(hookServer))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return originals.doRequest(http, request, resource);
}

TEST(CupsPrintGone, AServerThatEndsAtTheHandOffIsNamedAsNotRunning)
{
    ScriptedPlatform platform;
    PrivateCupsServer cups;
    if (!cups.Installed()) GTEST_SKIP() << "cupsd is not installed (Debian package cups-daemon)";
    ASSERT_TRUE(cups.Up()) << cups.Log();
    const std::string job = cups.JobFolder() + "/job.pdf";
    test::WriteAll(job, "%PDF-1.4\n%%EOF\n");
    const CupsHook hook(&CupsLibrary::doRequest, &EndServerAtCreateJob, cups.Pid());
    const DocumentResult r = CupsPrintServer().Submit("ok", job, "Full calendar", {});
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
        while (::kill(hookServer, 0) == 0 && !Zombie(hookServer))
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
    if (!cups.Installed()) GTEST_SKIP() << "cupsd is not installed (Debian package cups-daemon)";
    ASSERT_TRUE(cups.Up()) << cups.Log();
    test::ScopedEnv jobFiles("TMPDIR", cups.JobFolder());
    QtEventPump loop;
    Services().eventPump = &loop;
    Start(1, 50);
    ASSERT_TRUE(Choose("ok"));
    {
        const CupsHook hook(&CupsLibrary::getResponse, &KillAtSendDocumentAnswer, cups.Pid());
        cmdPrint_Click(s, ThePrinter(), StandardMonthReports());
        EXPECT_TRUE(hookStopped);
    }
    cups.Kill();
    EXPECT_EQ(Log().find("Full calendar printed to"), std::string::npos) << Log();
    cups.Start();
    ASSERT_TRUE(cups.Up()) << cups.Log();

    ThePrinter().SetJobWatch(1200, 50);
    s.gPrintBoxes = {1, 1, 0, 0, 0, 0};
    const std::size_t logStart = Log().size();
    cmdPrint_Click(s, ThePrinter(), StandardMonthReports());
    // Settled: the report looked for, and each of the print's own jobs.
    const auto settled = [&] {
        const std::string log = Log().substr(logStart);
        std::size_t words = 0;
        for (const char* outcome : {" printed to ", " may not have printed on ", " could not be printed to "})
            words += Count(log, outcome);
        return words >= Count(log, " sent to ") + 1;
    };
    for (int i = 0; i < 1200 && !settled(); ++i) QTest::qWait(50);
    const std::string log = Log().substr(logStart);
    ASSERT_TRUE(settled()) << log;
    EXPECT_NE(log.find("Office grid printed to printer ok"), std::string::npos) << log;
    ExpectEveryPrintedJobTheServers(log, cups.Jobs("ok"));
    EXPECT_TRUE(std::filesystem::is_empty(cups.JobFolder()));
}

// A job followed on one queue while the server is started again on a spool
// that kept none of its jobs (one cleaned at each start, say), and another
// program's job on another queue gets its number: the job is told as one
// that may not have printed, never as printed.
TEST_F(CupsPrintTest, AJobFollowedIsNeverTakenForAnotherProgramsJobThatGetsItsNumber)
{
    if (!cups.Installed()) GTEST_SKIP() << "cupsd is not installed (Debian package cups-daemon)";
    ASSERT_TRUE(cups.Up()) << cups.Log();
    test::ScopedEnv jobFiles("TMPDIR", cups.JobFolder());
    // The watch asks again only while the test lets the event loop run.
    QtEventPump loop;
    Services().eventPump = &loop;
    Start();
    ASSERT_TRUE(Choose("slow"));
    cmdPrint_Click(s, ThePrinter(), StandardMonthReports());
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
    for (int i = 0; i < 600 && cups.Jobs("ok").front().state != IPP_JSTATE_COMPLETED; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(cups.Jobs("ok").front().state, IPP_JSTATE_COMPLETED);

    const std::string gone = "Full calendar may not have printed on printer slow (job slow-" + std::to_string(number) +
                             "): the print server no longer has the job";
    for (int i = 0; i < 1200 && Log().find(gone) == std::string::npos; ++i) QTest::qWait(50);
    EXPECT_NE(Log().find(gone), std::string::npos) << Log();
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
    {
        WorkingState s;
        KestaProgram program(s);
        PrintDevices& printers = program.Printers();
        const auto& members = printers.Members();
        for (std::size_t i = 0; i < members.size(); ++i)
            if (members[i]->DeviceName() == "slow") printers.MakeCurrent(static_cast<int>(i));
        Printer& p = program.ThePrinter();
        p.SetLog([](const std::string& line) { std::fprintf(stderr, "LOG %s\n", line.c_str()); });
        p.SetDocumentName("Tearsheet");
        PrintAt(p, 1, 1, "Front desk");
        p.EndDoc();
        std::fprintf(stderr, "HANDED OVER\n");
        while (!std::filesystem::exists(go)) QTest::qWait(20);
        // The watch asks on: its next question meets the hung server.
        QTest::qWait(500);
        // As Kesta40's exit: the jobs still unanswered are logged, then it
        // ends, and the program object goes with its printers.
        p.StopWatchingJobs();
        std::fprintf(stderr, "ENDING\n");
        std::fflush(stderr);
    }
    std::exit(0);
}

// Closing while the print server hangs: the program ends about as promptly
// as a clean close; nothing (a question to the server under way, its thread,
// the printers' destruction) holds up its end.
TEST(CupsPrintEnd, AProgramEndsAtOnceWhileThePrintServerHangs)
{
    ScriptedPlatform platform;
    PrivateCupsServer cups;
    if (!cups.Installed()) GTEST_SKIP() << "cupsd is not installed (Debian package cups-daemon)";
    ASSERT_TRUE(cups.Up()) << cups.Log();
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
    // A clean close takes a fraction of a second; a question to the hung
    // server waited on would take many.
    EXPECT_EQ(program.Wait(std::chrono::seconds(2)), 0) << test::ReadAll(err);
    EXPECT_NE(test::ReadAll(err).find("LOG Tearsheet is still waiting on printer slow (job slow-"), std::string::npos)
        << test::ReadAll(err);
    cups.Continue();
}

}  // namespace
}  // namespace kesta
