#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "core/text_file.h"
#include "platform/program_launcher.h"
#include "platform/ui/qt_services.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

using namespace std::chrono_literals;
using test::FileSizeLimitForChildren;
using test::ReadAll;
using test::TempDir;
using test::WriteAll;

// A stand-in for Kesta40 that writes down how it was started.
std::string StandIn(const TempDir& dir, const std::string& folder)
{
    ::mkdir(dir.File(folder).c_str(), 0755);
    const std::string program = dir.File(folder + "/Kesta40");
    WriteAll(program, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"$0.ran\"\n");
    ::chmod(program.c_str(), 0755);
    return program;
}

bool WaitForFile(const std::string& path)
{
    for (int i = 0; i < 400; ++i) {
        if (!ReadAll(path).empty()) return true;
        std::this_thread::sleep_for(25ms);
    }
    return false;
}

TEST(ProgramLauncher, StartsTheProgramAsGivenWithNoShellBetween)
{
    TempDir dir;
    QtPlatform platform("test");
    // A folder name a shell would expand or split.
    const std::string program = StandIn(dir, "a $HOME; `x` folder");
    const LaunchResult none = StartProgram(program);
    EXPECT_TRUE(none.started) << none.error;
    ASSERT_TRUE(WaitForFile(program + ".ran"));
    EXPECT_EQ(ReadAll(program + ".ran"), "0|");

    std::remove((program + ".ran").c_str());
    const LaunchResult two = StartProgram(program, {"one two", "$(three)"});
    EXPECT_TRUE(two.started) << two.error;
    ASSERT_TRUE(WaitForFile(program + ".ran"));
    EXPECT_EQ(ReadAll(program + ".ran"), "2|one two|$(three)|");
}

TEST(ProgramLauncher, SaysWhyAProgramCannotStart)
{
    TempDir dir;
    QtPlatform platform("test");
    const std::string notRunnable = dir.File("Kesta40");
    WriteAll(notRunnable, "data");
    ::chmod(notRunnable.c_str(), 0644);
    struct Case {
        std::string path;
        std::string error;
    } cases[] = {
        {dir.File("missing/Kesta40"), dir.File("missing/Kesta40") + ": No such file or directory"},
        {dir.path(), dir.path() + ": Is a directory"},
        {"Kesta40", "\"Kesta40\" is not an absolute path"},
        {"", "\"\" is not an absolute path"},
    };
    for (const auto& c : cases) {
        const LaunchResult r = StartProgram(c.path);
        EXPECT_FALSE(r.started) << c.path;
        EXPECT_EQ(r.error, c.error);
    }
    // Root may run anything; for anyone else a file without the execute bit fails.
    const LaunchResult r = StartProgram(notRunnable);
    if (::geteuid() != 0) {
        EXPECT_FALSE(r.started);
        EXPECT_EQ(r.error, notRunnable + ": Permission denied");
    }
}

// What this process does with a signal, put back at the end of the scope.
class SignalKept {
public:
    explicit SignalKept(int sig) : sig_(sig) { ::sigaction(sig_, nullptr, &saved_); }
    ~SignalKept() { ::sigaction(sig_, &saved_, nullptr); }
    SignalKept(const SignalKept&) = delete;
    SignalKept& operator=(const SignalKept&) = delete;

private:
    int sig_;
    struct sigaction saved_ {};
};

// The signals this thread blocks, put back at the end of the scope.
class MaskKept {
public:
    MaskKept() { ::pthread_sigmask(SIG_SETMASK, nullptr, &saved_); }
    ~MaskKept() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
    MaskKept(const MaskKept&) = delete;
    MaskKept& operator=(const MaskKept&) = delete;

private:
    sigset_t saved_{};
};

// The value of a line of /proc/<pid>/status as a program wrote it down
// ("SigIgn:\t0000000001000000"), as a number; ~0 when it is missing.
unsigned long long StatusMask(const std::string& status, const std::string& field)
{
    const std::size_t at = status.find(field + ":");
    if (at == std::string::npos) return ~0ULL;
    return std::strtoull(status.c_str() + at + field.size() + 1, nullptr, 16);
}

// The children of this process that ended and were not reaped.
int ZombieChildren()
{
    int zombies = 0;
    const std::string self = "/proc/" + std::to_string(::getpid());
    for (const auto& task : std::filesystem::directory_iterator(self + "/task")) {
        std::istringstream children(ReadAll(task.path().string() + "/children"));
        for (std::string pid; children >> pid;) {
            const std::string stat = ReadAll("/proc/" + pid + "/stat");
            const std::size_t close = stat.rfind(')');
            if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z') ++zombies;
        }
    }
    return zombies;
}

