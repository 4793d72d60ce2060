#include "core/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

using test::ReadAll;
using test::TempDir;
using test::WriteAll;

// Names in the folder that start with the file's name and ".tmp-".
std::vector<std::string> Temporaries(const TempDir& dir, const std::string& name)
{
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        const std::string n = e.path().filename().string();
        if (n.rfind(name + ".tmp-", 0) == 0) found.push_back(n);
    }
    return found;
}

// A child process that saves the file over and over and writes one byte into
// the pipe after each finished save. A child still running when the test ends
// (a failed assertion) is killed.
class SavingChild {
public:
    SavingChild(const std::string& path, const std::string& content, int pipeOut) : pid(::fork())
    {
        if (pid != 0) return;
        for (;;) {
            if (WriteFileAtomic(path, content) != WriteResult::Ok) ::_exit(2);
            if (::write(pipeOut, "s", 1) != 1) ::_exit(3);
        }
    }
    ~SavingChild()
    {
        if (pid > 0 && !reaped) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    SavingChild(const SavingChild&) = delete;
    SavingChild& operator=(const SavingChild&) = delete;

    // Waits for the child's end; its wait status.
    int Reap()
    {
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid) reaped = true;
        return status;
    }

    const pid_t pid;
    bool reaped = false;
};

// Waits until the child finished a save (so that its cleaning is done) and is
// stopped in the middle of the next one, with its temporary file there.
void StopInsideASave(pid_t child, int pipeIn, const TempDir& dir, const std::string& name)
{
    char c;
    ASSERT_EQ(::read(pipeIn, &c, 1), 1);
    // A loaded machine can keep the child off the processor for long, so the
    // search gives up only after a generous while, not after a count of looks.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < giveUp) {
        if (Temporaries(dir, name).empty()) continue;
        ASSERT_EQ(::kill(child, SIGSTOP), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
        // Stopped before the rename? Then its file is still there.
        if (!Temporaries(dir, name).empty()) return;
        ASSERT_EQ(::kill(child, SIGCONT), 0);
    }
    FAIL() << "the child was never caught inside a save";
}

TEST(WriteFileAtomic, AKilledSaveLeavesOnlyItsOwnTemporaryFileUntilTheNextSave)
{
    TempDir dir;
    const std::string path = dir.File("Kesta40.ini");
    const std::string content(4 << 20, 'x');
    for (int round = 1; round <= 4; ++round) {
        int fds[2];  // a pipe of its own, so that no byte of an earlier child counts
        ASSERT_EQ(::pipe(fds), 0);
        SavingChild child(path, content, fds[1]);
        ASSERT_GT(child.pid, 0);
        ASSERT_NO_FATAL_FAILURE(StopInsideASave(child.pid, fds[0], dir, "Kesta40.ini"));
        ASSERT_EQ(::kill(child.pid, SIGKILL), 0);
        const int status = child.Reap();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // The earlier kills' files were removed by the child's first save.
        EXPECT_EQ(Temporaries(dir, "Kesta40.ini").size(), 1u) << "round " << round;
        EXPECT_EQ(ReadAll(path), content) << "round " << round;
        ::close(fds[0]);
        ::close(fds[1]);
    }
    ASSERT_EQ(WriteFileAtomic(path, "new"), WriteResult::Ok);
    EXPECT_TRUE(Temporaries(dir, "Kesta40.ini").empty());
    EXPECT_EQ(ReadAll(path), "new");
}

