/*
 * Checks the Calendar Creator CSV export, run whole through cmdExport_Click with a scripted
 * platform that answers the file dialog and the message boxes. A golden-file test and a read-back
 * with Python's csv module check the written file. Smaller tests check the time, date and field
 * conversions, and the problems that BuildCalendarCreatorFile collects at the month's edges. The
 * last test makes the target unwritable and expects a message, a log line, the old file left as it
 * was and the hub no longer busy.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "core/shift_times.h"
#include "core/text_utils.h"
#include "output/csv_calendar_creator.h"
#include "output/export_run.h"
#include "platform/scripted_services.h"
#include "tests/output/export_fixture.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

using test::ExportHub;
using test::ReadAll;
using test::TempDir;
using test::WriteAll;

// A Calendar Creator export of the small month through the whole command.
struct CalendarCreatorRun {
    // Every run starts from the small month, with its log kept in the run's own temporary folder
    // so each test reads only its own lines.
    CalendarCreatorRun()
    {
        test::SmallMonth(s);
        s.gLogFile = dir.File("Kesta40.log");
        s.gPrintBoxes = {0, 0, 0, 0, 0, 1};
    }
    // The queued path answers the save dialog the export opens. The file is read back afterwards
    // and reads as empty when nothing was written.
    std::string Run(const std::string& path)
    {
        platform.files.QueuePath(path);
        cmdExport_Click(s);
        return ReadAll(path);
    }
    TempDir dir;
    WorkingState s;
    ScriptedPlatform platform;
    ExportHub hub;
    // Declared after hub, so it is built after and destroyed before the hub it holds.
    HubScope hubScope{hub};
};

TEST(CalendarCreator, GoldenFileOfASmallMonth)
{
    CalendarCreatorRun run;
    run.platform.messages.QueueAnswer(ANSWER_YES);  // go on despite "Mornings"
    run.platform.messages.QueueAnswer(ANSWER_YES);  // show the problems
    const std::string file = run.Run(run.dir.File("2024 March.csv"));
    EXPECT_EQ(file, ReadAll(std::string(KESTA_FIXTURES) + "/export_calendar_creator.csv"));

    const auto& asked = run.platform.messages.asked;
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[1].text,
              WrapMessage("At least one shift could not be exported to Calendar Creator format.  Would you like to "
                          "see the results?"));
    EXPECT_EQ(asked[1].style, 52);
    // Each problem line starts on a new line, with two spaces before the shift's text in
    // parentheses.
    EXPECT_EQ(asked[2].text, WrapMessage("\r\nFailed to interpret the first shift on Monday  (Mornings)"));
    EXPECT_EQ(asked[2].style, 64);
    const std::string log = ReadAll(run.s.gLogFile);
    EXPECT_NE(log.find("Exporting the schedule to Calendar Creator format\r\n"), std::string::npos);
    EXPECT_NE(log.find("Failed to interpret the first shift on Monday  (Mornings)\r\n"), std::string::npos);
}

TEST(CalendarCreator, ReadsBackWithEightFieldsALine)
{
    CalendarCreatorRun run;
    run.platform.messages.QueueAnswer(ANSWER_YES);
    run.platform.messages.QueueAnswer(ANSWER_NO);
    const std::string path = run.dir.File("export.csv");
    run.Run(path);
    // Prints the row count, the set of field counts and the fourth field of the last two rows. The
    // quoted fields must come back whole, with the comma kept and the doubled quotes undone. It
    // runs /usr/bin/python3, which must be present.
    const std::string command =
        "/usr/bin/python3 -c \"import csv,sys\n"
        "rows=list(csv.reader(open(sys.argv[1],newline='')))\n"
        "print(len(rows), sorted(set(len(r) for r in rows)), rows[10][3], rows[11][3])\" " +
        path;
    FILE* p = ::popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[256] = {};
    // Reads at most 255 bytes, and only the n bytes read go into the compared string.
    const std::size_t n = std::fread(buf, 1, sizeof buf - 1, p);
    ::pclose(p);
    EXPECT_EQ(std::string(buf, n), "12 [8] Audit, Q1 Bring \"badges\"\n");
}

TEST(CalendarCreator, TimesAndDatesThroughParseShiftTimes)
{
    struct Case {
        const char* text;
        const char* start;
        const char* end;
    } cases[] = {
        {"9am-11:30am", "9:00", "11:30"}, {"1:30pm-5pm", "13:30", "17:00"}, {"noon-4pm", "12:00", "16:00"},
        {"midnight-8am", "0:00", "8:00"}, {"11am-12pm", "11:00", "12:00"},  {"10pm-11:59pm", "22:00", "23:59"},
        {"12:05am-1am", "0:05", "1:00"},  {"8AM-NOON", "8:00", "12:00"},
    };
    for (const auto& c : cases) {
        std::string start, end;
        // ParseShiftTimes gives each end as a text that CalendarCreatorTime turns into a 24-hour
        // H:MM without a leading zero: "1:30pm" gives 13:30, "midnight" 0:00 and "12:05am" 0:05.
        ASSERT_TRUE(ParseShiftTimes(c.text, start, end)) << c.text;
        EXPECT_EQ(CalendarCreatorTime(start), c.start) << c.text;
        EXPECT_EQ(CalendarCreatorTime(end), c.end) << c.text;
    }
    // Texts that fail to read give an empty time: no AM or PM, an hour past 12 with PM, minute 60,
    // or a trailing space.
    for (const char* notATime : {"", "9:00", "9:00 XM", "13:00 PM", "09:60 AM", "9:00 AM "})
        EXPECT_EQ(CalendarCreatorTime(notATime), "") << notATime;
    // Dates are month, day and year, with neither month nor day padded.
    EXPECT_EQ(CalendarCreatorDate(3, 7, 2024), "3/7/2024");
    EXPECT_EQ(CalendarCreatorDate(12, 25, 2027), "12/25/2027");
}

TEST(CalendarCreator, CsvFields)
{
    struct Case {
        const char* text;
        const char* field;
    } cases[] = {
        {"Smith (J.)  ", "Smith (J.)  "},     {"", ""},
        {"Audit, Q1", "\"Audit, Q1\""},       {"Say \"hi\"", "\"Say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""}, {"'quoted'", "'quoted'"},
    };
    // A field is quoted only when the text holds a comma, a double quote or a line break, with
    // inner quotes doubled; spaces and single quotes pass as they are.
    for (const auto& c : cases) EXPECT_EQ(CsvField(c.text), c.field) << c.text;
}

TEST(CalendarCreator, EdgesOfTheMonth)
{
    WorkingState s;
    test::SmallMonth(s);
    // No agents: only the holiday and noted-day lines, and no problems.
    s.gAgentCount = 0;
    auto file = BuildCalendarCreatorFile(s);
    // rfind at 0 tests that the file begins with the noted-day line.
    EXPECT_EQ(file.text.rfind("3/8/2024,0:00,0:00,Team meeting,1,Noted day,,\r\n", 0), 0u);
    EXPECT_TRUE(file.problems.empty());
    // An unreadable shift nobody holds is still reported once; names are
    // compared without regard to case, so "mornings" on another day adds nothing.
    s.gAgentCount = 3;
    s.gSchedule.Set(std::string(), 4, 1, 0);
    // Tuesday gets one shift, "Lates", that cannot be read either; the problems come in weekday
    // order, Monday's first.
    s.gShiftCount.Set(1, 2);
    s.gShiftText.Set(std::string("Lates"), 2, 1);
    file = BuildCalendarCreatorFile(s);
    EXPECT_EQ(file.problems, (std::vector<std::string>{"Failed to interpret the first shift on Monday  (Mornings)",
                                                       "Failed to interpret the first shift on Tuesday  (Lates)"}));
}

TEST(CalendarCreator, UnwritableFileIsReportedAndTheOldOneKept)
{
    struct Case {
        const char* what;
        const char* file;
        bool oldFile;
        const char* why;  // the reason told, after the folder when it names one
    } cases[] = {
        {"a read-only file", "old.csv", true, "the file is read-only"},
        {"a folder that is not there", "missing/new.csv", false, "/missing no longer exists"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CalendarCreatorRun run;
        run.s.gShiftText.Set(std::string("8am-noon"), 1, 1);  // no problem list this time
        const std::string path = run.dir.File(c.file);
        if (c.oldFile) {
            WriteAll(path, "old contents\r\n");
            ::chmod(path.c_str(), 0444);
        }
        EXPECT_EQ(run.Run(path), c.oldFile ? "old contents\r\n" : "");
        ASSERT_EQ(run.platform.messages.asked.size(), 1u);
        std::string shown = run.platform.messages.asked[0].text;
        // The message is wrapped with CRLF wherever the wrap falls; turning each into a space lets
        // the sentences be found whole.
        for (auto at = shown.find("\r\n"); at != std::string::npos; at = shown.find("\r\n")) shown.replace(at, 2, " ");
        EXPECT_NE(shown.find("The Calendar Creator file " + path + " was not saved because "), std::string::npos)
            << shown;
        EXPECT_NE(shown.find(std::string(c.why) + ".  Please choose another file and retry."), std::string::npos)
            << shown;
        EXPECT_EQ(run.platform.messages.asked[0].style, 48);
        EXPECT_NE(ReadAll(run.s.gLogFile).find("Failed to write the Calendar Creator file " + path), std::string::npos);
        // A failed write still leaves the hub no longer busy.
        EXPECT_FALSE(run.hub.busy);
    }
}

}  // namespace
}  // namespace kesta
