#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/startup.h"
#include "core/text_file.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

TEST(Startup, ExecutableNameChoosesThePath)
{
    struct Case {
        const char* argv0;
        const char* name;
        bool wizard;
    } cases[] = {
        {"/opt/kesta/Kesta40", "KESTA40", false}, {"./Kesta40Setup", "KESTA40SETUP", true},
        {"/usr/bin/_Setup", "_SETUP", true},      {"_setup.exe", "_SETUP", true},
        {"Kesta40.bin", "KESTA40", false},        {"/x/y/setup", "SETUP", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExecutableNameFromArgv0(c.argv0), c.name) << c.argv0;
        EXPECT_EQ(IsWizardName(ExecutableNameFromArgv0(c.argv0)), c.wizard) << c.argv0;
    }
}

TEST(Startup, CommandLineIsTheTextAfterTheProgramName)
{
    const char* none[] = {"Kesta40"};
    EXPECT_EQ(CommandLineFromArgs(1, none), "");
    const char* one[] = {"Kesta40", "/home/ann/May 2004.kst"};
    EXPECT_EQ(CommandLineFromArgs(2, one), "/home/ann/May 2004.kst");
    const char* quoted[] = {"Kesta40", "\"a b\"", " c"};
    EXPECT_EQ(CommandLineFromArgs(3, quoted), "\"a b\"  c");
}

// The start-up opens the command line as a schedule only on the main path,
// taken exactly as passed; one that names no file is opened all the same, so
// that the user is told it could not be.
TEST(Startup, ScheduleToOpenAtStartIsTheCommandLineOnTheMainPath)
{
    test::TempDir dir;
    test::WriteAll(dir.File("May 2004.kst"), "[Settings]\r\n");
    const struct {
        const char* exe;
        std::string commandLine;
        bool opened;
    } cases[] = {
        {"KESTA40", dir.File("May 2004.kst"), true},  {"KESTA40SETUP", dir.File("May 2004.kst"), false},
        {"_SETUP", dir.File("May 2004.kst"), false},  {"KESTA40", "", false},
        {"KESTA40", dir.File("missing.kst"), true},   {"KESTA40", dir.path(), true},
        {"KESTA40", dir.File("May 2004.kst "), true}, {"KESTA40", "\"" + dir.File("May 2004.kst") + "\"", true},
    };
    for (const auto& c : cases) {
        WorkingState s;
        s.gExeName = c.exe;
        s.gCommandLine = c.commandLine;
        EXPECT_EQ(ScheduleToOpenAtStart(s), c.opened ? c.commandLine : "") << c.exe << " " << c.commandLine;
    }
}

// Both programs take the data folder's one lock: while one holds it, another
// program on the folder is refused; given up, the next one gets it.
TEST(Startup, OneProgramAtATimeOnADataFolder)
{
    test::TempDir dir, other;
    {
        InstanceLock first(dir.path());
        ASSERT_TRUE(first.Held());
        InstanceLock second(dir.path());
        EXPECT_FALSE(second.Held());
        EXPECT_TRUE(second.OtherInstanceRunning());
        InstanceLock elsewhere(other.path());
        EXPECT_TRUE(elsewhere.Held());

        // The wizard's hand-over: the lock this program holds given up, the
        // program it starts gets it.
        ReleaseInstanceLock();
        EXPECT_FALSE(first.Held());
        InstanceLock next(dir.path());
        EXPECT_TRUE(next.Held());
    }
    EXPECT_TRUE(FileExists(dir.File("Kesta40.lock")));
    EXPECT_FALSE(FileExists(dir.File("Kesta40Setup.lock")));

    // A folder where no lock file can be made, with no runtime folder to fall
    // back on, does not count as a running copy.
    test::ScopedEnv noRuntime("XDG_RUNTIME_DIR", "");
    InstanceLock nowhere(dir.File("missing/folder"));
    EXPECT_FALSE(nowhere.Held());
    EXPECT_FALSE(nowhere.OtherInstanceRunning());
}

// One byte from the pipe; 0 when none comes within a generous while.
char AnswerFrom(int fd)
{
    pollfd p{fd, POLLIN, 0};
    char answer = 0;
    if (::poll(&p, 1, 60000) != 1 || ::read(fd, &answer, 1) != 1) return 0;
    return answer;
}

