// The run command's choice of program (scripts/start.sh), tried on a
// temporary data folder with two stand-ins for the built programs that say
// which of them was started and with what: the set-up wizard while the data
// folder holds no working file, Kesta40 otherwise.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/paths.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

using test::TempDir;
using test::WriteAll;

const std::string kScripts = std::string(KESTA_FIXTURES) + "/../../scripts";
const std::string kStartScript = kScripts + "/start.sh";

// A built program that prints its name and each argument on a line.
void WriteStandIn(const TempDir& programs, const std::string& name)
{
    const std::string path = programs.File(name);
    WriteAll(path, "#!/bin/sh\nprintf '%s\\n' " + name + " \"$@\"\n");
    ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
}

TEST(StartScript, TheWizardWhileTheDataFolderHoldsNoWorkingFileElseKesta40)
{
    TempDir programs;
    WriteStandIn(programs, "Kesta40");
    WriteStandIn(programs, "Kesta40Setup");
    const std::string schedule = "May 2027.kst";

    struct Case {
        const char* name;
        std::vector<std::string> env;   // for env(1): -u NAME, NAME=value
        const char* workingFileIn;      // below the temporary folder, or nullptr
        std::vector<std::string> args;  // given to the run command
        std::string started;            // what the stand-in printed
    };
    const std::vector<Case> cases{
        {"a fresh data folder", {"KESTA40_HOME=@"}, nullptr, {}, "Kesta40Setup\n"},
        {"a data folder not made yet", {"KESTA40_HOME=@/new"}, nullptr, {}, "Kesta40Setup\n"},
        {"a working file", {"KESTA40_HOME=@"}, "Kesta40.ini", {}, "Kesta40\n"},
        {"a working file and a schedule", {"KESTA40_HOME=@"}, "Kesta40.ini", {schedule}, "Kesta40\nMay 2027.kst\n"},
        // A schedule named on the command line is Kesta40's to open.
        {"a schedule on a first start", {"KESTA40_HOME=@"}, nullptr, {schedule, "x"}, "Kesta40\nMay 2027.kst\nx\n"},
        {"a working file in another folder only", {"KESTA40_HOME=@/a"}, "b/Kesta40.ini", {}, "Kesta40Setup\n"},
        {"the XDG data folder",
         {"-u", "KESTA40_HOME", "XDG_DATA_HOME=@/xdg"},
         "xdg/kesta40/Kesta40.ini",
         {},
         "Kesta40\n"},
        {"the XDG data folder without one",
         {"-u", "KESTA40_HOME", "XDG_DATA_HOME=@/xdg", "HOME=@"},
         ".local/share/kesta40/Kesta40.ini",
         {},
         "Kesta40Setup\n"},
        // A relative XDG_DATA_HOME counts as unset, as it does for the programs.
        {"a relative XDG data folder",
         {"-u", "KESTA40_HOME", "XDG_DATA_HOME=xdg", "HOME=@"},
         ".local/share/kesta40/Kesta40.ini",
         {},
         "Kesta40\n"},
        {"the home folder's",
         {"-u", "KESTA40_HOME", "-u", "XDG_DATA_HOME", "HOME=@"},
         ".local/share/kesta40/Kesta40.ini",
         {},
         "Kesta40\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        if (c.workingFileIn) {
            const std::string ini = folder.File(c.workingFileIn);
            MakeFolders(ini.substr(0, ini.rfind('/')));
            WriteAll(ini, "[Settings]\r\n");
        }
        std::vector<std::string> argv{"/usr/bin/env"};
        for (std::string e : c.env) {
            if (const auto at = e.find('@'); at != std::string::npos) e.replace(at, 1, folder.path());
            argv.push_back(e);
        }
        argv.insert(argv.end(), {"/bin/bash", kStartScript, programs.path()});
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const test::ProgramRun run = test::RunProgram(argv);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output, c.started);
    }
}

// The run command (scripts/run.sh) in a copy of the project whose package
// check and cmake are stand-ins that note each call: it installs and builds
// only while a file of the project is newer than the last build that ended
// well, and otherwise starts the built program at once.
TEST(RunScript, InstallsAndBuildsOnlyWhenAFileChangedSinceTheLastBuild)
{
    namespace fs = std::filesystem;
    TempDir root;
    TempDir home;
    WriteAll(home.File("Kesta40.ini"), "[Settings]\r\n");
    const std::string calls = home.File("calls");
    const auto standIn = [&](const std::string& path, const std::string& body) {
        MakeFolders(path.substr(0, path.rfind('/')));
        WriteAll(path, "#!/bin/sh\n" + body);
        ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
    };
    MakeFolders(root.File("scripts"));
    fs::copy_file(kScripts + "/run.sh", root.File("scripts/run.sh"));
    fs::copy_file(kStartScript, root.File("scripts/start.sh"));
    standIn(root.File("scripts/install-deps.sh"), "echo install-deps \"$@\" >>" + calls + "\n");
    standIn(root.File("bin/cmake"), "echo cmake \"$1\" >>" + calls + "\n");
    standIn(root.File("build/release/app/Kesta40"), "echo Kesta40 \"$@\"\n");
    standIn(root.File("build/release/app/Kesta40Setup"), "echo Kesta40Setup\n");
    const std::string source = root.File("core/calendar.cpp");
    MakeFolders(root.File("core"));
    WriteAll(source, "// a source\n");

    const auto run = [&] {
        fs::remove(calls);
        const test::ProgramRun r = test::RunProgram({"/usr/bin/env", "KESTA40_HOME=" + home.path(),
                                                     "PATH=" + root.File("bin") + ":/usr/bin:/bin", "/bin/bash",
                                                     root.File("scripts/run.sh"), "May 2027.kst"});
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output, "Kesta40 May 2027.kst\n");
        std::ifstream in(calls);
        std::stringstream noted;
        noted << in.rdbuf();
        return noted.str();
    };
    const auto age = [](const std::string& path, int seconds) {
        fs::last_write_time(path, fs::file_time_type::clock::now() + std::chrono::seconds(seconds));
    };

    // Never built: packages, configure, build.
    EXPECT_EQ(run(), "install-deps run\ncmake -S\ncmake --build\n");
    // Built, nothing changed since: the program at once.
    age(source, -60);
    EXPECT_EQ(run(), "");
    // A file changed: packages and build (the build folder is configured).
    WriteAll(root.File("build/release/build.ninja"), "");
    age(source, 60);
    EXPECT_EQ(run(), "install-deps run\ncmake --build\n");
    age(source, -60);
    EXPECT_EQ(run(), "");
    // A program gone from the build folder: built again.
    fs::remove(root.File("build/release/app/Kesta40Setup"));
    EXPECT_EQ(run().substr(0, 17), "install-deps run\n");
}

}  // namespace
}  // namespace kesta
