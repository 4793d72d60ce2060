#include "platform/program_launcher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/services.h"

namespace kesta {

std::string WhyNotRunnable(const std::string& path)
{
    if (path.empty() || path.front() != '/') return "\"" + path + "\" is not an absolute path";
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return path + ": " + std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return path + ": " + std::strerror(EISDIR);
    if (::access(path.c_str(), X_OK) != 0) return path + ": " + std::strerror(errno);
    return {};
}

namespace {

// Tells the starting process, through the pipe, why the program did not
// start, and ends the child. Only what is safe between fork and exec.
[[noreturn]] void ChildFailed(int pipe, int error)
{
    while (::write(pipe, &error, sizeof error) < 0 && errno == EINTR) {
    }
    ::_exit(127);
}

// In the child that becomes the program, just before exec: what this
// program set up for its own signals is none of the started program's.
// Handled signals return to their default at exec by themselves; ignored ones
// and the blocked set would be kept.
void DefaultSignals()
{
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    ::sigemptyset(&dfl.sa_mask);
    // Refused for SIGKILL, SIGSTOP and the C library's own signals: those
    // are at their default anyway.
    for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &dfl, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Every signal blocked for the scope: the child of a fork runs no handler of
// this program before it has put the signals back to their defaults.
class SignalsBlocked {
public:
    SignalsBlocked()
    {
        sigset_t all;
        ::sigfillset(&all);
        ::pthread_sigmask(SIG_SETMASK, &all, &saved_);
    }
    ~SignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t saved_{};
};

}  // namespace

LaunchResult StartDetachedProgram(const std::string& absolutePath, const std::vector<std::string>& args)
{
    // Everything the children need is made before the fork: between fork
    // and exec nothing may allocate.
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(absolutePath.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const char* path = absolutePath.c_str();

    // Closed by the exec: the end of the pipe without a word means the
    // program runs.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return {false, absolutePath + ": " + std::strerror(errno)};
    pid_t child = -1;
    int forkError = 0;
    {
        const SignalsBlocked blocked;
        child = ::fork();
        if (child < 0) forkError = errno;
        if (child == 0) {
            ::close(report[0]);
            // Its own session: the program keeps running when this one ends,
            // and a terminal this one was started from is not its own.
            ::setsid();
            const pid_t program = ::fork();
            if (program < 0) ChildFailed(report[1], errno);
            // The first child ends at once and is reaped below; the program
            // becomes the child of the system's reaper.
            if (program > 0) ::_exit(0);
            DefaultSignals();
            // Out of the way of the standard descriptors (this program may
            // have been started with one of them closed).
            int tell = report[1];
            if (tell <= 2 && (tell = ::fcntl(report[1], F_DUPFD_CLOEXEC, 3)) < 0) ChildFailed(report[1], errno);
            const int null = ::open("/dev/null", O_RDWR);
            if (null < 0) ChildFailed(tell, errno);
            for (int fd = 0; fd <= 2; ++fd)
                if (::dup2(null, fd) < 0) ChildFailed(tell, errno);
            if (null > 2) ::close(null);
            ::execve(path, argv.data(), environ);
            ChildFailed(tell, errno);
        }
    }
    ::close(report[1]);
    if (child < 0) {
        ::close(report[0]);
        return {false, absolutePath + ": " + std::strerror(forkError)};
    }
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got == static_cast<ssize_t>(sizeof error)) return {false, absolutePath + ": " + std::strerror(error)};
    return {true, {}};
}

LaunchResult StartProgram(const std::string& absolutePath, const std::vector<std::string>& args)
{
    if (absolutePath.empty() || absolutePath.front() != '/')
        return {false, "\"" + absolutePath + "\" is not an absolute path"};
    return Services().launcher->Start(absolutePath, args);
}

std::string FindProgram(const std::string& name)
{
    return Services().launcher->Find(name);
}

}  // namespace kesta
