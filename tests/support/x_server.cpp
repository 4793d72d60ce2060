#include "tests/support/x_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "tests/support/run_program.h"

namespace kesta::test {

std::string Until(const std::function<std::string()>& answer)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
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

XServer::XServer(const std::string& xvfb)
{
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(fds[0]);
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet >= 0) ::dup2(quiet, 2);
        const std::string fd = std::to_string(fds[1]);
        ::execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // The server writes its display number once it accepts clients.
    char c = 0;
    std::string number;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
}

XServer::~XServer()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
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
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) ids += line + "\n";
    return ids;
}

std::string XDesktopTest::FirstWindow(const std::vector<std::string>& search)
{
    const std::string found = SearchWindows(search);
    return found.substr(0, found.find('\n'));
}

}  // namespace kesta::test
