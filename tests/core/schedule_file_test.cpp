/*
 * Tests how a WorkingState is written to disk and read back. SaveSchedule writes either the
 * working file named by gIniFile (when the path is empty) or a named schedule file, which also
 * holds the month's grid. LoadSchedule and LoadScheduleText read the text back, and
 * ReaderCanUseWorkingFile and WorkingFileDamage judge damaged input. Helpers build known states,
 * and Snapshot renders every field a file carries as one text, so a round trip is checked in a
 * single comparison. Some checks run in a forked child that drops root's rights or has its address
 * space capped. ScriptedPlatform collects the messages the code asks, so a test can count them or
 * expect none.
 */
#include "core/schedule_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/ini.h"
#include "core/text_file.h"
#include "core/text_utils.h"
#include "platform/scripted_services.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

using namespace std::string_literals;
using test::ReadAll;
using test::TempDir;
using test::WriteAll;

// KESTA_FIXTURES is a directory path macro; the fixture name is joined to it with "/".
std::string Fixture(const std::string& name)
{
    return std::string(KESTA_FIXTURES) + "/" + name;
}

// A state as the start-up leaves it before anything is loaded.
WorkingState FreshState()
{
    // Calendar tables come first, then the version and executable name that a save records and a
    // load checks against.
    WorkingState s;
    InitCalendarTables(s);
    s.gVersionMajor = VERSION_MAJOR;
    s.gVersionMinor = VERSION_MINOR;
    s.gVersionRevision = VERSION_REVISION;
    // The executable name selects the normal program's behaviour; the wizard test switches it to
    // "_SETUP" to show that loads there write no defaults back.
    s.gExeName = "KESTA40";
    return s;
}

// Weekdays count from 0 for Sunday, as July2001 (which starts on a Sunday) shows by passing 0.
// gDaysInMonth is indexed by month, so only the entry for this month is set.
void SetMonth(WorkingState& s, int month, int year, int days, int firstWeekday)
{
    s.gCurrentMonth = month;
    s.gCurrentYear = year;
    s.gDaysInMonth.Set(days, month);
    s.gFirstWeekday = firstWeekday;
}

// The count is assigned before the agent, vacation and restriction tables are reset. Agents fill
// indices 1..count and index 0 stays as reset. Display names copy the last and first names.
void SetAgents(WorkingState& s, const std::vector<std::vector<std::string>>& agents)
{
    s.gAgentCount = static_cast<int>(agents.size());
    s.ResetAgentTables();
    s.ResetVacations();
    s.ResetRestrictions();
    for (int i = 1; i <= s.gAgentCount; ++i) {
        const auto& a = agents[static_cast<std::size_t>(i - 1)];
        s.gAgentLastName.Set(a[0], i);
        s.gAgentFirstName.Set(a[1], i);
        s.gAgentEmail.Set(a[2], i);
        s.gAgentDisplayName.Set(a[0], i);
        s.gAgentFirstDisplayName.Set(a[1], i);
    }
}

// These are the same values a load writes back into a working file that lacks them, as the
// missing-working-file test expects.
void SetPrintDefaults(WorkingState& s)
{
    s.gCalendarFont = s.gGridFont = s.gTearsheetFont = "Times New Roman";
    s.gCalendarCopies = s.gGridCopies = "1";
    s.gCalendarUseFirstName = s.gCalendarHideTimeText = "0";
    s.gTearsheetFontsize = "12";
}

// July 2001 (starts on a Sunday): two agents, one Monday shift of two agents,
// Independence Day, Bob away on the 16th.
WorkingState July2001()
{
    // Set takes the value first and the indices after: gShiftStaff.Set(1, 1, 1) puts staff 1 on
    // Monday shift 1. The grid uses slots 0..staff, so staff 1 means two agents. gVacation.Set(1,
    // 16, 2) marks day 16 for agent 2, Bob.
    WorkingState s = FreshState();
    SetMonth(s, 7, 2001, 31, 0);
    SetAgents(s, {{"Adams", "Ann", ""}, {"Baker", "Bob", ""}});
    s.gShiftCount.Set(1, 1);
    s.gShiftText.Set(std::string("9am-5pm"), 1, 1);
    s.gShiftStaff.Set(1, 1, 1);
    s.gHolidayFlag.Set(1, 4);
    s.gHolidayName.Set(std::string("Independence Day"), 4);
    s.gVacation.Set(1, 16, 2);
    SetPrintDefaults(s);
    return s;
}

// Everything a file carries, and what a load derives from it, as one text, so
// two states compare in one assertion and a difference shows where it is.
std::string Snapshot(const WorkingState& s)
{
    // Lines are labelled by table and index, so a failing comparison points at the first entry
    // that differs.
    std::ostringstream o;
    o << "agents " << s.gAgentCount << "\n";
    // The loop starts at index 0 and runs to the table's upper bound rather than the agent count,
    // so a stray entry or a table of another size also shows.
    for (int i = 0; i <= s.gAgentLastName.Upper(); ++i)
        o << i << ":" << s.gAgentLastName(i) << "|" << s.gAgentFirstName(i) << "|" << s.gAgentEmail(i) << "|"
          << s.gAgentDisplayName(i) << "\n";
    for (int d = 0; d <= 6; ++d) {
        o << "weekday " << d << " count " << s.gShiftCount(d) << ":";
        for (int sh = 0; sh <= 6; ++sh) o << " [" << s.gShiftText(d, sh) << "/" << s.gShiftStaff(d, sh) << "]";
        o << "\n";
    }
    // Only days that carry something are printed, which keeps the text short and still shows any
    // day set by mistake.
    for (int d = 0; d <= HOLIDAY_FLAG_HI; ++d)
        if (s.gHolidayFlag(d) || !s.gHolidayName(d).empty() || s.gNotedDayFlag(d) || !s.gNotedDayText(d).empty())
            o << "day " << d << " holiday " << s.gHolidayFlag(d) << " " << s.gHolidayName(d) << " noted "
              << s.gNotedDayFlag(d) << " " << s.gNotedDayText(d) << "\n";
    // The bounds are printed as well, so two states whose tables were sized to different agent
    // counts compare unequal even when every flag is 0.
    o << "vacation bounds " << s.gVacation.Upper(0) << "x" << s.gVacation.Upper(1) << "\n";
    for (int d = 0; d <= s.gVacation.Upper(0); ++d)
        for (int a = 0; a <= s.gVacation.Upper(1); ++a)
            if (s.gVacation(d, a)) o << "vacation " << d << " " << a << "\n";
    o << "restriction bounds " << s.gRestriction.Upper(2) << "\n";
    for (int w = 0; w <= 6; ++w)
        for (int sh = 0; sh <= 6; ++sh)
            for (int a = 0; a <= s.gRestriction.Upper(2); ++a)
                if (s.gRestriction(w, sh, a)) o << "restriction " << w << " " << sh << " " << a << "\n";
    // The four presence flags run together as digits, e.g. "has 1010" for vacations and holidays
    // only.
    o << "has " << s.gHasVacations << s.gHasRestrictions << s.gHasHolidays << s.gHasNotedDays << "\n";
    for (const std::string* t :
         {&s.gCalendarTitle, &s.gCalendarNotes, &s.gCalendarFont, &s.gCalendarCopies, &s.gCalendarUseFirstName,
          &s.gCalendarHideTimeText, &s.gGridTitle, &s.gGridNotes, &s.gGridFont, &s.gGridCopies, &s.gTearsheetFont,
          &s.gTearsheetFontsize, &s.gEmailSubject, &s.gEmailBody, &s.gOutlookSubject, &s.gOutlookBody})
        o << "title <" << *t << ">\n";
    // The saved month and year are texts and are printed in angle brackets, so an empty or blank
    // value stays visible.
    o << "saved month <" << s.gSavedMonth << "> <" << s.gSavedYear << ">\n";
    o << "format <" << s.gPrinterFormat << "> boxes";
    for (int b : s.gPrintBoxes) o << " " << b;
    o << "\nengine " << s.gSchedulingEngine << "\n";
    o << "month " << s.gCurrentMonth << "/" << s.gCurrentYear << " first " << s.gFirstWeekday << " days "
      << s.DaysInWorkingMonth() << "\n";
    // Only non-empty grid cells are printed, by day, shift and slot.
    for (int d = 0; d <= SCHEDULE_DAY_HI; ++d)
        for (int sh = 0; sh <= MAX_SHIFT; ++sh)
            for (int k = 0; k <= SCHEDULE_SLOT_HI; ++k)
                if (!s.gSchedule(d, sh, k).empty())
                    o << "cell " << d << " " << sh << " " << k << " " << s.gSchedule(d, sh, k) << "\n";
    o << "exists " << s.gScheduleExists << "\n";
    return o.str();
}

