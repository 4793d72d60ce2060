// The real programs, started as processes on the offscreen platform with a
// temporary data folder. KESTA40_UNATTENDED makes messages go to standard
// error with their default answer, and start without the splash window.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

using namespace std::chrono_literals;
using test::Program;
using test::ReadAll;
using test::TempDir;
using test::WaitFor;
using test::WriteAll;

const std::string kApp = std::string(KESTA_BINARY_DIR) + "/app/";

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
    return n;
}

// Start-up has run to its end, the command line included: an unattended run
// says so on standard error.
void WaitForStartup(const std::string& errFile)
{
    ASSERT_TRUE(WaitFor(errFile, "START-UP COMPLETE")) << ReadAll(errFile);
}

// The main program and the wizard take the data folder's one lock: while
// either runs, another copy of it and the other program are refused, each
// under its own title, before they log, load or save anything.
TEST(StartupEndToEnd, OneProgramAtATimeOnADataFolder)
{
    const struct {
        const char* program;
        const char* title;
    } programs[] = {{"Kesta40", "Kesta for Windows rev 4.0"}, {"Kesta40Setup", "Kesta for Windows rev 4.0 Setup"}};
    for (const auto& running : programs) {
        SCOPED_TRACE(running.program);
        TempDir home;
        const std::string log = home.File("Kesta40.log");
        Program first(kApp + running.program, home.path(), {}, home.File("first.err"));
        WaitForStartup(home.File("first.err"));
        ASSERT_TRUE(first.Running());
        EXPECT_EQ(Count(ReadAll(log), "Opening Kesta40.log on "), 1u);
        const std::string ini = ReadAll(home.File("Kesta40.ini"));

        for (const auto& second : programs) {
            SCOPED_TRACE(second.program);
            Program refused(kApp + second.program, home.path(), {}, home.File("second.err"));
            EXPECT_EQ(refused.Wait(), 1);
            EXPECT_NE(ReadAll(home.File("second.err"))
                          .find("MESSAGE [" + std::string(second.title) +
                                "] style 16: You may run only one instance of Kesta for Windows rev 4.0 at a time."),
                      std::string::npos)
                << ReadAll(home.File("second.err"));
        }
        EXPECT_EQ(Count(ReadAll(log), "Opening Kesta40.log on "), 1u);
        EXPECT_EQ(ReadAll(home.File("Kesta40.ini")), ini);
        EXPECT_TRUE(first.Running());
    }
}