// Two copies started on a read-only data folder, each in a process of its
// own and (when the test runs as root) under an unprivileged account, for
// which the folder's permissions really hold.
TEST(Startup, ASecondCopyIsRefusedWhenTheDataFolderIsReadOnly)
{
    struct Case {
        const char* what;
        bool lockFileThere;  // left from a time the folder was writable
    } cases[] = {{"no lock file in the folder", false}, {"a lock file in the folder", true}};
    for (const Case& c : cases) {
        test::TempDir dir;
        const std::string data = dir.File("data"), runtime = dir.File("runtime");
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(data.c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
        if (c.lockFileThere) test::WriteAll(data + "/Kesta40.lock", "");
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(runtime.c_str(), 65534, 65534), 0);
        }
        ASSERT_EQ(::chmod(data.c_str(), 0555), 0);

        // A copy of the program: takes the lock and reports whether it got it
        // ('h'), another copy held it ('o'), or neither ('n'), or that it
        // could not change its account ('s'); then holds the lock until the
        // pipe `hold` reads from is closed.
        int report[2], hold[2];
        ASSERT_EQ(::pipe(report), 0);
        ASSERT_EQ(::pipe(hold), 0);
        auto copy = [&](bool holds) {
            const pid_t pid = ::fork();
            if (pid != 0) return pid;
            ::close(hold[1]);
            char answer = 's';
            if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(::write(report[1], &answer, 1) == 1 ? 77 : 2);
            ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            const InstanceLock lock(data);
            answer = lock.Held() ? 'h' : lock.OtherInstanceRunning() ? 'o' : 'n';
            if (::write(report[1], &answer, 1) != 1) ::_exit(2);
            while (holds && ::read(hold[0], &answer, 1) > 0) {
            }
            ::_exit(0);
        };
        // Nothing may return between the forks and the clean-up: a copy left
        // holding its lock would outlive the test.
        const pid_t first = copy(true);
        const char firstAnswer = first > 0 ? AnswerFrom(report[0]) : 0;
        const pid_t second = firstAnswer == 'h' ? copy(false) : -1;
        const char secondAnswer = second > 0 ? AnswerFrom(report[0]) : 0;
        ::close(hold[1]);  // the first copy ends
        ::close(hold[0]);
        ::close(report[0]);
        ::close(report[1]);
        if (first > 0) ::waitpid(first, nullptr, 0);
        if (second > 0) ::waitpid(second, nullptr, 0);
        if (firstAnswer == 's') GTEST_SKIP() << "running as root and cannot change to an unprivileged account";
        EXPECT_EQ(firstAnswer, 'h') << c.what;
        EXPECT_EQ(secondAnswer, 'o') << c.what;
        EXPECT_EQ(FileExists(data + "/Kesta40.lock"), c.lockFileThere) << c.what;
    }
}

}  // namespace
}  // namespace kesta

#include "core/calendar.h"
#include "core/log.h"
#include "core/schedule_file.h"
#include "platform/scripted_services.h"

