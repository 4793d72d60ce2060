/*
 * Runs a CUPS scheduler of the test's own and asks it questions through the same libcups the
 * program loaded. It also gives helpers that stop a process, or tell a zombie, by reading /proc.
 * The constructor finds cupsd and the machine's helper folder, writes the configuration, two test
 * backends, six queues and a driver description into the temporary folder, then calls Start. Start
 * spawns cupsd in its own process group and waits for its socket to answer, then points libcups at
 * that socket through CUPS_SERVER. End, Kill, Running, Stop, Continue and the destructor share
 * pid_ and exited_, so a scheduler once reaped is not signalled again.
 */
#include "tests/support/cups_test_server.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/cups/library.h"

// Handed to posix_spawn, so the scheduler starts with this process's environment.
extern char** environ;

namespace kesta::test {

namespace {

// An empty result makes the constructor give up, and Installed() then answers false.
std::string FindCupsd()
{
    // The first executable cupsd in this order wins.
    for (const char* dir : {"/usr/sbin", "/usr/local/sbin", "/sbin"}) {
        const std::string path = std::string(dir) + "/cupsd";
        if (::access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

// Whether something listens on the Unix socket, tested with a real connect that is closed at once.
// A socket file left behind by Kill refuses the connect, so this is false then.
bool Accepts(const std::string& socketPath)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Copies at most one byte less than sun_path holds, so the zeroed address keeps its
    // terminating zero.
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

// Where the machine's scheduler keeps its helper programs (cups-exec starts
// every backend).
std::string FindServerBin()
{
    // Returns the folder itself, not the cups-exec path, since the constructor links the helper
    // from it.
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

// Resolved once and kept in a static; when libcups lacks the symbol, the call does nothing.
void SetServer(const char* server)
{
    static const auto setServer = CupsFunction<decltype(&cupsSetServer)>("cupsSetServer");
    if (setServer) setServer(server);
}

}  // namespace

// Looks the name up in the handle of the libcups that Cups() loaded; its error text is dropped.
// Null when the library cannot be loaded or has no such name.
void* CupsSymbol(const char* name)
{
    std::string error;
    const CupsLibrary* lib = Cups(error);
    return lib ? ::dlsym(lib->handle, name) : nullptr;
}

void StopProcess(pid_t pid)
{
    // A zero or negative pid, such as a server that never started, is not signalled.
    if (pid <= 0) return;
    ::kill(pid, SIGSTOP);
    // The state is the character two past the last ')', because the name in parentheses may itself
    // hold ')' or spaces. For "1234 (cupsd) T 1", ')' sits at 11 and index 13 holds 'T'.
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    // Polls every millisecond, 5000 times at most (about five seconds), then returns whether
    // stopped or not.
    for (int i = 0; i < 5000; ++i) {
        const std::string stat = ReadAll(path);
        const std::size_t paren = stat.rfind(')');
        // An unreadable or short stat, as for a process already gone, also ends the wait.
        if (paren == std::string::npos || paren + 2 >= stat.size() || stat[paren + 2] == 'T') return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool Zombie(pid_t pid)
{
    // The same parse as StopProcess; 'Z' is an ended process not yet reaped. An unreadable stat
    // gives false.
    const std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t paren = stat.rfind(')');
    return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'Z';
}

PrivateCupsServer::PrivateCupsServer(const std::string& extraConfiguration)
{
    cupsd_ = FindCupsd();
    const std::string serverBin = FindServerBin();
    // Without either one nothing is written or started, and up_ stays false.
    if (cupsd_.empty() || serverBin.empty()) {
        cupsd_.clear();
        return;
    }
    // bin becomes the scheduler's ServerBin, so it finds cups-exec and the two backends only here.
    for (const char* sub : {"root", "spool", "cache", "state", "log", "tmp", "jobs", "bin/daemon", "bin/backend"})
        std::filesystem::create_directories(dir_.File(sub));
    // Its own helper folder: the machine's cups-exec and a backend that
    // says what a printer that does not answer says, and fails. Private
    // to the user (a scheduler running as root runs it as root).
    std::filesystem::create_symlink(serverBin + "/daemon/cups-exec", dir_.File("bin/daemon/cups-exec"));
    // Called without arguments, as a device listing does, the backend finds nothing and succeeds.
    // With a job's arguments it writes an ERROR: line to standard error and exits 1.
    WriteAll(dir_.File("bin/backend/kestafail"),
             "#!/bin/sh\n"
             "[ $# -eq 0 ] && exit 0\n"
             "echo 'ERROR: The printer does not answer' >&2\n"
             "exit 1\n");
    // Sets read, write and execute for the owner only, replacing the file's earlier rights, so the
    // scheduler can run it.
    std::filesystem::permissions(dir_.File("bin/backend/kestafail"), std::filesystem::perms::owner_all);
    // A printer that takes its time: its jobs stay on their way.
    WriteAll(dir_.File("bin/backend/kestaslow"),
             "#!/bin/sh\n"
             "[ $# -eq 0 ] && exit 0\n"
             "sleep 120\n");
    std::filesystem::permissions(dir_.File("bin/backend/kestaslow"), std::filesystem::perms::owner_all);
    // The only Listen line, so the scheduler opens no network port.
    socket_ = dir_.File("cups.sock");
    // extraConfiguration lands between the location and the default policy. That policy's Limit
    // All has Order deny,allow with no Deny line, so every request is let through.
    WriteAll(dir_.File("root/cupsd.conf"),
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
    WriteAll(dir_.File("root/cups-files.conf"),
             "ServerRoot " + dir_.File("root") + "\n" + "RequestRoot " + dir_.File("spool") + "\n" + "CacheDir " +
                 dir_.File("cache") + "\n" + "StateDir " + dir_.File("state") + "\n" + "TempDir " + dir_.File("tmp") +
                 "\n" + "AccessLog " + dir_.File("log/access_log") + "\n" + "ErrorLog " + dir_.File("log/error_log") +
                 "\n" + "PageLog " + dir_.File("log/page_log") + "\n" + "Printcap " + dir_.File("state/printcap") +
                 "\n" + "ServerBin " + dir_.File("bin") + "\n" + "FileDevice Yes\n" + "SystemGroup root\n");
    // Six queues. "broken" has ErrorPolicy abort-job, so a job its backend fails is aborted and
    // the queue itself is not stopped.
    WriteAll(dir_.File("root/printers.conf"),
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
    // Named after the queue "a4", as the scheduler finds a queue's driver description under
    // ServerRoot/ppd.
    WriteAll(dir_.File("root/ppd/a4.ppd"), A4_DRIVER);

    Start();
}

// Also used after End or Kill, on the same folders and socket path.
void PrivateCupsServer::Start()
{
    const std::string conf = dir_.File("root/cupsd.conf");
    const std::string files = dir_.File("root/cups-files.conf");
    std::vector<std::string> args{cupsd_, "-f", "-c", conf, "-s", files};
    std::vector<char*> argv;
    // argv points into args, so args must outlive posix_spawn; the list ends with a null pointer.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    // Standard input reads /dev/null. Output is appended to log/output, and standard error is
    // duplicated onto it, so Log() shows start-up errors too.
    posix_spawn_file_actions_addopen(&io, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const std::string out = dir_.File("log/output");
    posix_spawn_file_actions_addopen(&io, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&io, STDOUT_FILENO, STDERR_FILENO);
    // Cleared so that a restarted scheduler is tracked and signalled again.
    exited_ = false;
    // In a process group of its own: a group that becomes orphaned while a
    // member is stopped has every member sent SIGHUP and SIGCONT by the
    // system, and the test runner's group may be orphaned at any moment (the
    // shell that started it ends); a scheduler stopped by the test must stay
    // stopped until the test continues it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A process group of 0 makes the child the leader of a new group numbered by its own pid.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    // On failure pid_ becomes -1, and every later call treats the scheduler as never started.
    if (posix_spawn(&pid_, cupsd_.c_str(), &io, &attributes, argv.data(), environ) != 0) pid_ = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&io);
    if (pid_ <= 0) return;

    // Up when its socket answers; given up after a deadline, so a
    // scheduler that cannot start fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Also stops early once the scheduler has exited, since Running() reaps it.
    while (!Accepts(socket_) && std::chrono::steady_clock::now() < deadline && Running())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // up_ is not set when the socket never answered.
    if (!Accepts(socket_)) return;
    // Set only on the first start; a restart keeps the same socket path, so the variable already
    // there still holds.
    if (!server_) server_ = std::make_unique<ScopedEnv>("CUPS_SERVER", socket_);
    SetServer(nullptr);  // forget a server read before: the variable is read again
    up_ = true;
}

// Only regular files in spool and cache are removed; the folders under them stay.
void PrivateCupsServer::EmptySpool() const
{
    for (const char* sub : {"spool", "cache"})
        for (const auto& entry : std::filesystem::directory_iterator(dir_.File(sub)))
            if (entry.is_regular_file()) std::filesystem::remove(entry.path());
}

PrivateCupsServer::~PrivateCupsServer()
{
    // The variable is put back before libcups is told to forget, so that libcups reads the value
    // from before the test.
    if (server_) {
        server_.reset();
        SetServer(nullptr);
    }
    // A scheduler ended and reaped already is signalled no more: its number
    // may be another process's by now.
    if (pid_ <= 0 || exited_) return;
    ::kill(pid_, SIGCONT);  // a stopped scheduler would not see the SIGTERM
    ::kill(pid_, SIGTERM);
    // Polls every 20 ms for up to ten seconds, then kills the scheduler and reaps it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (Running()) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

// SIGTERM, then a blocking wait. Once reaped, exited_ keeps its pid from being signalled again.
void PrivateCupsServer::End()
{
    if (pid_ <= 0 || exited_) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    exited_ = true;
}

// The same as End, with SIGKILL: the scheduler cannot remove its socket file.
void PrivateCupsServer::Kill()
{
    if (pid_ <= 0 || exited_) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    exited_ = true;
}

// Sends CUPS-Add-Modify-Printer to /admin/ over the default connection, which CUPS_SERVER points
// at the private socket. The new queue writes to /dev/null, is idle and takes jobs.
bool PrivateCupsServer::AddQueue(const std::string& name) const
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
    // Any status up to IPP_STATUS_OK_EVENTS_COMPLETE falls in the successful range; no answer at
    // all counts as failure.
    const bool added = answer && cups->statusCode(answer) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    if (answer) cups->deleteIpp(answer);
    return added;
}

std::string PrivateCupsServer::Log() const
{
    // The spawned output first, then the scheduler's error log.
    return ReadAll(dir_.File("log/output")) + ReadAll(dir_.File("log/error_log"));
}

std::vector<PrivateCupsServer::Job> PrivateCupsServer::Jobs(const std::string& queue) const
{
    static const auto getJobs = CupsFunction<decltype(&cupsGetJobs2)>("cupsGetJobs2");
    static const auto freeJobs = CupsFunction<decltype(&cupsFreeJobs)>("cupsFreeJobs");
    cups_job_t* jobs = nullptr;
    // A myjobs of 0 asks for every user's jobs, and CUPS_WHICHJOBS_ALL includes jobs already
    // completed. A negative count on failure leaves the loop empty.
    const int n = getJobs(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    std::vector<Job> found;
    for (int i = 0; i < n; ++i)
        found.push_back(
            {jobs[i].title ? jobs[i].title : "", jobs[i].format ? jobs[i].format : "", jobs[i].id, jobs[i].state});
    freeJobs(n, jobs);
    return found;
}

// Asks for just the one attribute. IPP_TAG_ZERO matches it whatever its value tag; the answer is
// "" when there is no answer, no such attribute or no text value.
std::string PrivateCupsServer::JobAttribute(int job, const char* attribute) const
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

std::vector<std::string> PrivateCupsServer::JobAttributes(int job) const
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
    // The keyword "all" asks for every attribute the server keeps for the job.
    cups->addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, &all);
    ipp_t* answer = cups->doRequest(CUPS_HTTP_DEFAULT, request, "/");
    std::vector<std::string> names;
    for (ipp_attribute_t* a = answer ? first(answer) : nullptr; a; a = next(answer))
        if (const char* n = name(a)) names.push_back(n);
    if (answer) cups->deleteIpp(answer);
    return names;
}

// Reaps without blocking. Once reaped, exited_ stays true, and the pid is never waited for again.
bool PrivateCupsServer::Running()
{
    if (exited_ || pid_ <= 0) return false;
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) exited_ = true;
    return !exited_;
}

void PrivateCupsServer::Stop() const
{
    // Const, so it cannot reap: it goes by the exited_ that the last Running, End or Kill left.
    if (!exited_) StopProcess(pid_);
}

void PrivateCupsServer::Continue() const
{
    if (pid_ > 0 && !exited_) ::kill(pid_, SIGCONT);
}

void PrivateCupsServer::ForgetServer()
{
    SetServer(nullptr);
}

}  // namespace kesta::test