// Runs the check in a child process under an account without root's rights,
// which write through any permission bits; the child gives them up first when
// it has them. The child's exit code: 0 when the check held, 1 when it did
// not, 77 when root could not change to the unprivileged account.
int AsUnprivilegedAccount(const std::function<bool()>& check)
{
    // Returns -1 when fork fails or the child does not end normally; otherwise it returns the
    // child's exit code.
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // Supplementary groups and the group go before the user id, because once the user id is
        // given up the process may no longer change its groups. A failure at any step exits with
        // 77, so the caller can skip the test instead of failing it.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(77);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    // _exit in the child skips the atexit handlers and stdio flushing it shares with the test
    // runner, so only the parent reports results.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// ---- Writer ----

TEST(SaveSchedule, WorkingFileMatchesTheDocumentedJuly2001Example)
{
    // An empty path selects the working file. The bytes must equal the fixture exactly, line
    // endings included.
    TempDir dir;
    WorkingState s = July2001();
    s.gIniFile = dir.File("Kesta40.ini");
    ASSERT_TRUE(SaveSchedule(s, ""));
    EXPECT_EQ(ReadAll(s.gIniFile), ReadAll(Fixture("july2001_working.ini")));
    // The save derives the printer format from the print boxes. FreshState leaves the boxes at
    // their default, which gives "111000", the same default the reader restores.
    EXPECT_EQ(s.gPrinterFormat, "111000");
    // The save sets the presence flags from the tables: the holiday on the 4th and the vacation on
    // the 16th give 1, and with no restriction or noted day those give 0.
    EXPECT_EQ(s.gHasHolidays, 1);
    EXPECT_EQ(s.gHasVacations, 1);
    EXPECT_EQ(s.gHasRestrictions, 0);
    EXPECT_EQ(s.gHasNotedDays, 0);
}

// The 2nd, 9th and 30th of July 2001 are Mondays, the only weekday with a shift. So only those
// cells reach the file, and a LEAVE_EMPTY cell is written like a name.
TEST(SaveSchedule, ScheduleFileAddsEverySlotOfTheMonth)
{
    TempDir dir;
    WorkingState s = July2001();
    s.gSchedule.Set(std::string("Adams"), 2, 1, 0);
    s.gSchedule.Set(std::string("Baker"), 2, 1, 1);
    s.gSchedule.Set(std::string(LEAVE_EMPTY), 9, 1, 0);
    s.gSchedule.Set(std::string("Adams"), 30, 1, 1);
    s.gSchedule.Set(std::string("Ghost"), 3, 1, 0);  // a Tuesday: no shift, not written
    const std::string path = dir.File("July.kst");
    ASSERT_TRUE(SaveSchedule(s, path));
    EXPECT_EQ(ReadAll(path), ReadAll(Fixture("july2001.kst")));
}

// September 2001 has 30 days and starts on a Saturday (6).
TEST(SaveSchedule, WritesOnlyTheWorkingMonthsDaysAndRunningNumbersPerSection)
{
    TempDir dir;
    WorkingState s = FreshState();
    SetMonth(s, 9, 2001, 30, 6);
    SetAgents(s, {{"A", "a", ""}, {"B", "b", ""}});
    s.gVacation.Set(1, 5, 1);
    s.gVacation.Set(1, 9, 2);
    s.gVacation.Set(1, 3, 2);
    s.gVacation.Set(1, 31, 2);  // beyond September
    s.gHolidayFlag.Set(1, 31);
    s.gHolidayName.Set(std::string("Never"), 31);
    s.gRestriction.Set(1, 6, 2, 2);
    s.gRestriction.Set(1, 0, 1, 1);
    s.gPrintBoxes = {1, 0, 0, 0, 0, 2};
    s.gSchedulingEngine = ENGINE_SERIAL_MIXED;
    s.gIniFile = dir.File("Kesta40.ini");
    ASSERT_TRUE(SaveSchedule(s, ""));
    const auto doc = IniDocument::Parse(ReadAll(s.gIniFile));
    // Keys are running numbers per section, written in order of agent and then day, not in the
    // order the entries were set. Agent 2's days 3 and 9 become keys 2 and 3 even though day 9 was
    // set first.
    EXPECT_EQ(doc.Keys("Vacations"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(doc.Value("Vacations", "1"), "1|5");
    EXPECT_EQ(doc.Value("Vacations", "2"), "2|3");
    EXPECT_EQ(doc.Value("Vacations", "3"), "2|9");
    // Restrictions are written as agent|weekday|shift. (weekday 0, shift 1, agent 1) gives "1|0|1"
    // and comes before agent 2's "2|6|2".
    EXPECT_EQ(doc.Value("Restrictions", "1"), "1|0|1");
    EXPECT_EQ(doc.Value("Restrictions", "2"), "2|6|2");
    // The holiday on the 31st lies beyond September, so it is dropped and the holiday flag ends at
    // 0.
    EXPECT_TRUE(doc.Keys("Holidays").empty());
    EXPECT_EQ(s.gHasHolidays, 0);
    // Each print box becomes one digit in order: {1,0,0,0,0,2} gives "100002".
    EXPECT_EQ(doc.Value("Settings", "Printer Format"), "100002");
    EXPECT_EQ(doc.Value("Settings", "Scheduling Engine"), "3");
}

// Whatever the tables hold, the writer keeps the file's lines and fields, and
// the reader takes the file whole again.
TEST(SaveSchedule, NoValueCanBreakTheFileOrMakeItUnreadable)
{
    TempDir dir;
    WorkingState s = July2001();
    s.gLogFile = dir.File("Kesta40.log");
    s.gIniFile = dir.File("Kesta40.ini");
    // Each value below carries a field separator "|" or a control character: NUL, CR/LF, form
    // feed, vertical tab, DEL, BEL or ESC.
    s.gAgentLastName.Set(std::string("Adams|Smith"), 1);
    s.gAgentFirstName.Set(std::string("Ann\fe"), 1);
    // The s suffix makes this a std::string that keeps the NUL byte; a plain char literal would
    // end at it.
    s.gAgentEmail.Set("a@x\r\nb\0c"s, 2);
    s.gShiftText.Set(std::string("9am|5pm\v"), 1, 1);
    s.gHolidayName.Set(std::string("Independence|Day\nparade\x1b[0m"), 4);
    s.gNotedDayFlag.Set(1, 9);
    s.gNotedDayText.Set(std::string("\x7fStock\ttaking\a"), 9);
    s.gCalendarNotes = "line one\r\nline two";
    s.gOutlookBody = "\x1b]0;title\a";
    s.gSchedule.Set(std::string("A|B\f"), 2, 1, 0);
    s.gRestriction.Set(1, 1, 1, 2);
    const std::string kst = dir.File("guard.kst");
    // Both kinds of file are written from the same state, so the count of values the log names can
    // be compared between them.
    ASSERT_TRUE(SaveSchedule(s, kst));
    ASSERT_TRUE(SaveSchedule(s, ""));

    for (const std::string& path : {kst, s.gIniFile}) {
        SCOPED_TRACE(path);
        const std::string bytes = ReadAll(path);
        // The only control bytes the files may hold are line-ending CR LF pairs. A CR is checked
        // as the start of a pair and any other control byte as the LF ending one.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (IsControlCharacter(bytes[i])) {
                ASSERT_TRUE(bytes.compare(bytes[i] == '\r' ? i : i - 1, 2, "\r\n") == 0) << "control at " << i;
            }
        }
        EXPECT_TRUE(ReaderCanUseWorkingFile(bytes));
    }
    WorkingState r = FreshState();
    ASSERT_TRUE(LoadSchedule(r, kst));
    EXPECT_EQ(r.gAgentCount, 2);
    // In multi-field values a "|" reads back as "/", and each control character reads as a blank.
    // A CR LF pair inside a value comes back as one blank: "a@x\r\nb\0c" becomes "a@x b c".
    EXPECT_EQ(r.gAgentLastName(1), "Adams/Smith");
    EXPECT_EQ(r.gAgentFirstName(1), "Ann e");
    EXPECT_EQ(r.gAgentEmail(2), "a@x b c");
    EXPECT_EQ(r.gShiftText(1, 1), "9am/5pm ");
    EXPECT_EQ(r.gShiftStaff(1, 1), 1);
    // A holiday entry holds one field, so its "|" cannot split anything and stays.
    EXPECT_EQ(r.gHolidayName(4), "Independence|Day parade [0m");  // a single value keeps its "|"
    EXPECT_EQ(r.gNotedDayText(9), " Stock taking ");
    EXPECT_EQ(r.gCalendarNotes, "line one line two");
    EXPECT_EQ(r.gOutlookBody, " ]0;title ");
    EXPECT_EQ(r.gSchedule(2, 1, 0), "A/B ");
    EXPECT_EQ(r.gRestriction(1, 1, 2), 1);
    EXPECT_EQ(r.gCalendarFont, "Times New Roman");  // the lines after the notes are intact

    // The working file holds the same, without the month's grid.
    WorkingState w = FreshState();
    w.gIniFile = s.gIniFile;
    ASSERT_TRUE(LoadSchedule(w, ""));
    r.gSchedule.Reset();
    r.gScheduleExists = 0;
    r.gCurrentMonth = r.gCurrentYear = r.gFirstWeekday = 0;
    r.gDaysInMonth = w.gDaysInMonth;
    EXPECT_EQ(Snapshot(w), Snapshot(r));
    const std::string log = ReadAll(s.gLogFile);
    // The schedule file counts 9 changed values: last name, first name, email, shift text,
    // holiday, noted day, calendar notes, Outlook body and the grid cell. The working file lacks
    // the grid, so it counts 8.
    EXPECT_NE(log.find("Replaced control characters or field separators in 9 values written to " + kst),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Replaced control characters or field separators in 8 values written to " + s.gIniFile),
              std::string::npos)
        << log;
}

TEST(SaveSchedule, AFailedWriteLeavesTheOldFileAndSaysSo)
{
    TempDir dir;
    WorkingState s = July2001();
    s.gLogFile = dir.File("Kesta40.log");
    s.gIniFile = dir.File("Kesta40.ini");
    // The old file is short, so its content shows whether the failed save touched it.
    const std::string old = "[Agents]\r\n1=Old|File|\r\n";
    WriteAll(s.gIniFile, old);
    // Clearing Bob's only vacation and adding a restriction change what the presence flags must
    // become, so the test can see that they are recomputed even though the write fails.
    s.gVacation.Set(0, 16, 2);
    s.gRestriction.Set(1, 1, 1, 2);

    // The disk fills up while the new file is written: a file size limit
    // stops the write even for an account that ignores permission bits. It
    // leaves room for the log's line, which is written whole or not at all.
    struct rlimit saved {};
    // The current limit is saved so it can be restored right after the save.
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. Ignoring it
    // makes the write fail with an error instead.
    auto* oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // 400 bytes is less than the new working file needs but leaves room for the log line.
    small.rlim_cur = 400;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit and the handler are restored before any assertion runs, so the test's own output
    // is not cut off.
    const bool ok = SaveSchedule(s, "");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(ReadAll(s.gIniFile), old);
    // The presence flags follow the tables whatever the write did.
    EXPECT_EQ(s.gHasVacations, 0);
    EXPECT_EQ(s.gHasRestrictions, 1);
    EXPECT_EQ(s.gHasHolidays, 1);
    EXPECT_NE(ReadAll(s.gLogFile).find("Could not save " + s.gIniFile), std::string::npos);
    // No temporary file is left behind.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file() ? 1 : 0;
    // Two regular files means the save removed whatever it wrote in place of the working file.
    EXPECT_EQ(files, 2);  // the working file and the log

    // A folder that does not exist (a path under a file) cannot be written either.
    EXPECT_FALSE(SaveSchedule(s, dir.File("Kesta40.ini") + "/sub.kst"));
}

TEST(SaveSchedule, AReadOnlyFileOrFolderIsLeftAlone)
{
    TempDir dir;
    WorkingState s = July2001();
    s.gIniFile = dir.File("Kesta40.ini");
    WriteAll(s.gIniFile, "old");
    // Mode 0444 forbids writing. Under root the write would still go through, so the save's
    // refusal shows that it checks the bit itself.
    ASSERT_EQ(::chmod(s.gIniFile.c_str(), 0444), 0);
    // The read-only bit is honoured even by an account that could ignore it.
    EXPECT_FALSE(SaveSchedule(s, ""));
    EXPECT_EQ(ReadAll(s.gIniFile), "old");
    EXPECT_EQ(s.gHasHolidays, 1);

    // A folder's permission bits bind every account but root's, so the save
    // into a read-only folder runs as an unprivileged account.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string sub = dir.File("locked");
    ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
    WriteAll(sub + "/x.kst", "old");
    ASSERT_EQ(::chmod(sub.c_str(), 0555), 0);
    // The child returns true when the save reports failure, so an exit code of 0 means the refusal
    // was reported.
    const int child = AsUnprivilegedAccount([&] { return !SaveSchedule(s, sub + "/x.kst"); });
    if (child == 77) GTEST_SKIP() << "running as root and cannot change to an unprivileged account";
    EXPECT_EQ(child, 0) << "the save into the read-only folder was reported as done";
    EXPECT_EQ(ReadAll(sub + "/x.kst"), "old");
    // Exactly one entry in the folder means the save left no temporary file next to x.kst.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sub), std::filesystem::directory_iterator()), 1);
}

// ---- Reader ----

TEST(LoadSchedule, RoundTripOfAFullMonthThroughAScheduleFile)
{
    TempDir dir;
    WorkingState s = FreshState();
    // February 2004 is a leap month of 29 days that starts on a Sunday.
    SetMonth(s, 2, 2004, 29, 0);
    // UTF-8 names, quotes and blanks around the email check that text is written and read back
    // byte for byte.
    SetAgents(s, {{"Müller", "Zoë", "zoe@example.com"},
                  {"Ørsted", "Hans Christian", ""},
                  {"李", "小龙", "li@example.com"},
                  {"O'Brien", "\"Pat\"", " spaced@example.com "}});
    for (int d = 0; d <= 6; ++d) {
        // Sunday gets no shift and the other days get (d % 3) + 1, e.g. Monday 2, Tuesday 3,
        // Wednesday 1. Each shift text has leading blanks and "=", ";" and brackets, characters an
        // ini line could misread.
        s.gShiftCount.Set(d == 0 ? 0 : (d % 3) + 1, d);
        for (int sh = 1; sh <= s.gShiftCount(d); ++sh) {
            s.gShiftText.Set("  " + std::to_string(7 + sh) + "am-" + std::to_string(sh) + "pm = ; [x]", d, sh);
            // Staff runs 0..3 as (d + sh) % 4, the range the reader keeps.
            s.gShiftStaff.Set((d + sh) % 4, d, sh);
        }
    }
    s.gHolidayFlag.Set(1, 1);
    s.gHolidayName.Set(std::string("Neujahr – Jour de l'an"), 1);
    s.gHolidayFlag.Set(1, 29);
    // A holiday flag with an empty name must come back as a flag alone.
    s.gHolidayName.Set(std::string(""), 29);
    s.gNotedDayFlag.Set(1, 14);
    s.gNotedDayText.Set(std::string("Valentine's = ♥"), 14);
    s.gVacation.Set(1, 3, 1);
    s.gVacation.Set(1, 29, 4);
    s.gRestriction.Set(1, 0, 0, 2);
    s.gRestriction.Set(1, 6, 6, 3);
    s.gCalendarTitle = "Février 2004";
    s.gCalendarNotes = " leading and trailing blanks ";
    s.gGridTitle = "[not a section]";
    s.gEmailBody = "Hello; \"quoted\" = fine";
    s.gOutlookSubject = "***empty***";
    SetPrintDefaults(s);
    s.gTearsheetFontsize = "9";
    s.gPrintBoxes = {0, 1, 2, 1, 0, 1};
    s.gSchedulingEngine = ENGINE_SHUFFLED;
    const char* names[] = {"Müller", "Ørsted", "李", "O'Brien", LEAVE_EMPTY};
    int n = 0;
    // n counts every slot of the month. Every 7th slot stays empty and the others cycle through
    // the five names by n % 5, so LEAVE_EMPTY is among them; e.g. n = 1 gives "Ørsted" and n = 7
    // leaves its cell empty.
    for (int d = 1; d <= 29; ++d) {
        const int w = s.WeekdayOfDay(d);
        for (int sh = 1; sh <= s.gShiftCount(w); ++sh)
            for (int k = 0; k <= s.gShiftStaff(w, sh); ++k)
                if (++n % 7 != 0) s.gSchedule.Set(std::string(names[n % 5]), d, sh, k);
    }
    s.gScheduleExists = 1;
    s.gSavedMonth = "2";
    s.gSavedYear = "2004";

    const std::string path = dir.File("Feb 2004.kst");
    ASSERT_TRUE(SaveSchedule(s, path));

    WorkingState r = FreshState();
    // This cell lies outside what s holds at the same place only by chance of the fill pattern;
    // any value the load kept from before would show in the snapshot.
    r.gSchedule.Set(std::string("stale"), 5, 1, 0);  // a named load clears the grid first
    ScriptedPlatform platform;
    ASSERT_TRUE(LoadSchedule(r, path));
    // A good file loads without asking the user anything.
    EXPECT_TRUE(platform.messages.asked.empty());
    EXPECT_EQ(Snapshot(r), Snapshot(s));
}

TEST(LoadSchedule, AWindows1252FileReadsItsAccentedNames)
{
    TempDir dir;
    WorkingState s = FreshState();
    s.gIniFile = dir.File("Kesta40.ini");
    // The fixture is copied into the temporary folder first, because a load of the working file
    // may write defaults back into it.
    WriteAll(s.gIniFile, ReadAll(Fixture("cp1252_working.ini")));
    ASSERT_TRUE(LoadSchedule(s, ""));
    EXPECT_EQ(s.gAgentCount, 2);
    // Bytes in the Windows-1252 code page come back as UTF-8, the euro sign included.
    EXPECT_EQ(s.gAgentLastName(1), "Müller");
    EXPECT_EQ(s.gAgentFirstName(1), "René");
    EXPECT_EQ(s.gAgentEmail(1), "rene@example.com");
    EXPECT_EQ(s.gAgentLastName(2), "Åström");
    EXPECT_EQ(s.gAgentFirstName(2), "Zoë");
    EXPECT_EQ(s.gHolidayName(25), "Noël");
    EXPECT_EQ(s.gCalendarTitle, "Dienstplan für Dezember €");
    EXPECT_EQ(s.gSchedulingEngine, ENGINE_SHUFFLED);
    // A working-file load leaves the current month at 0 and keeps the month only as the saved
    // text.
    EXPECT_EQ(s.gCurrentMonth, 0);  // the working file only keeps its month
    EXPECT_EQ(s.gSavedMonth, "12");
}

// named chooses whether the text is read as a named schedule file or as the working file.
struct ReaderCase {
    const char* name;
    bool named;
    std::string text;
    std::function<void(const WorkingState&)> check;
};

// The smallest settings a named file is accepted with; the refusal test shows that dropping the
// version, the month or a four-digit year gets the file refused.
std::string Settings(const std::string& month = "7", const std::string& year = "2001", const std::string& extra = "")
{
    return "[Settings]\r\nVersion=4.0.10\r\nCurrent Month=" + month + "\r\nCurrent Year=" + year + "\r\n" + extra;
}

TEST(LoadSchedule, ReaderEdgeCases)
{
    const std::vector<ReaderCase> cases = {
        {"agent keys with a gap are read as 1..count", true,
         "[Agents]\r\n1=A|a|a@x\r\n2=B|b\r\n4=D|d|\r\n" + Settings(),
         [](const WorkingState& s) {
             // Three agent entries give count 3, and agents 1..3 are read from keys "1".."3". Key
             // "3" is absent, so agent 3 is empty and key "4" is never read. "B|b" has no email
             // field, which reads as empty.
             EXPECT_EQ(s.gAgentCount, 3);
             EXPECT_EQ(s.gAgentLastName(2), "B");
             EXPECT_EQ(s.gAgentEmail(2), "");
             EXPECT_EQ(s.gAgentLastName(3), "");
             EXPECT_EQ(s.gAgentFirstName(3), "");
             EXPECT_EQ(s.gAgentEmail(1), "a@x");
             // The vacation and restriction tables are sized to the count read, here 3.
             EXPECT_EQ(s.gVacation.Upper(1), 3);
             EXPECT_EQ(s.gRestriction.Upper(2), 3);
         }},
        {"counted keys are matched as texts, the first occurrence only", true,
         "[Agents]\r\n01=Zero|z|\r\n2=B|b|\r\n+1=Plus|p|\r\n 1 =A|a|\r\n2=Again|x|\r\n"
         "[Restrictions]\r\n1=1|1|1\r\n02=2|2|2\r\n"
         "[Schedule]\r\n1=1|1|0|A\r\n1=2|1|0|B\r\n" +
             Settings(),
         [](const WorkingState& s) {
             // Four keys (01, 2, +1, 1): agents 1 to 4 from the keys 1 to 4.
             EXPECT_EQ(s.gAgentCount, 4);
             // Key " 1 " is trimmed to "1", while "01" and "+1" are other texts. The second "2" is
             // not counted and its "Again" is not read.
             EXPECT_EQ(s.gAgentLastName(1), "A");
             EXPECT_EQ(s.gAgentLastName(2), "B");
             EXPECT_EQ(s.gAgentLastName(3), "");
             EXPECT_EQ(s.gRestriction(1, 1, 1), 1);
             EXPECT_EQ(s.gRestriction(2, 2, 2), 0);  // "02" is not key 2
             // Two schedule entries share key 1, and only the first, day 1's "A", is taken.
             EXPECT_EQ(s.gSchedule(1, 1, 0), "A");
             EXPECT_EQ(s.gSchedule(2, 1, 0), "");
         }},
        {"an agent without a separator has no names", true, "[Agents]\r\n1=Lonely\r\n" + Settings(),
         [](const WorkingState& s) {
             // An entry without any "|" still counts as an agent, with empty names.
             EXPECT_EQ(s.gAgentCount, 1);
             EXPECT_EQ(s.gAgentLastName(1), "");
             EXPECT_EQ(s.gAgentFirstName(1), "");
         }},
        {"staff figures are read and bounded", true,
         "[Monday Shifts]\r\n1=a\r\n2=b|0\r\n3=c|abc\r\n4=d|2\r\n5=e|6\r\n6=f|4 agents\r\n7=g|1\r\n8=h|1\r\n" +
             Settings(),
         [](const WorkingState& s) {
             // In the file the staff figure is a number of agents; it is stored minus one and
             // bounded to 0..3. "2" gives 1, "6" gives 5 and then 3, "4 agents" takes its leading
             // 4 and gives 3, and a missing, zero or non-numeric figure gives 0.
             EXPECT_EQ(s.gShiftCount(1), 6);  // shift keys beyond six are ignored
             const int staff[] = {0, 0, 0, 1, 3, 3};
             for (int sh = 1; sh <= 6; ++sh) EXPECT_EQ(s.gShiftStaff(1, sh), staff[sh - 1]) << sh;
             EXPECT_EQ(s.gShiftText(1, 1), "a");
             EXPECT_EQ(s.gShiftCount(0), 0);
         }},
        {"entries with the wrong number of fields count for nothing", true,
         "[Agents]\r\n1=A|a|\r\n2=B|b|\r\n"
         "[Restrictions]\r\n1=1|2\r\n2=1|2|3|4\r\n3=2|1|1\r\n4=3|1|1\r\n5=1|7|1\r\n6=x|1|1\r\n"
         "[Vacations]\r\n7=1|5|9\r\n8=2\r\n20=2|6\r\nz=1| 7 \r\n9=3|5\r\n"
         "[Monday Shifts]\r\n1=9am-5pm|1\r\n"
         "[Schedule]\r\n1=2|1|0\r\n2=2|1|0|A\r\n3=9|1|0|B|C\r\n4=2.4|1|1abc|B\r\n5=32|1|0|X\r\n6=3|7|0|X\r\n" +
             Settings(),
         [](const WorkingState& s) {
             // Restrictions need exactly three numeric fields and an agent within the count; only
             // "2|1|1" qualifies. "3|1|1" names a third agent of two, "1|7|1" names weekday 7, and
             // "x|1|1" is not a number.
             EXPECT_EQ(s.gHasRestrictions, 1);
             EXPECT_EQ(s.gRestriction(1, 1, 2), 1);
             EXPECT_EQ(s.gRestriction(2, 1, 1), 0);
             // Vacation entries are taken whatever their key ("20", "z"), unlike agents. They need
             // exactly two fields and an agent within the count, so "1|5|9", "2" and "3|5" give
             // nothing.
             EXPECT_EQ(s.gVacation(6, 2), 1);
             EXPECT_EQ(s.gVacation(7, 1), 1);  // blanks around a number are fine
             EXPECT_EQ(s.gVacation(5, 1), 0);
             EXPECT_EQ(s.gHasVacations, 1);
             // Schedule entries need exactly four fields. "2.4" rounds to day 2 and "1abc" reads
             // as slot 1, while day 32 and shift 7 lie outside the grid and are dropped.
             EXPECT_EQ(s.gSchedule(2, 1, 0), "A");
             EXPECT_EQ(s.gSchedule(2, 1, 1), "B");  // leading numbers, rounded
             EXPECT_EQ(s.gSchedule(9, 1, 0), "");
             EXPECT_EQ(s.gSchedule(3, 7, 0), "");
             EXPECT_EQ(s.gScheduleExists, 1);
         }},
        {"holiday keys outside the month are ignored", true,
         "[Holidays]\r\n40=Too late\r\nabc=No day\r\n31=Not in September\r\n" + Settings("9", "2001"),
         [](const WorkingState& s) {
             // September has 30 days, so keys 31 and 40 and a non-numeric key leave no holiday and
             // the flag at 0.
             EXPECT_EQ(s.gHasHolidays, 0);
             for (int d = 0; d <= HOLIDAY_FLAG_HI; ++d) EXPECT_EQ(s.gHolidayFlag(d), 0) << d;
         }},
        {"noted days by key, blanks and fractions allowed", true,
         "[Noted Days]\r\n 3 =Party\r\n4.0=Four\r\n0=none\r\n" + Settings(),
         [](const WorkingState& s) {
             // Noted-day keys are trimmed and rounded, so " 3 " and "4.0" name days 3 and 4. Day 0
             // is no day of the month.
             EXPECT_EQ(s.gNotedDayText(3), "Party");
             EXPECT_EQ(s.gNotedDayFlag(4), 1);
             EXPECT_EQ(s.gNotedDayFlag(0), 0);
             EXPECT_EQ(s.gHasNotedDays, 1);
         }},
        {"engine 7 gives engine 0", true, Settings("7", "2001", "Scheduling Engine=7\r\n"),
         [](const WorkingState& s) { EXPECT_EQ(s.gSchedulingEngine, 0); }},
        {"a negative engine gives engine 0", true, Settings("7", "2001", "Scheduling Engine=-1\r\n"),
         [](const WorkingState& s) { EXPECT_EQ(s.gSchedulingEngine, 0); }},
        {"an engine number is the number the text begins with", true,
         Settings("7", "2001", "Scheduling Engine=2 (serial)\r\n"),
         [](const WorkingState& s) { EXPECT_EQ(s.gSchedulingEngine, 2); }},
        {"a printer format of another length gives the default", true, Settings("7", "2001", "Printer Format=11\r\n"),
         [](const WorkingState& s) {
             // A format whose length is not six falls back to "111000", and the boxes to its
             // digits. The same test shows engine numbers outside the range falling back to 0, and
             // a text that begins with a number giving that number.
             EXPECT_EQ(s.gPrinterFormat, "111000");
             EXPECT_EQ(s.gPrintBoxes, (std::array<int, 6>{1, 1, 1, 0, 0, 0}));
         }},
        {"a printer format character that is no box value leaves that box", true,
         Settings("7", "2001", "Printer Format=0x2107\r\n"),
         [](const WorkingState& s) {
             // The boxes start at 2 (set in the loop below). Each digit 0, 1 or 2 sets its box and
             // any other character leaves it, so "0x2107" gives {0,2,2,1,0,2} while the format
             // text is kept as written.
             EXPECT_EQ(s.gPrinterFormat, "0x2107");
             EXPECT_EQ(s.gPrintBoxes, (std::array<int, 6>{0, 2, 2, 1, 0, 2}));
         }},
        {"a leap February keeps its 29th", true,
         "[Holidays]\r\n29=Leap day\r\n[Agents]\r\n1=A|a|\r\n[Vacations]\r\n1=1|29\r\n" + Settings("2", "2004"),
         [](const WorkingState& s) {
             // The month days follow the year, so February 2004 has a 29th and both the holiday
             // and the vacation on it are kept; in February 2003 the 29th does not exist.
             EXPECT_EQ(s.gCurrentMonth, 2);
             EXPECT_EQ(s.gCurrentYear, 2004);
             EXPECT_EQ(s.gDaysInMonth(2), 29);
             EXPECT_EQ(s.gHolidayName(29), "Leap day");
             EXPECT_EQ(s.gVacation(29, 1), 1);
         }},
        {"a common February has no 29th", true, "[Holidays]\r\n29=No such day\r\n" + Settings("2", "2003"),
         [](const WorkingState& s) {
             EXPECT_EQ(s.gDaysInMonth(2), 28);
             EXPECT_EQ(s.gHolidayFlag(29), 0);
         }},
        {"version 4.0. is read", true,
         "[Agents]\r\n1=A|a|\r\n[Settings]\r\nVersion=4.0.\r\nCurrent Month=3\r\nCurrent Year=2010\r\n",
         [](const WorkingState& s) {
             // A version written "4.0." is accepted like "4.0.10".
             EXPECT_EQ(s.gAgentCount, 1);
             EXPECT_EQ(s.gCurrentMonth, 3);
         }},
        {"control characters in values read as blanks, every entry kept", true,
         "\f[Agents]\r\n1=Ad\fams|Ann|a@x\x7f\r\n2=Baker|B\0b|\r\n"
         "[Monday Shifts]\r\n1=9am-5pm\v|2\r\n\x1b[Restrictions]\r\n1=2|1|\t1\r\n"
         "[Holidays]\r\n4=Independence\vDay\r\n[Noted Days]\r\n5=\x1b[1mBold\r\n"
         "[Titles]\r\nCalendar Title=July\a2001\r\n[Schedule]\r\n1=2|1|0|Ad\fams\r\n"s +
             Settings(),
         [](const WorkingState& s) {
             // A form feed or ESC before a header does not hide the section. Each control
             // character in a value reads as one blank, and every entry is still kept.
             EXPECT_EQ(s.gAgentCount, 2);
             EXPECT_EQ(s.gAgentLastName(1), "Ad ams");
             EXPECT_EQ(s.gAgentEmail(1), "a@x ");
             EXPECT_EQ(s.gAgentFirstName(2), "B b");
             EXPECT_EQ(s.gShiftText(1, 1), "9am-5pm ");
             // "\v|2" still splits at the "|". The blank left by the vertical tab stays with the
             // shift text, and the figure 2 is stored as 1.
             EXPECT_EQ(s.gShiftStaff(1, 1), 1);
             // The tab before "1" reads as a blank, and the blank before the number is accepted.
             EXPECT_EQ(s.gRestriction(1, 1, 2), 1);  // the section header behind the escape is found
             EXPECT_EQ(s.gHolidayName(4), "Independence Day");
             EXPECT_EQ(s.gNotedDayText(5), " [1mBold");
             EXPECT_EQ(s.gCalendarTitle, "July 2001");
             EXPECT_EQ(s.gSchedule(2, 1, 0), "Ad ams");
         }},
        {"the working file keeps the saved month and leaves the grid", false,
         "[Agents]\r\n1=A|a|\r\n[Schedule]\r\n1=1|1|0|A\r\n" + Settings("13", "abc"),
         [](const WorkingState& s) {
             // The working file keeps month and year as texts without checking them, and never
             // touches the grid or gScheduleExists.
             EXPECT_EQ(s.gSavedMonth, "13");
             EXPECT_EQ(s.gSavedYear, "abc");
             EXPECT_EQ(s.gCurrentMonth, 0);
             EXPECT_EQ(s.gSchedule(1, 1, 0), "");
             EXPECT_EQ(s.gScheduleExists, 0);
         }},
    };
    // Each case starts from a fresh state and its own ScriptedPlatform, so one case's messages or
    // tables cannot show in another.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPlatform platform;
        WorkingState s = FreshState();
        // Boxes set to 2 make it visible which boxes the printer format did not set.
        s.gPrintBoxes = {2, 2, 2, 2, 2, 2};
        // The text is read directly with an empty path, so no file is involved.
        ASSERT_TRUE(LoadScheduleText(s, c.text, "", c.named));
        EXPECT_TRUE(platform.messages.asked.empty());
        c.check(s);
    }
}