TEST(WriteFileAtomic, ACaughtSignalRemovesTheTemporaryFileAndStillEndsTheProcess)
{
    TempDir dir;
    const std::string path = dir.File("Kesta40.ini");
    const std::string content(4 << 20, 'x');
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    SavingChild child(path, content, fds[1]);
    ASSERT_GT(child.pid, 0);
    ASSERT_NO_FATAL_FAILURE(StopInsideASave(child.pid, fds[0], dir, "Kesta40.ini"));
    ASSERT_EQ(::kill(child.pid, SIGTERM), 0);
    ASSERT_EQ(::kill(child.pid, SIGCONT), 0);
    const int status = child.Reap();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_TRUE(Temporaries(dir, "Kesta40.ini").empty());
    EXPECT_EQ(ReadAll(path), content);
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(WriteFileAtomic, AFileSizeLimitFailsTheSaveWithoutEndingTheProcess)
{
    TempDir dir;
    const std::string path = dir.File("January.kst");
    WriteAll(path, "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The limit's signal keeps its default action, which ends a process.
        ::signal(SIGXFSZ, SIG_DFL);
        struct rlimit small {};
        ::getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 1000;
        ::setrlimit(RLIMIT_FSIZE, &small);
        ::_exit(WriteFileAtomic(path, std::string(1 << 20, 'x')) == WriteResult::Failed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(Temporaries(dir, "January.kst").empty());
    EXPECT_EQ(ReadAll(path), "old");
}

TEST(WriteFileAtomic, OnlyTemporaryFilesOfTheSameNameThatNobodyHoldsAreRemoved)
{
    TempDir dir;
    const std::string path = dir.File("Kesta40.ini");
    const std::vector<std::string> kept = {"Kesta40.ini.backup", "Kesta40.ini.tmp-abc", "Kesta40.ini.tmp-abc-de",
                                           "Other.ini.tmp-Ab12Cd", "Kesta40.ini.tmp-Ab12Cd.kst"};
    for (const auto& name : kept) WriteAll(dir.File(name), "user's");
    WriteAll(dir.File("Kesta40.ini.tmp-Stale1"), "left by a killed save");
    // A save in progress elsewhere holds its file.
    WriteAll(dir.File("Kesta40.ini.tmp-Busy22"), "being written");
    const int busy = ::open(dir.File("Kesta40.ini.tmp-Busy22").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(busy, 0);
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);

    ASSERT_EQ(WriteFileAtomic(path, "one"), WriteResult::Ok);
    EXPECT_FALSE(std::filesystem::exists(dir.File("Kesta40.ini.tmp-Stale1")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("Kesta40.ini.tmp-Busy22")));
    for (const auto& name : kept) EXPECT_EQ(ReadAll(dir.File(name)), "user's") << name;

    ::close(busy);  // that writer is gone now
    ASSERT_EQ(WriteFileAtomic(path, "two"), WriteResult::Ok);
    EXPECT_FALSE(std::filesystem::exists(dir.File("Kesta40.ini.tmp-Busy22")));
    EXPECT_EQ(ReadAll(path), "two");
}

TEST(WriteFileAtomic, ASymbolicLinkIsFollowedAndKept)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // link name -> what it points to
        std::string target;                                      // the file that gets the content
    } cases[] = {
        {"relative link", {{"Kesta40.ini", "real.ini"}}, "real.ini"},
        {"link into a sub-folder", {{"Kesta40.ini", "sub/real.ini"}}, "sub/real.ini"},
        {"absolute link", {{"Kesta40.ini", "@/sub/real.ini"}}, "sub/real.ini"},
        {"chain of links", {{"Kesta40.ini", "middle.ini"}, {"middle.ini", "sub/real.ini"}}, "sub/real.ini"},
        {"link to a file not there yet", {{"Kesta40.ini", "sub/new.ini"}}, "sub/new.ini"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::filesystem::create_directory(dir.File("sub"));
        WriteAll(dir.File("real.ini"), "old");
        WriteAll(dir.File("sub/real.ini"), "old");
        for (const auto& [link, to] : c.links) {
            const std::string where = to[0] == '@' ? dir.path() + to.substr(1) : to;
            ASSERT_EQ(::symlink(where.c_str(), dir.File(link).c_str()), 0) << c.what;
        }
        ASSERT_EQ(WriteFileAtomic(dir.File("Kesta40.ini"), "new"), WriteResult::Ok) << c.what;
        EXPECT_EQ(ReadAll(dir.File(c.target)), "new") << c.what;
        for (const auto& [link, to] : c.links)
            EXPECT_TRUE(std::filesystem::is_symlink(dir.File(link))) << c.what << ": " << link;
        EXPECT_TRUE(Temporaries(dir, "Kesta40.ini").empty()) << c.what;
    }

    // A loop of links names no file: nothing is written.
    TempDir dir;
    ASSERT_EQ(::symlink("b.ini", dir.File("a.ini").c_str()), 0);
    ASSERT_EQ(::symlink("a.ini", dir.File("b.ini").c_str()), 0);
    EXPECT_EQ(WriteFileAtomic(dir.File("a.ini"), "new"), WriteResult::Failed);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("a.ini")));
}

// The checked writing shared by every writer: a disk that takes nothing is
// told as full, a file that holds fewer bytes than were written is caught,
// and each failure has one wording, whichever writer met it.
TEST(CheckedWrite, FailuresAreCaughtAndToldInOneWording)
{
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full >= 0) {
        EXPECT_EQ(WriteFully(full, "a PDF page"), ENOSPC);
        ::close(full);
    }

    TempDir dir;
    std::string path;
    const int fd = CreateUniqueFile(dir.File("doc-"), path);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(WriteFully(fd, "0123456789"), 0);
    EXPECT_EQ(SyncWritten(fd, 10), 0);
    EXPECT_EQ(SyncWritten(fd, 11), EIO) << "the file holds fewer bytes than were written";
    ::close(fd);

    struct Case {
        int error;
        std::string reason;
    };
    const std::vector<Case> cases{
        {ENOSPC, "the disk is full"},
        {EDQUOT, "the disk is full"},
        {EFBIG, "the file would be larger than this account may write"},
        {EROFS, "the disk is read-only"},
        {EIO, std::strerror(EIO)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WriteErrorReason(c.error), c.reason) << c.error;
        EXPECT_EQ(WriteFailureReason(dir.File("a.ini"), WriteResult::Failed, c.error), c.reason) << c.error;
    }
}

}  // namespace
}  // namespace kesta
