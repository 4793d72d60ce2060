// A print server of the test's own: a CUPS scheduler whose every file lies in
// a temporary folder (its configuration, spool, cache, state and logs, its
// helper programs, and the local socket it listens on: no network port).
// Queues "ok" (the default, accepting) and "bad" (refusing jobs) write to
// /dev/null; "paused" is stopped; "broken" sends to a backend of the test's
// own that fails every job as a printer that does not answer would, and
// gives such jobs up; "slow" takes two minutes a job; "a4" has a driver
// description whose default paper is A4. libcups in this process talks to it
// while the object lives; the machine's own scheduler is never asked.
//
// It fails the way a server fails: stopped (SIGSTOP, its socket still taking
// connections), ended, killed (its socket file left behind), started again
// on its spool or on one emptied of its jobs.
#pragma once

#include <sys/types.h>

#include <cups/cups.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kesta::test {

class PrivateCupsServer {
public:
    // `extraConfiguration` is added to cupsd.conf (a limit, say).
    explicit PrivateCupsServer(const std::string& extraConfiguration = {});
    ~PrivateCupsServer();
    PrivateCupsServer(const PrivateCupsServer&) = delete;
    PrivateCupsServer& operator=(const PrivateCupsServer&) = delete;

    // Whether the machine has a scheduler to start (Debian package cups-daemon).
    bool Installed() const { return !cupsd_.empty(); }
    bool Up() const { return up_; }
    pid_t Pid() const { return pid_; }

    // Starts the scheduler on its folders (again, after End or Kill: on the
    // same spool, or on one emptied of its jobs as a spool that kept none
    // would be).
    void Start();
    // Removes every job and the memory of the numbers given out, from the
    // spool of an ended scheduler.
    void EmptySpool() const;
    // Stops and continues the scheduler as SIGSTOP and SIGCONT do: a server
    // that hangs, its socket still taking connections. Stopped once Stop
    // returns, so that nothing it answers comes after.
    void Stop() const;
    void Continue() const;
    // Ends the scheduler, as when it is shut down.
    void End();
    // Ends the scheduler at once, as a crash does: its socket file stays,
    // and nothing listens on it.
    void Kill();

    // Adds a queue that takes jobs, as an administrator does while the
    // program runs.
    bool AddQueue(const std::string& name) const;
    // libcups on this thread reads CUPS_SERVER again.
    static void ForgetServer();
    std::string Log() const;
    // A folder of its own for the program's job files.
    std::string JobFolder() const { return dir_.File("jobs"); }

    struct Job {
        std::string title, format;
        int id = 0;
        ipp_jstate_t state = IPP_JSTATE_PENDING;
    };
    // Every job of the queue, as its owner (this process's user) sees them.
    std::vector<Job> Jobs(const std::string& queue) const;
    // The first value of a job's attribute, as text ("" when it has none).
    std::string JobAttribute(int job, const char* attribute) const;
    // The names of the attributes the job was given, as the server keeps them.
    std::vector<std::string> JobAttributes(int job) const;

private:
    bool Running();

    TempDir dir_;
    std::string cupsd_;
    std::string socket_;
    pid_t pid_ = -1;
    bool exited_ = false;
    bool up_ = false;
    std::unique_ptr<ScopedEnv> server_;
};

// Stops the process and returns once it is stopped: a signal is only sent
// by kill(), and the process may answer one more request before it stops.
void StopProcess(pid_t pid);

// Whether the process has ended and waits to be reaped.
bool Zombie(pid_t pid);

// A libcups function the program does not use, from the library it loads:
// the test asks its server with the same library, so a server set for the
// one is set for the other.
void* CupsSymbol(const char* name);
template <typename F>
F CupsFunction(const char* name)
{
    return reinterpret_cast<F>(CupsSymbol(name));
}

}  // namespace kesta::test
