/*
 * Runs a program to its end with fork and execv. Its standard output and standard error share one
 * pipe, which is read until every writer has closed it. The child is then reaped for its exit
 * code.
 */
#include "tests/support/run_program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace kesta::test {

ProgramRun RunProgram(const std::vector<std::string>& argv,
                      const std::vector<std::pair<std::string, std::string>>& extraEnv)
{
    ProgramRun run;
    // An empty argv, or a pipe that cannot be made, gives exit code -1 and no output.
    if (argv.empty()) return run;
    int fds[2];
    if (::pipe(fds) != 0) return run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        for (const auto& [name, value] : extraEnv) ::setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    char buf[4096];
    // read returns 0 only once every write end is closed. The parent closes its own write end
    // first for this reason, or the loop would never end.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
        if (n < 0) break;
        run.output.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    // If fork fails, the exit code stays -1. A signal gives 128 plus its number.
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid)
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

}  // namespace kesta::test
