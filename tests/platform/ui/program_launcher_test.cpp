#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "platform/program_launcher.h"
#include "platform/ui/qt_services.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

using namespace std::chrono_literals;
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