// Start-up moves a working file aside only when the reader can make nothing
// of it; a stray control character in a value is no reason.
TEST(ReaderCanUseWorkingFile, OnlyAFileWithoutAnyOfTheSectionsIsUnusable)
{
    // A file is usable when it is empty or has at least one section header the reader knows. A
    // control byte inside a value does not make it unusable.
    const std::string working = ReadAll(Fixture("july2001_working.ini"));
    std::string utf16;
    // Each byte followed by a NUL gives the low-byte-first two-byte form of the same text.
    for (const char c : working) utf16 += {c, '\0'};
    struct Case {
        const char* what;
        std::string text;
        bool usable;
    } cases[] = {
        {"the working file", working, true},
        {"empty", "", true},
        {"blank lines only", " \r\n\t\r\n", true},
        {"one section of another case", "[noted DAYS]\r\n", true},
        {"a form feed in a name", "[Agents]\r\n1=Adams|Ann\fe|\r\n", true},
        {"NUL, BEL, DEL and ESC in values", "[Agents]\r\n1=A\0d|\a|\x7f\r\n[Titles]\r\nCalendar Title=\x1b[1m\r\n"s,
         true},
        {"a vertical tab before the header", "\v[Holidays]\r\n4=Independence Day\r\n", true},
        {"no sections", "just some words\r\nno sections here\r\n", false},
        {"another program's sections", "[Desktop Entry]\r\nName=Kesta\r\n[Schedule]\r\n1=1|1|0|A\r\n", false},
        {"a section name inside a line", "see [Agents] below\r\n", false},
        {"NUL bytes only", std::string(64, '\0'), false},
        {"UTF-16", utf16, false},
        {"binary",
         "\x7f"
         "ELF\x02\x01\x01\0\0\0\0\0[Agents]\0"s,
         false},
    };
    // A header must start its own line and match a known section regardless of case; "[Schedule]"
    // alone is not enough, and neither is a header in binary data or in text with interleaved
    // NULs.
    for (const auto& c : cases) EXPECT_EQ(ReaderCanUseWorkingFile(c.text), c.usable) << c.what;
}

