// The real programs under a file-size limit (ulimit -f): a write past it
// fails and is told, and never ends the program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/file_size_limit.h"
#include "tests/support/program.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

using test::FileSizeLimitForChildren;
using test::Program;
using test::ReadAll;
using test::TempDir;
using test::WaitFor;
using test::WriteAll;

const std::string kApp = std::string(KESTA_BINARY_DIR) + "/app/";

// Whether the running process ignores the signal of a write past the limit.
bool IgnoresFileSizeSignal(pid_t pid)
{
    std::istringstream status(ReadAll("/proc/" + std::to_string(pid) + "/status"));
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigIgn:", 0) == 0) return (std::strtoull(line.c_str() + 7, nullptr, 16) >> (SIGXFSZ - 1)) & 1;
    return false;
}

// A log that has grown past the limit stops no start, of either program: the
// log is left as it was, the person is told once why nothing more goes into
// it, and the program goes on working (the main program opens the schedule
// named on its command line into the working file, the wizard registers the
// schedule file type).
TEST(FileSizeLimitEndToEnd, ALogPastTheLimitStopsNoStart)
{
    constexpr rlim_t LIMIT = 1 << 20;
    for (const char* program : {"Kesta40", "Kesta40Setup"}) {
        SCOPED_TRACE(program);
        TempDir home;
        const std::string log = home.File("Kesta40.log");
        const std::string full = std::string(LIMIT + 100 - 2, '#') + "\r\n";
        WriteAll(log, full);
        const std::string kst = home.File("July 2001.kst");
        WriteAll(kst, ReadAll(std::string(KESTA_FIXTURES) + "/july2001.kst"));
        const std::string err = home.File("p.err");

        std::optional<Program> p;
        {
            const FileSizeLimitForChildren limit(LIMIT);
            ASSERT_TRUE(limit.Ok());
            p.emplace(kApp + program, home.path(), std::vector<std::string>{kst}, err);
        }
        ASSERT_TRUE(WaitFor(err, "START-UP COMPLETE")) << ReadAll(err);
        ASSERT_TRUE(p->Running()) << ReadAll(err);
        EXPECT_TRUE(IgnoresFileSizeSignal(p->Pid()));
        const std::string said = ReadAll(err);
        const std::string told = "style 48: The log file " + log +
                                 " could not be written: the file would be larger than this account may write.";
        EXPECT_NE(said.find(told), std::string::npos) << said;
        EXPECT_EQ(said.find(told), said.rfind(told)) << "told once: " << said;
        if (std::string(program) == "Kesta40") {
            EXPECT_TRUE(WaitFor(home.File("Kesta40.ini"), "1=Adams|Ann|")) << ReadAll(err);
        } else {
            EXPECT_TRUE(WaitFor(home.File("data/applications/kesta40.desktop"), "Exec=")) << ReadAll(err);
        }
        EXPECT_TRUE(p->Running());
        EXPECT_EQ(ReadAll(log), full);
    }
}

// This process adopts the programs its children start and leave behind
// (a subreaper), for the scope: a program started detached is then its
// child, and its end can be waited for and read.
class AdoptsOrphans {
public:
    AdoptsOrphans() { ok_ = ::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0; }
    ~AdoptsOrphans()
    {
        // Nothing adopted is left behind unreaped.
        for (const pid_t pid : Children()) ::waitpid(pid, nullptr, 0);
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    }
    AdoptsOrphans(const AdoptsOrphans&) = delete;
    AdoptsOrphans& operator=(const AdoptsOrphans&) = delete;
    bool Ok() const { return ok_; }

    // The children of this process running `name` (as the system shortens
    // it, to 15 characters), ended or not.
    static std::vector<pid_t> Children(const std::string& name = {})
    {
        std::vector<pid_t> found;
        for (const auto& e : std::filesystem::directory_iterator("/proc")) {
            const std::string pid = e.path().filename().string();
            if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
            const std::string stat = ReadAll("/proc/" + pid + "/stat");
            const std::size_t open = stat.find('('), close = stat.rfind(')');
            if (open == std::string::npos || close == std::string::npos) continue;
            const std::string comm = stat.substr(open + 1, close - open - 1);
            std::istringstream rest(stat.substr(close + 2));
            char state = 0;
            long parent = 0;
            rest >> state >> parent;
            if (parent == ::getpid() && (name.empty() || comm == name.substr(0, 15)))
                found.push_back(static_cast<pid_t>(std::stol(pid)));
        }
        return found;
    }

private:
    bool ok_ = false;
};

// The set-up program refreshes the desktop's cache of which program opens
// which file type with update-desktop-database, under the file-size limit it
// runs with. The helper gets the limit's signal at its default, as from a
// shell: writing past the limit stops it, and the cache it was replacing,
// which holds the types of the user's other programs, stays whole instead of
// being cut short at the limit.
TEST(FileSizeLimitEndToEnd, AHelperTheWizardStartsIsStoppedByTheLimitAndCutsNoCache)
{
    const std::string helper = "/usr/bin/update-desktop-database";
    if (::access(helper.c_str(), X_OK) != 0) GTEST_SKIP() << helper << " is not installed";
    constexpr rlim_t LIMIT = 10240;
    TempDir home;
    // Other programs of the user, each opening a type of its own.
    const std::string applications = home.File("data/applications");
    std::filesystem::create_directories(applications);
    for (int i = 1; i <= 600; ++i) {
        const std::string n = std::to_string(i);
        WriteAll(applications + "/other-program-" + n + ".desktop",
                 "[Desktop Entry]\nType=Application\nName=Other program " + n +
                     "\nExec=/bin/true %f\nMimeType=application/x-other-type-" + n + ";\n");
    }
    const std::string cache = applications + "/mimeinfo.cache";
    ASSERT_EQ(test::RunProgram({helper, applications}).exitCode, 0);
    const std::string before = ReadAll(cache);
    ASSERT_GT(before.size(), LIMIT);

    const AdoptsOrphans adopts;
    ASSERT_TRUE(adopts.Ok());
    const std::string err = home.File("p.err");
    std::optional<Program> p;
    {
        const FileSizeLimitForChildren limit(LIMIT);
        ASSERT_TRUE(limit.Ok());
        p.emplace(kApp + "Kesta40Setup", home.path(), std::vector<std::string>{}, err);
    }
    ASSERT_TRUE(WaitFor(applications + "/kesta40.desktop", "Exec=")) << ReadAll(err);

    // The helper, once it has been started and has ended.
    int status = -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (status == -1 && std::chrono::steady_clock::now() < end) {
        for (const pid_t pid : AdoptsOrphans::Children("update-desktop-database")) {
            int s = 0;
            if (::waitpid(pid, &s, WNOHANG) == pid) status = s;
        }
        if (status == -1) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_NE(status, -1) << "update-desktop-database did not run: " << ReadAll(err);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ)
        << (WIFEXITED(status) ? "exited with " + std::to_string(WEXITSTATUS(status))
                              : "ended by signal " + std::to_string(WTERMSIG(status)));
    const std::string after = ReadAll(cache);
    EXPECT_TRUE(after == before) << "the cache of the other programs' types went from " << before.size() << " to "
                                 << after.size() << " bytes";
    EXPECT_TRUE(p->Running()) << ReadAll(err);
}

}  // namespace
}  // namespace kesta