// The name a program is started under decides what it is, also for a link:
// a wizard name gives the wizard (which registers the schedule file type and
// leaves the command line alone), any other name the main program (which
// opens the schedule named on its command line). Either holds the data
// folder, so the other real program is refused beside it.
TEST(StartupEndToEnd, TheNameALinkIsStartedUnderChoosesTheProgram)
{
    struct Case {
        const char* link;
        const char* target;
        bool wizard;
    } cases[] = {
        {"_Setup", "Kesta40", true},
        {"_setup", "Kesta40", true},
        {"Office", "Kesta40Setup", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        TempDir home;
        const std::string log = home.File("Kesta40.log");
        const std::string kst = home.File("July 2001.kst");
        WriteAll(kst, ReadAll(std::string(KESTA_FIXTURES) + "/july2001.kst"));
        const std::string link = home.File(c.link);
        ASSERT_EQ(::symlink((kApp + c.target).c_str(), link.c_str()), 0);

        Program p(link, home.path(), {kst}, home.File("p.err"));
        WaitForStartup(home.File("p.err"));
        ASSERT_TRUE(p.Running());
        const std::string entry = ReadAll(home.File("data/applications/kesta40.desktop"));
        if (c.wizard) {
            EXPECT_NE(entry.find("Exec=" + kApp + "Kesta40 %f"), std::string::npos) << entry;
            EXPECT_EQ(ReadAll(log).find("Program started with command switch"), std::string::npos);
            EXPECT_EQ(ReadAll(home.File("Kesta40.ini")).find("Adams|Ann"), std::string::npos);
        } else {
            EXPECT_EQ(entry, "");
            EXPECT_NE(ReadAll(log).find("Program started with command switch"), std::string::npos);
            EXPECT_NE(ReadAll(home.File("Kesta40.ini")).find("1=Adams|Ann|"), std::string::npos);
        }

        Program other(kApp + (c.wizard ? "Kesta40" : "Kesta40Setup"), home.path(), {}, home.File("other.err"));
        EXPECT_EQ(other.Wait(), 1);
        EXPECT_NE(ReadAll(home.File("other.err")).find("only one instance"), std::string::npos);
        EXPECT_TRUE(p.Running());
    }
}

TEST(StartupEndToEnd, ScheduleFileOnTheCommandLine)
{
    TempDir home;
    const std::string log = home.File("Kesta40.log");
    const std::string kst = home.File("July 2001.kst");
    WriteAll(kst, ReadAll(std::string(KESTA_FIXTURES) + "/july2001.kst"));

    Program p(kApp + "Kesta40", home.path(), {kst}, home.File("p.err"));
    ASSERT_TRUE(WaitFor(log, "Viewing generated schedule")) << ReadAll(log);
    const std::string text = ReadAll(log);
    EXPECT_NE(text.find("Software startup switch is "), std::string::npos);
    EXPECT_NE(text.find("Program started with command switch"), std::string::npos);
    // The working file now holds the opened configuration, without the grid.
    const std::string ini = ReadAll(home.File("Kesta40.ini"));
    EXPECT_NE(ini.find("1=Adams|Ann|"), std::string::npos);
    EXPECT_NE(ini.find("Current Month=7\r\nCurrent Year=2001"), std::string::npos);
    EXPECT_EQ(ini.find("[Schedule]"), std::string::npos);
    EXPECT_TRUE(p.Running());
}

TEST(StartupEndToEnd, FirstStartTakesOverThePreviousVersionsDataFiles)
{
    TempDir home;
    ::mkdir(home.File("Kesta").c_str(), 0755);
    WriteAll(home.File("Kesta/Stay.dat"),
             "2\r\n\"Adams\",\"Ann\"\r\n\"Baker\",\"Bob\"\r\n0,1,0,0,0,0,0\r\n\"9am-5pm\",1\r\n0\r\n"
             "\"Arial\",\"1\",\"Arial\",\"1\",\"Arial\",\"10\"\r\n");

    Program p(kApp + "Kesta40", home.path(), {}, home.File("p.err"));
    WaitForStartup(home.File("p.err"));
    const std::string ini = ReadAll(home.File("Kesta40.ini"));
    EXPECT_NE(ini.find("1=Adams|Ann|\r\n2=Baker|Bob|"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[Monday Shifts]\r\n1=9am-5pm|2"), std::string::npos) << ini;
    // With the working file made from them, there is no missing-file warning.
    EXPECT_EQ(ReadAll(home.File("p.err")).find("could not be"), std::string::npos);
}

// A working file that is no working file is kept aside with its bytes, the
// user is told, and the program starts afresh; the next start is clean.
TEST(StartupEndToEnd, AWorkingFileThatCannotBeReadIsKeptAside)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool unreadable;
    } cases[] = {
        {"binary",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0\0\0[Agents]\0",
                     20),
         false},
        {"text without sections", "just some words\r\nno sections here\r\n", false},
        {"unreadable", "[Agents]\r\n1=Adams|Ann|\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.unreadable && ::geteuid() == 0) continue;  // the superuser reads every file
        TempDir home;
        const std::string ini = home.File("Kesta40.ini");
        WriteAll(ini, c.bytes);
        if (c.unreadable) ::chmod(ini.c_str(), 0);
        {
            Program p(kApp + "Kesta40", home.path(), {}, home.File("p.err"));
            WaitForStartup(home.File("p.err"));
            const std::string err = ReadAll(home.File("p.err"));
            EXPECT_EQ(Count(err, "MESSAGE ["), 1u) << err;
            EXPECT_NE(err.find("cannot be read as a Kesta working file"), std::string::npos) << err;
        }
        // The original bytes under the kept name beside it.
        std::string kept;
        for (const auto& entry : std::filesystem::directory_iterator(home.path()))
            if (entry.path().filename().string().rfind("Kesta40.unreadable-", 0) == 0) kept = entry.path().string();
        ASSERT_FALSE(kept.empty());
        ::chmod(kept.c_str(), 0600);
        EXPECT_EQ(ReadAll(kept), c.bytes);
        // The fresh configuration is the working file now; the next start says nothing.
        EXPECT_NE(ReadAll(ini).find("[Agents]"), std::string::npos);
        Program again(kApp + "Kesta40", home.path(), {}, home.File("again.err"));
        WaitForStartup(home.File("again.err"));
        EXPECT_EQ(Count(ReadAll(home.File("again.err")), "MESSAGE ["), 0u) << ReadAll(home.File("again.err"));
    }
}

// The previous version's month data lands in the working month and survives
// the start-up's month check; its log lines come after the start block.
TEST(StartupEndToEnd, PreviousVersionMonthDataIsKeptInTheWorkingMonth)
{
    TempDir home;
    ::mkdir(home.File("Kesta").c_str(), 0755);
    WriteAll(home.File("Kesta/Stay.dat"),
             "2\r\n\"Adams\",\"Ann\"\r\n\"Baker\",\"Bob\"\r\n0,1,0,0,0,0,0\r\n\"9am-5pm\",1\r\n0\r\n"
             "\"Arial\",\"1\",\"Arial\",\"1\",\"Arial\",\"10\"\r\n");
    WriteAll(home.File("Kesta/Vary.dat"),
             "1\r\n3,\"Founders Day\"\r\n1\r\n2,14\r\n1\r\n20,\"Inventory\"\r\n\"T\",\"N\",\"G\",\"O\"\r\n");
    Program p(kApp + "Kesta40", home.path(), {}, home.File("p.err"));
    WaitForStartup(home.File("p.err"));
    const std::string ini = ReadAll(home.File("Kesta40.ini"));
    EXPECT_NE(ini.find("[Holidays]\r\n3=Founders Day"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[Vacations]\r\n1=2|14"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[Noted Days]\r\n20=Inventory"), std::string::npos) << ini;
    const std::string log = ReadAll(home.File("Kesta40.log"));
    EXPECT_EQ(log.find("Month number has changed"), std::string::npos) << log;
}

// A Vary.dat that cannot be read is reported in the log after its start block.
TEST(StartupEndToEnd, PreviousVersionImportLogsAfterTheStartBlock)
{
    TempDir home;
    ::mkdir(home.File("Kesta").c_str(), 0755);
    WriteAll(home.File("Kesta/Stay.dat"),
             "1\r\n\"Adams\",\"Ann\"\r\n0,0,0,0,0,0,0\r\n0\r\n\"A\",\"1\",\"A\",\"1\",\"A\",\"10\"\r\n");
    WriteAll(home.File("Kesta/Vary.dat"), "x\r\n");
    Program p(kApp + "Kesta40", home.path(), {}, home.File("p.err"));
    WaitForStartup(home.File("p.err"));
    const std::string log = ReadAll(home.File("Kesta40.log"));
    const auto start = log.find("Opening Kesta40.log on ");
    const auto line = log.find("Could not import ");
    ASSERT_NE(line, std::string::npos) << log;
    EXPECT_LT(start, line) << log;
}

}  // namespace
}  // namespace kesta