// The reader judges what it repairs from the one parse it reads the file by:
// the lines that parse passes over, a header cut short among them.
TEST(WorkingFileDamage, LinesTheReaderPassesOverAreNamed)
{
    // The tail is a well-formed Settings section, so only the damage each case adds shows up.
    const std::string tail = "[Settings]\r\nVersion=4.0.10\r\n";
    struct Case {
        const char* what;
        std::string text;
        std::string damage;
    } cases[] = {
        {"a header cut short", "[Agents\r\n1=Adams|Ann|\r\n" + tail, "lines are cut, sections are missing"},
        {"text above the first section", "Adams\r\n[Agents]\r\n1=Adams|Ann|\r\n" + tail, "lines are cut"},
        {"an entry without its key", "[Agents]\r\n=Adams|Ann|\r\n" + tail, "lines are cut"},
        {"an entry without its \"=\"", "[Agents]\r\n1 Adams\r\n" + tail, "lines are cut"},
        {"comments, blanks around names and a repeated section",
         "; kept\r\n  [ Agents ]  \r\n\t1 = A|B|\r\n\r\n  ; note\r\n[agents]\r\n1=C|D|\r\n" + tail, ""},
        {"a DEL byte in a value", "[Agents]\r\n1=Ad\x7Fms|Ann|\r\n" + tail, "it holds NUL or other binary bytes"},
        {"a lone CR ending an LF file", "[Agents]\n1=Adams|Ann|\n[Settings]\nVersion=4.0.10\r", ""},
    };
    // An empty result means nothing was found to repair. Comments, blank lines, blanks around
    // names, a repeated section and a final lone CR in an LF file are not damage.
    for (const auto& c : cases) EXPECT_EQ(WorkingFileDamage(c.text), c.damage) << c.what;
}

