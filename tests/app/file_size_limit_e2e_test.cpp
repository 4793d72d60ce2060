// The real programs under a file-size limit (ulimit -f): a write past it
// fails and is told, and never ends the program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "tests/support/program.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

using test::Program;
using test::ReadAll;
using test::TempDir;
using test::WaitFor;
using test::WriteAll;

const std::string kApp = std::string(KESTA_BINARY_DIR) + "/app/";

// The file-size limit of the programs started in its scope, which take it
// from this process as they start; this process writes no file meanwhile.
class FileSizeLimitForChildren {
public:
    explicit FileSizeLimitForChildren(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        struct rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimitForChildren() { ::setrlimit(RLIMIT_FSIZE, &saved_); }
    FileSizeLimitForChildren(const FileSizeLimitForChildren&) = delete;
    FileSizeLimitForChildren& operator=(const FileSizeLimitForChildren&) = delete;
    bool Ok() const { return ok_; }

private:
    struct rlimit saved_ {};
    bool ok_ = false;
};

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

}  // namespace
}  // namespace kesta