// The program ignores the file-size signal for itself (a write past the
// limit is a failed write it tells), and may ignore, handle or block others:
// a program it starts has none of that, whatever it is.
TEST(ProgramLauncher, AStartedProgramGetsEverySignalAtItsDefault)
{
    TempDir dir;
    QtPlatform platform("test");
    const SignalKept xfsz(SIGXFSZ), usr2(SIGUSR2);
    const MaskKept mask;
    IgnoreFileSizeSignal();
    ::signal(SIGUSR2, SIG_IGN);
    sigset_t usr1;
    ::sigemptyset(&usr1);
    ::sigaddset(&usr1, SIGUSR1);
    ::pthread_sigmask(SIG_BLOCK, &usr1, nullptr);

    const std::string status = dir.File("status");
    const int zombies = ZombieChildren();
    const LaunchResult r = StartProgram(
        "/bin/sh",
        {"-c", "{ grep -E '^Sig' /proc/self/status; echo \"PPid: $PPID\"; } > \"$0.part\" && mv \"$0.part\" \"$0\"",
         status});
    ASSERT_TRUE(r.started) << r.error;
    ASSERT_TRUE(WaitForFile(status));
    const std::string seen = ReadAll(status);
    EXPECT_EQ(StatusMask(seen, "SigIgn"), 0u) << seen;
    EXPECT_EQ(StatusMask(seen, "SigBlk"), 0u) << seen;
    // Detached: the program is no child of this one, so none is left to reap.
    EXPECT_NE(std::strtoll(seen.c_str() + seen.find("PPid:") + 5, nullptr, 10), ::getpid()) << seen;
    EXPECT_EQ(ZombieChildren(), zombies) << "no child of this process waits to be reaped";

    // This process keeps what it set for itself.
    struct sigaction now {};
    ::sigaction(SIGXFSZ, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    sigset_t blocked;
    ::pthread_sigmask(SIG_SETMASK, nullptr, &blocked);
    EXPECT_TRUE(::sigismember(&blocked, SIGUSR1));
}

// A helper writing past the file-size limit is stopped by the limit's
// signal, as it would be if started from a shell, instead of going on with
// its file cut short.
TEST(ProgramLauncher, AHelperWritingPastTheFileSizeLimitIsStopped)
{
    TempDir dir;
    QtPlatform platform("test");
    const SignalKept xfsz(SIGXFSZ);
    IgnoreFileSizeSignal();
    LaunchResult r;
    {
        const FileSizeLimitForChildren limit(4096);
        ASSERT_TRUE(limit.Ok());
        r = StartProgram("/bin/sh", {"-c",
                                     "head -c 100000 /dev/zero > \"$0/written\"; echo $? > \"$0/status.part\" && "
                                     "mv \"$0/status.part\" \"$0/status\"",
                                     dir.path()});
    }
    ASSERT_TRUE(r.started) << r.error;
    ASSERT_TRUE(WaitForFile(dir.File("status")));
    EXPECT_EQ(ReadAll(dir.File("status")), std::to_string(128 + SIGXFSZ) + "\n") << "ended by the file-size signal";
}

// A program that the system cannot run (its interpreter is missing) is
// refused with the system's reason, as a missing program is.
TEST(ProgramLauncher, AProgramTheSystemCannotRunIsRefusedWithItsReason)
{
    TempDir dir;
    QtPlatform platform("test");
    const std::string program = dir.File("Kesta40");
    WriteAll(program, "#!/no/such/interpreter\n");
    ::chmod(program.c_str(), 0755);
    const int zombies = ZombieChildren();
    const LaunchResult r = StartProgram(program);
    EXPECT_FALSE(r.started);
    EXPECT_EQ(r.error, program + ": No such file or directory");
    EXPECT_EQ(ZombieChildren(), zombies) << "no child of this process waits to be reaped";
}

TEST(ProgramLauncher, FindsHelperProgramsByAbsolutePath)
{
    QtPlatform platform("test");
    const std::string sh = FindProgram("sh");
    ASSERT_FALSE(sh.empty());
    EXPECT_EQ(sh.front(), '/');
    EXPECT_EQ(FindProgram("no-such-helper-program-here"), "");
}

}  // namespace
}  // namespace kesta
