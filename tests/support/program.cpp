/*
 * Starts a program of the build as a child process, with its data folders under the given home and
 * its standard error sent to a file. The test can then wait for the program's exit, ask whether it
 * still runs, or kill it, and the destructor kills any child still running. pid_ holds the child's
 * id until the child is reaped, and -1 after that; every method checks it. WaitFor polls a file
 * for a text.
 */
#include "tests/support/program.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tests/support/temp_dir.h"

namespace kesta::test {

using namespace std::chrono_literals;

Program::Program(const std::string& exe, const std::string& home, const std::vector<std::string>& args,
                 const std::string& stderrFile, const std::vector<std::pair<std::string, std::string>>& extraEnv)
{
    // If fork fails, pid_ is -1, so Wait returns -1 at once and Running returns false.
    pid_ = ::fork();
    if (pid_ == 0) {
        ::setenv("KESTA40_HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        ::setenv("KESTA40_UNATTENDED", "1", 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        for (const auto& [name, value] : extraEnv) ::setenv(name.c_str(), value.c_str(), 1);
        // If the file cannot be opened, the child keeps the test's standard error.
        FILE* err = std::fopen(stderrFile.c_str(), "w");
        if (err) ::dup2(::fileno(err), 2);
        std::vector<char*> argv;
        // The program's own path is its argv[0]. If execv fails, the child exits with 127.
        argv.push_back(const_cast<char*>(exe.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
}

Program::~Program()
{
    Kill();
}

int Program::Wait(std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (pid_ > 0 && std::chrono::steady_clock::now() < end) {
        int status = 0;
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            // The child is reaped here, so a later waitpid on this id would fail.
            pid_ = -1;
            // A child ended by a signal reports 128 plus the signal number: SIGKILL (9) gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(20ms);
    }
    return -1;
}

bool Program::Running()
{
    if (pid_ <= 0) return false;
    int status = 0;
    // This reaps a child that has ended, so its exit code is lost and a later Wait returns -1.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}

void Program::Kill()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

bool WaitFor(const std::string& file, const std::string& text, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        // A missing file reads as empty, so the wait goes on until the file appears.
        if (ReadAll(file).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

}  // namespace kesta::test