// The reader looks for control characters eight bytes at a time: one at any
// place in a line reads as a blank, and only binary bytes count as damage.
TEST(LoadSchedule, AControlCharacterAnywhereInALineReadsAsABlank)
{
    const std::string tail = "[Settings]\r\nVersion=4.0.10\r\n";
    // Five characters at each of 16 positions put the character at every place within two
    // eight-byte blocks.
    for (const char c : {'\x01', '\x1f', '\x7f', '\t', '\r'})
        for (std::size_t at = 0; at < 16; ++at) {
            const std::string name = std::string(at, 'x') + c + std::string(16, 'y');
            const std::string text = "[Agents]\r\n1=" + name + "|Ann|\r\n" + tail;
            ScriptedPlatform platform;
            WorkingState s = FreshState();
            ASSERT_TRUE(LoadScheduleText(s, text, "", false));
            // Wherever the character falls, it reads back as one blank in the last name.
            EXPECT_EQ(s.gAgentLastName(1), std::string(at, 'x') + ' ' + std::string(16, 'y')) << int(c) << " at " << at;
            // Tab and CR are text characters and report no damage; the others count as binary
            // bytes.
            EXPECT_EQ(WorkingFileDamage(text), c == '\t' || c == '\r' ? "" : "it holds NUL or other binary bytes")
                << int(c) << " at " << at;
        }
}

