#include "tests/support/x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "tests/support/run_program.h"

namespace kesta::test {

namespace {

using Clock = std::chrono::steady_clock;

// A started server has this long to answer its first client.
constexpr auto SERVER_START_LIMIT = std::chrono::seconds(60);

bool IsWindowId(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Whether `id` is a line of `lines`.
bool AmongLines(const std::string& lines, const std::string& id)
{
    return ("\n" + lines).find("\n" + id + "\n") != std::string::npos;
}

// Sends all of `data`, or false.
bool SendAll(int fd, const unsigned char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The first byte of the server's answer to a connection set-up on `fd`, or
// -1 when none comes before the deadline.
int FirstAnswerByte(int fd, Clock::time_point deadline)
{
    // Byte order "l" (least significant first), protocol 11.0, no
    // authorisation name or data: what a client library sends first.
    const unsigned char hello[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (!SendAll(fd, hello, sizeof hello)) return -1;
    while (Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const int ready = ::poll(&p, 1, static_cast<int>(left > 0 ? left : 0));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return -1;
        unsigned char answer = 0;
        const ssize_t n = ::recv(fd, &answer, 1, 0);
        if (n < 0 && errno == EINTR) continue;
        return n == 1 ? answer : -1;
    }
    return -1;
}

}  // namespace

std::string Until(const std::function<std::string()>& answer)
{
    const auto end = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < end) {
        std::string now = answer();
        if (!now.empty()) return now;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
}

std::string FindTool(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = folder + "/" + name;
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

bool AcceptsClients(int display)
{
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(display);
    // As the client libraries do on Linux: the abstract socket first, then
    // the one in the file system.
    for (const bool abstract : {true, false}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t at = abstract ? 1 : 0;  // an abstract name starts with a NUL
        if (at + path.size() >= sizeof address.sun_path) return false;
        std::memcpy(address.sun_path + at, path.data(), path.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + at + path.size());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
            ::close(fd);
            continue;
        }
        // 1 is "success"; 0 a refusal and 2 a request for authorisation.
        const int answer = FirstAnswerByte(fd, Clock::now() + std::chrono::seconds(10));
        ::close(fd);
        return answer == 1;
    }
    return false;
}

XServer::XServer(const std::string& xvfb)
{
    // A server that ends before it answers (another server took the display
    // it had picked, or it could not start under load) is started again.
    for (int attempt = 0; attempt < 3 && display_.empty(); ++attempt) Start(xvfb);
}

void XServer::Start(const std::string& xvfb)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        // The server ends with the test, even one that is killed.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) ::_exit(1);
        ::close(fds[0]);
        const int announce = ::dup(fds[1]);  // without close-on-exec
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet >= 0) ::dup2(quiet, 2);
        const std::string fd = std::to_string(announce);
        // -displayfd: the server picks a display whose sockets are free and
        // writes its number once it is ready. -noreset: a server that resets
        // itself when its last client leaves refuses the clients that
        // connect meanwhile.
        ::execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    if (pid_ < 0) {
        ::close(fds[0]);
        return;
    }
    std::string number;
    for (char c = 0;;) {
        const ssize_t n = ::read(fds[0], &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n != 1 || c == '\n') break;
        number += c;
    }
    ::close(fds[0]);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        Stop();
        return;
    }
    // Handed out only once a client of its own was let in.
    const auto end = Clock::now() + SERVER_START_LIMIT;
    while (Clock::now() < end) {
        if (AcceptsClients(std::atoi(number.c_str()))) {
            display_ = ":" + number;
            return;
        }
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Stop();
}

void XServer::Stop()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
}

XServer::~XServer()
{
    Stop();
}

void XDesktopTest::SetUp()
{
    xdotool = FindTool("xdotool");
    const std::string xvfb = FindTool("Xvfb");
    if (xdotool.empty() || xvfb.empty()) GTEST_SKIP() << "needs Xvfb and xdotool";
    x = std::make_unique<XServer>(xvfb);
    ASSERT_FALSE(x->Display().empty()) << "Xvfb did not start";
}

std::string XDesktopTest::Xdo(std::vector<std::string> args)
{
    args.insert(args.begin(), xdotool);
    std::string out = RunProgram(args, {{"DISPLAY", x->Display()}}).output;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

std::string XDesktopTest::SearchWindows(std::vector<std::string> search)
{
    search.insert(search.begin(), {"search", "--onlyvisible"});
    std::stringstream lines(Xdo(search));
    std::string ids;
    for (std::string line; std::getline(lines, line);)
        if (IsWindowId(line)) ids += line + "\n";
    return ids;
}

std::string XDesktopTest::FirstWindow(const std::vector<std::string>& search)
{
    const std::string found = SearchWindows(search);
    return found.substr(0, found.find('\n'));
}

std::string XDesktopTest::WaitForNewWindow(const std::vector<std::string>& search, const std::string& known)
{
    return Until([&] {
        std::stringstream now(SearchWindows(search));
        for (std::string id; std::getline(now, id);)
            if (!AmongLines(known, id)) return id;
        return std::string();
    });
}

std::string XDesktopTest::FocusedWindow()
{
    // While one window gives up the focus and before the next takes it, the
    // focus is on none, and xdotool answers with an error.
    const std::string focused = Xdo({"getwindowfocus"});
    return IsWindowId(focused) ? focused : "";
}

std::string XDesktopTest::WaitForFocusOnNewWindow(pid_t pid, const std::string& known)
{
    return Until([&] {
        const std::string now = FocusedWindow();
        if (now.empty() || AmongLines(known, now)) return std::string();
        return Xdo({"getwindowpid", now}) == std::to_string(pid) ? now : std::string();
    });
}

bool XDesktopTest::WaitForFocus(const std::string& window)
{
    return !window.empty() && !Until([&] { return FocusedWindow() == window ? window : ""; }).empty();
}

bool XDesktopTest::Focus(const std::string& window)
{
    return !window.empty() && !Until([&] {
                                   if (FocusedWindow() == window) return window;
                                   // Refused (with an X error) while the window is not shown yet.
                                   Xdo({"windowfocus", window});
                                   return FocusedWindow() == window ? window : "";
                               }).empty();
}

bool XDesktopTest::Click(const std::string& window, int x, int y)
{
    const std::string over = "WINDOW=" + window;
    const bool there =
        !window.empty() && !Until([&] {
                                // No --sync: it waits in vain when the pointer is already there.
                                Xdo({"mousemove", "--window", window, std::to_string(x), std::to_string(y)});
                                std::stringstream lines(Xdo({"getmouselocation", "--shell"}));
                                for (std::string line; std::getline(lines, line);)
                                    if (line == over) return window;
                                return std::string();
                            }).empty();
    // The pointer stays where it is, so the click lands there.
    if (there) Xdo({"click", "1"});
    return there;
}

}  // namespace kesta::test