namespace kesta {
namespace {

struct RolloverCase {
    LocalDateTime today;
    const char* savedMonth;
    const char* savedYear;
    int month, year;
    bool reset;
};

TEST(Startup, MonthRollover)
{
    const RolloverCase cases[] = {
        {{2026, 12, 14}, "1", "2027", 1, 2027, false},  // December: January of the next year
        {{2026, 12, 14}, "", "", 1, 2027, true},        // first start: saved month is today's month
        {{2026, 6, 3}, "7", "2026", 7, 2026, false},    // same month as the last save: marks stay
        {{2026, 6, 3}, "7", "2025", 7, 2026, true},
        {{2026, 6, 3}, "July", "2026", 7, 2026, true},  // no leading number reads as 0
        // Saved while the selector was moved on: that month is planned ahead,
        // the start stays on it with its data.
        {{2026, 6, 3}, "8", "2026", 8, 2026, false},
        {{2026, 12, 14}, "3", "2027", 3, 2027, false},
        {{2026, 6, 3}, "2", "2031", 2, 2031, false},
        // A month that is over, or the current one, gives way to next month.
        {{2026, 6, 3}, "5", "2026", 7, 2026, true},
        {{2026, 6, 3}, "6", "2026", 7, 2026, true},
        {{2027, 1, 2}, "12", "2026", 2, 2027, true},
        {{2026, 6, 3}, "12", "2025", 7, 2026, true},
        // No month the writer could have written is ever planned ahead.
        {{2026, 6, 3}, "13", "2026", 7, 2026, true},
        {{2026, 6, 3}, "8", "99999", 7, 2026, true},
        {{2026, 6, 3}, "8", "2026x", 7, 2026, true},
        {{2026, 6, 3}, "9", "1e300", 7, 2026, true},
    };
    for (const auto& c : cases) {
        ScriptedPlatform p;
        p.clock.now = c.today;
        test::TempDir dir;
        WorkingState s;
        InitCalendarTables(s);
        s.gLogFile = dir.File("Kesta40.log");
        s.gSavedMonth = c.savedMonth;
        s.gSavedYear = c.savedYear;
        s.gAgentCount = 2;
        s.ResetVacations();
        s.gVacation.Set(1, 5, 2);
        s.gHolidayFlag.Set(1, 4);
        s.gHolidayName.Set(std::string("Fair"), 4);
        s.gNotedDayFlag.Set(1, 9);
        s.gCalendarTitle = "T";
        s.gCalendarNotes = "N";
        s.gOutlookBody = "B";
        s.gHasHolidays = s.gHasVacations = s.gHasNotedDays = 1;
        s.ResetRestrictions();
        s.gRestriction.Set(1, 1, 1, 2);
        s.gHasRestrictions = 1;

        CheckMonthRollover(s);

        const std::string log = test::ReadAll(s.gLogFile);
        EXPECT_EQ(s.gCurrentMonth, c.month) << c.savedMonth;
        EXPECT_EQ(s.gCurrentYear, c.year) << c.savedMonth;
        EXPECT_EQ(log.find("Month number has changed") != std::string::npos, c.reset) << c.savedMonth;
        const bool ahead = c.month != c.today.month % 12 + 1;
        EXPECT_EQ(log.find("Saved month is later than next month--keeping the saved month and its month-specific "
                           "data\r\n") != std::string::npos,
                  ahead)
            << c.savedMonth;
        const int next = c.today.month % 12 + 1;
        const int nextYear = c.today.year + (next == 1 ? 1 : 0);
        EXPECT_NE(log.find("Next month is " + s.gMonthName(next) + " " + std::to_string(nextYear)), std::string::npos);
        EXPECT_EQ(s.gVacation(5, 2), c.reset ? 0 : 1);
        EXPECT_EQ(s.gHolidayFlag(4), c.reset ? 0 : 1);
        EXPECT_EQ(s.gHolidayName(4), c.reset ? "" : "Fair");
        EXPECT_EQ(s.gNotedDayFlag(9), c.reset ? 0 : 1);
        EXPECT_EQ(s.gCalendarTitle, c.reset ? "" : "T");
        EXPECT_EQ(s.gHasHolidays, c.reset ? 0 : 1);
        // Never month data: restrictions, notes, the Outlook body.
        EXPECT_EQ(s.gRestriction(1, 1, 2), 1);
        EXPECT_EQ(s.gHasRestrictions, 1);
        EXPECT_EQ(s.gCalendarNotes, "N");
        EXPECT_EQ(s.gOutlookBody, "B");
    }
}

TEST(Startup, FirstStartLogsTodaysMonthAsSaved)
{
    ScriptedPlatform p;
    p.clock.now = {2026, 12, 14};
    test::TempDir dir;
    WorkingState s;
    InitCalendarTables(s);
    s.gLogFile = dir.File("Kesta40.log");
    CheckMonthRollover(s);
    EXPECT_EQ(s.gSavedMonth, "12");
    EXPECT_EQ(s.gSavedYear, "2026");
    const std::string log = test::ReadAll(s.gLogFile);
    EXPECT_NE(log.find("Saved month is December 2026\r\n"), std::string::npos);
    EXPECT_NE(log.find("Next month is January 2027\r\n"), std::string::npos);
}

// A working file as the program leaves it: agents, one holiday, one noted
// day, one vacation day and the calendar's title, saved on the given month.
std::string WorkingFileSavedOn(const std::string& month, const std::string& year)
{
    return "[Agents]\r\n1=Adams|Ann|\r\n2=Baker|Bob|\r\n\r\n"
           "[Monday Shifts]\r\n1=9am-5pm|2\r\n\r\n"
           "[Holidays]\r\n17=Founders' Day\r\n\r\n"
           "[Noted Days]\r\n5=Inventory\r\n\r\n"
           "[Vacations]\r\n1=2|20\r\n\r\n"
           "[Restrictions]\r\n1=1|1|1\r\n\r\n"
           "[Titles]\r\nCalendar Title=Spring rota\r\nCalendar Notes=Keys at the desk\r\n\r\n"
           "[Settings]\r\nVersion=4.0.10\r\nCurrent Month=" +
           month + "\r\nCurrent Year=" + year + "\r\nPrinter Format=111000\r\nScheduling Engine=0\r\n";
}

// Through the start-up's reading of the working file, started in December
// 2026: a month the user moved on to before closing is where the next start
// begins, with everything entered for it; a month that is over is cleared.
TEST(Startup, AMonthPlannedAheadSurvivesTheNextStart)
{
    const struct {
        const char* name;
        const char* month;
        const char* year;
        int startMonth, startYear;
        bool kept;
        bool ahead;  // logged as planned ahead
    } cases[] = {
        {"planned ahead", "3", "2027", 3, 2027, true, true},
        {"next month", "1", "2027", 1, 2027, true, false},
        {"over", "11", "2026", 1, 2027, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempHome home;
        ScriptedPlatform p;
        p.clock.now = {2026, 12, 14};
        WorkingState s;
        s.gExeName = "KESTA40";
        InitGlobals(s);
        InitCalendarTables(s);
        test::WriteAll(s.gIniFile, WorkingFileSavedOn(c.month, c.year));

        ReadWorkingStateAtStart(s);

        EXPECT_EQ(s.gCurrentMonth, c.startMonth);
        EXPECT_EQ(s.gCurrentYear, c.startYear);
        WorkingState layout;
        InitCalendarTables(layout);
        layout.gCurrentMonth = c.startMonth;
        layout.gCurrentYear = c.startYear;
        ComputeMonthLayout(layout);
        EXPECT_EQ(s.gFirstWeekday, layout.gFirstWeekday);
        EXPECT_EQ(s.gHolidayName(17), c.kept ? "Founders' Day" : "");
        EXPECT_EQ(s.gNotedDayText(5), c.kept ? "Inventory" : "");
        EXPECT_EQ(s.gVacation(20, 2), c.kept ? 1 : 0);
        EXPECT_EQ(s.gCalendarTitle, c.kept ? "Spring rota" : "");
        EXPECT_EQ(s.gHasHolidays + s.gHasNotedDays + s.gHasVacations, c.kept ? 3 : 0);
        // What belongs to no month stays in every case.
        EXPECT_EQ(s.gAgentCount, 2);
        EXPECT_EQ(s.gRestriction(1, 1, 1), 1);
        EXPECT_EQ(s.gCalendarNotes, "Keys at the desk");

        const std::string log = test::ReadAll(s.gLogFile);
        EXPECT_NE(log.find("Saved month is " + s.gMonthName(std::stoi(c.month)) + " " + c.year + "\r\n"),
                  std::string::npos);
        EXPECT_NE(log.find("Next month is January 2027\r\n"), std::string::npos);
        EXPECT_EQ(log.find("Saved month is later than next month--keeping the saved month and its month-specific "
                           "data\r\n") != std::string::npos,
                  c.ahead);
        EXPECT_EQ(log.find("Month number has changed since program was last used--resetting month-specific "
                           "data\r\n") != std::string::npos,
                  !c.kept);
        EXPECT_TRUE(p.messages.asked.empty());

        // The next save keeps the month the program started on, and its marks.
        ASSERT_TRUE(SaveSchedule(s, ""));
        const std::string ini = test::ReadAll(s.gIniFile);
        EXPECT_NE(ini.find("Current Month=" + std::to_string(c.startMonth) +
                           "\r\nCurrent Year=" + std::to_string(c.startYear) + "\r\n"),
                  std::string::npos);
        EXPECT_EQ(ini.find("17=Founders' Day") != std::string::npos, c.kept);
    }
}

}  // namespace
}  // namespace kesta