TEST(LoadSchedule, ARefusedFileChangesNothing)
{
    TempDir dir;
    // The body alone is a readable agent and shift, so only the settings decide whether a file is
    // refused.
    const std::string body = "[Agents]\r\n1=New|Agent|\r\n[Monday Shifts]\r\n1=x|2\r\n";
    const std::vector<std::pair<const char*, std::string>> files = {
        {"version 4.1.0", body + "[Settings]\r\nVersion=4.1.0\r\nCurrent Month=7\r\nCurrent Year=2001\r\n"},
        {"version 3.5", body + "[Settings]\r\nVersion=3.5\r\nCurrent Month=7\r\nCurrent Year=2001\r\n"},
        {"no version", body + "[Settings]\r\nCurrent Month=7\r\nCurrent Year=2001\r\n"},
        {"no settings", body},
        {"month 13", body + Settings("13", "2001")},
        {"no month", body + "[Settings]\r\nVersion=4.0.10\r\nCurrent Year=2001\r\n"},
        {"year of two digits", body + Settings("7", "01")},
        {"year not a number", body + Settings("7", "next")},
    };
    // The reference snapshot for the missing-file checks at the end, taken from a state without a
    // grid cell.
    const std::string original = Snapshot(July2001());
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        ScriptedPlatform platform;
        const std::string path = dir.File("refused.kst");
        WriteAll(path, text);
        WorkingState s = July2001();
        s.gSchedule.Set(std::string("Adams"), 2, 1, 0);
        const std::string before = Snapshot(s);
        // A refused load changes no field of the state and leaves the file's bytes as they were.
        EXPECT_FALSE(LoadSchedule(s, path));
        EXPECT_EQ(Snapshot(s), before);
        ASSERT_EQ(platform.messages.asked.size(), 1u);
        // Each refusal asks exactly one message: the wrapped refusal text, with an OK button only
        // and the critical style.
        EXPECT_EQ(platform.messages.asked[0].text, WrapMessage(SCHEDULE_FILE_REFUSED_MESSAGE));
        EXPECT_EQ(platform.messages.asked[0].style, MSG_OK_ONLY | MSG_CRITICAL);
        EXPECT_EQ(ReadAll(path), text);
    }
    // A file that is missing or cannot be read is refused the same way.
    ScriptedPlatform platform;
    WorkingState s = July2001();
    EXPECT_FALSE(LoadSchedule(s, dir.File("missing.kst")));
    // A folder path cannot be read as a file and is refused like a missing file: two refusals, two
    // messages.
    EXPECT_FALSE(LoadSchedule(s, dir.path()));
    EXPECT_EQ(Snapshot(s), original);
    EXPECT_EQ(platform.messages.asked.size(), 2u);
}

// Runs the check in a child process whose address space may grow by no more
// than `room` beyond what it holds already, as on a machine with little
// memory left; the suite's own process never takes the memory a large file
// asks for. The child's exit code: 0 when the check held, 1 when it did not;
// a child that ran out of memory ends without one.
int WithAddressSpaceRoom(unsigned long long room, const std::function<bool()>& check)
{
    // Returns -1 when fork fails or the child ends without an exit code, as one killed while out
    // of memory does.
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        unsigned long long pages = 0;
        // The first field of /proc/self/statm is the process size in pages; multiplied by the page
        // size it gives the bytes already in use.
        std::ifstream("/proc/self/statm") >> pages;
        const unsigned long long used = pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
        const struct rlimit limit {
            used + room, used + room
        };
        // The child exits with 2 when it cannot read its size or set the limit, which the caller
        // sees as a failed check.
        if (pages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A file of zeros with no sections, as large as `size` but holding nothing on
// the disk.
void MakeSparseFile(const std::string& path, off_t size)
{
    // truncate extends the empty file to the given size with zeros, which take no disk blocks.
    WriteAll(path, "");
    ASSERT_EQ(::truncate(path.c_str(), size), 0);
}

// A schedule file too large for the memory the program can have (a sparse
// file of zeros, named on the command line or chosen in Open) is refused like
// any unreadable file, with the refusal message, and changes nothing. One
// whose bytes fit is read without asking for much more memory than they take
// (and refused: it is no schedule file). A working file of either size is
// kept aside at the start like any the reader can make nothing of. The
// program never ends over it.
TEST(LoadSchedule, AFileLargerThanTheMemoryLeftIsRefusedAndChangesNothing)
{
    constexpr unsigned long long MB = 1ULL << 20;
    // The first case is 2560 MB, four times the room, and cannot fit; the second is 160 MB, which
    // does.
    constexpr unsigned long long ROOM = 640 * MB;
    const struct {
        const char* name;
        unsigned long long size;
    } cases[] = {
        {"larger than all the memory left", 4 * ROOM},
        {"a quarter of the memory left", ROOM / 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string kst = dir.File("large.kst");
        MakeSparseFile(kst, static_cast<off_t>(c.size));
        const std::string ini = dir.File("Kesta40.ini");
        // A working file of the same size tests the start-up path as well as Open.
        MakeSparseFile(ini, static_cast<off_t>(c.size));

        const auto refusedAndUnchanged = [&] {
            bool held = true;
            const auto expect = [&](bool ok, const char* what) {
                if (!ok) std::fprintf(stderr, "not so: %s\n", what);
                held = held && ok;
            };
            ScriptedPlatform platform;
            WorkingState s = July2001();
            s.gSchedule.Set(std::string("Adams"), 2, 1, 0);
            const std::string before = Snapshot(s);
            // A copy, so the quiet read cannot change the state that Open is checked against.
            WorkingState look = s;
            // The quiet read refuses the file too, but must ask nothing.
            expect(!ReadScheduleFileQuietly(look, kst), "the look refuses it");
            expect(platform.messages.asked.empty(), "the look says nothing");
            expect(!LoadSchedule(s, kst), "Open refuses it");
            expect(Snapshot(s) == before, "the state is unchanged");
            expect(platform.messages.asked.size() == 1 &&
                       platform.messages.asked[0].text == WrapMessage(SCHEDULE_FILE_REFUSED_MESSAGE),
                   "the refusal is told");

            platform.messages.asked.clear();
            WorkingState start = FreshState();
            start.gIniFile = ini;
            // The returned name is empty when nothing was moved. The move takes the working file
            // away, so the next load finds no working file and starts empty.
            const std::string kept = KeepAsideUnreadableWorkingFile(start);
            expect(!kept.empty() && !FileExists(ini), "the working file is kept aside");
            expect(platform.messages.asked.size() == 1, "the start says so");
            expect(LoadSchedule(start, "") && start.gAgentCount == 0, "the start goes on with an empty configuration");
            return held;
        };
        EXPECT_EQ(WithAddressSpaceRoom(ROOM, refusedAndUnchanged), 0);
        // The file kept aside is the file itself, moved.
        bool found = false;
        // The kept file is recognised by its name prefix and must have the original size, which
        // shows it was moved rather than rewritten.
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename().string().find("Kesta40.unreadable-") == 0) found = e.file_size() == c.size;
        EXPECT_TRUE(found);
        // The named schedule file is refused without being touched.
        EXPECT_EQ(std::filesystem::file_size(kst), c.size);
    }
}

TEST(LoadSchedule, MissingPrintSettingsGoBackOnlyIntoTheWorkingFile)
{
    TempDir dir;
    ScriptedPlatform platform;
    // "Tearsheet Fontsize=0" is read as missing and gets the default 12, while the font that is
    // present is kept.
    const std::string lacking =
        "[Agents]\r\n1=A|a|\r\n[Titles]\r\nCalendar Font=Arial\r\nTearsheet Fontsize=0\r\n" + Settings();

    // The working file gets the defaults written back, its other lines kept.
    WorkingState s = FreshState();
    s.gIniFile = dir.File("Kesta40.ini");
    WriteAll(s.gIniFile, lacking);
    ASSERT_TRUE(LoadSchedule(s, ""));
    EXPECT_EQ(s.gCalendarFont, "Arial");
    EXPECT_EQ(s.gGridFont, "Times New Roman");
    EXPECT_EQ(s.gTearsheetFontsize, "12");
    EXPECT_EQ(s.gCalendarUseFirstName, "0");
    const auto written = IniDocument::Parse(ReadAll(s.gIniFile));
    EXPECT_EQ(written.Value("Titles", "Office Grid Font"), "Times New Roman");
    EXPECT_EQ(written.Value("Titles", "Tearsheet Fontsize"), "12");
    EXPECT_EQ(written.Value("Titles", "Calendar Font"), "Arial");
    EXPECT_EQ(written.Value("Agents", "1"), "A|a|");
    // Eight keys are the six print settings named in SetPrintDefaults plus the Office Grid and
    // Tearsheet fonts.
    EXPECT_EQ(written.Keys("Titles").size(), 8u);

    // A schedule file the user opens is neither written nor has its mode changed.
    const std::string kst = dir.File("lacking.kst");
    WriteAll(kst, lacking);
    // A mode other than the default shows whether the load rewrote the file or changed its mode.
    ASSERT_EQ(::chmod(kst.c_str(), 0640), 0);
    WorkingState k = FreshState();
    ASSERT_TRUE(LoadSchedule(k, kst));
    EXPECT_EQ(k.gGridFont, "Times New Roman");
    EXPECT_EQ(ReadAll(kst), lacking);
    struct stat st {};
    ASSERT_EQ(::stat(kst.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // The wizard leaves empty settings empty and writes nothing.
    WorkingState w = FreshState();
    w.gExeName = "_SETUP";
    w.gIniFile = dir.File("wizard.ini");
    WriteAll(w.gIniFile, lacking);
    // With the name "_SETUP" the load keeps the empty font and the fontsize "0" as read, and
    // leaves the file unchanged.
    ASSERT_TRUE(LoadSchedule(w, ""));
    EXPECT_EQ(w.gGridFont, "");
    EXPECT_EQ(w.gTearsheetFontsize, "0");
    EXPECT_EQ(ReadAll(w.gIniFile), lacking);
}

TEST(LoadSchedule, AMissingWorkingFileGivesAnEmptyConfigurationWithDefaults)
{
    TempDir dir;
    WorkingState s = July2001();
    s.gIniFile = dir.File("Kesta40.ini");
    s.gSchedule.Set(std::string("Adams"), 2, 1, 0);
    s.gPrintBoxes = {0, 0, 0, 1, 1, 1};
    s.gSchedulingEngine = ENGINE_SERIAL_MIXED;
    // A missing working file loads as success. The agent, shift and holiday tables are emptied,
    // the engine and boxes go back to their defaults, and the file is created holding only the
    // print defaults.
    ASSERT_TRUE(LoadSchedule(s, ""));
    EXPECT_EQ(s.gAgentCount, 0);
    EXPECT_EQ(s.gShiftCount(1), 0);
    EXPECT_EQ(s.gHolidayFlag(4), 0);
    EXPECT_EQ(s.gHasHolidays, 0);
    EXPECT_EQ(s.gSchedulingEngine, 0);
    EXPECT_EQ(s.gPrintBoxes, (std::array<int, 6>{1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(s.gSchedule(2, 1, 0), "Adams");  // the working file never touches the grid
    EXPECT_EQ(ReadAll(s.gIniFile),
              "[Titles]\r\nCalendar Font=Times New Roman\r\nOffice Grid Font=Times New Roman\r\n"
              "Tearsheet Font=Times New Roman\r\nCalendar Copies=1\r\nOffice Grid Copies=1\r\n"
              "Calendar Use First Name=0\r\nCalendar Hide Time Text=0\r\nTearsheet Fontsize=12\r\n");
}

TEST(LoadSchedule, TheJuly2001FilesReadBackIntoTheStateTheyCameFrom)
{
    // The state the fixture must read back into: the July 2001 tables, the four grid cells the
    // writer test puts in, the flags and printer format a save sets, and the saved month and year
    // as texts.
    WorkingState expected = July2001();
    expected.gSchedule.Set(std::string("Adams"), 2, 1, 0);
    expected.gSchedule.Set(std::string("Baker"), 2, 1, 1);
    expected.gSchedule.Set(std::string(LEAVE_EMPTY), 9, 1, 0);
    expected.gSchedule.Set(std::string("Adams"), 30, 1, 1);
    expected.gScheduleExists = 1;
    expected.gHasHolidays = expected.gHasVacations = 1;
    expected.gPrinterFormat = "111000";
    expected.gSavedMonth = "7";
    expected.gSavedYear = "2001";

    ScriptedPlatform platform;
    WorkingState s = FreshState();
    ASSERT_TRUE(LoadSchedule(s, Fixture("july2001.kst")));
    EXPECT_EQ(Snapshot(s), Snapshot(expected));
}

}  // namespace
}  // namespace kesta
