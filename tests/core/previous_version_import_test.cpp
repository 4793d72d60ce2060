#include "core/previous_version_import.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/ini.h"
#include "core/text_file.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

using test::ReadAll;
using test::TempDir;
using test::WriteAll;

TEST(SequentialFieldReader, FieldsEndAtCommasAndLineEndsAndQuotesHoldCommas)
{
    SequentialFieldReader in("  \"Smith, Jr.\" , John\r\n3,  -2 ,\"x\"junk,\"\"\n\n 1.5\r2.5,Plain text \r\n\"open");
    EXPECT_EQ(in.Text(), "Smith, Jr.");
    EXPECT_EQ(in.Text(), "John");
    EXPECT_EQ(in.Whole(), 3);
    EXPECT_EQ(in.Whole(), -2);
    EXPECT_EQ(in.Text(), "x");
    EXPECT_EQ(in.Text(), "");
    EXPECT_EQ(in.Whole(), 2);  // 1.5 rounds to even
    EXPECT_EQ(in.Whole(), 2);
    EXPECT_EQ(in.Text(), "Plain text ");
    EXPECT_EQ(in.Text(), "open");
    EXPECT_EQ(in.Text(), std::nullopt);

    // A quoted field over a line end, or a control character, reads as blanks.
    SequentialFieldReader controls("\"Line\r\nbreak\",a\fb\r\n\"\x1b[1m\"");
    EXPECT_EQ(controls.Text(), "Line break");
    EXPECT_EQ(controls.Text(), "a b");
    EXPECT_EQ(controls.Text(), " [1m");

    SequentialFieldReader bad("abc");
    EXPECT_EQ(bad.Whole(), std::nullopt);
}

// Stay.dat: three agents (one name quoted with a comma), shifts on Monday
// (two) and Saturday (one), four restriction records of which two fall
// outside the tables, and the fonts.
const char* kStay =
    "3\r\n"
    "\"Adams, Jr.\",\"Ann\"\r\n"
    "\"Baker\",\"Bob\"\r\n"
    "Clark,Cy\r\n"
    "0,2,0,0,0,0,1\r\n"
    "\"9am-1pm\",0\r\n"
    "\"1pm-5pm\",1\r\n"
    "\"10am-2pm\",7\r\n"
    "4\r\n"
    "1,1,2\r\n"
    "3,6,1\r\n"
    "4,1,1\r\n"
    "2,9,1\r\n"
    "\"Arial\",\"2\",\"Courier\",\"3\",\"Verdana\",\"unused\"\r\n";

const char* kVary =
    "2\r\n"
    "4,\"Independence Day\"\r\n"
    "40,\"Nowhere\"\r\n"
    "3\r\n"
    "2,16\r\n"
    "9,3\r\n"
    "3,31\r\n"
    "1\r\n"
    "14,\"Staff meeting, 3pm\"\r\n"
    "\"July schedule\",\"Calendar notes\",\"Grid title\",\"Grid notes\"\r\n";

WorkingState StateWithOldData(const std::string& iniFile)
{
    WorkingState s;
    s.gVersionMajor = VERSION_MAJOR;
    s.gVersionMinor = VERSION_MINOR;
    s.gVersionRevision = VERSION_REVISION;
    s.gIniFile = iniFile;
    s.gCurrentMonth = 7;
    s.gCurrentYear = 2001;
    s.gDaysInMonth.Set(31, 7);
    s.gAgentCount = 5;
    s.ResetAgentTables();
    s.ResetVacations();
    s.ResetRestrictions();
    s.gVacation.Set(1, 10, 5);
    s.gHasVacations = 1;
    s.gHolidayFlag.Set(1, 1);
    s.gHolidayName.Set(std::string("Kept unless Vary.dat says otherwise"), 1);
    s.gHasHolidays = 1;
    s.gCalendarTitle = "Old title";
    s.gShiftCount.Set(3, 2);
    s.gShiftText.Set(std::string("untouched"), 1, 5);
    s.gSchedulingEngine = ENGINE_SERIAL_HORIZONTAL;
    s.gTearsheetFontsize = "14";
    return s;
}

TEST(ImportPreviousVersionData, WithoutStayDatNothingChangesAndNothingIsSaved)
{
    TempDir dir;
    WriteAll(dir.File("Vary.dat"), kVary);
    WorkingState s = StateWithOldData(dir.File("Kesta40.ini"));
    EXPECT_FALSE(ImportPreviousVersionData(s, dir.path()));
    EXPECT_EQ(s.gAgentCount, 5);
    EXPECT_EQ(s.gCalendarTitle, "Old title");
    EXPECT_FALSE(FileExists(s.gIniFile));
    EXPECT_FALSE(ImportPreviousVersionData(s, dir.File("no such folder")));
}

TEST(ImportPreviousVersionData, StayDatAloneReplacesTheStandingConfiguration)
{
    TempDir dir;
    WriteAll(dir.File("STAY.DAT"), kStay);  // names in any case
    WorkingState s = StateWithOldData(dir.File("Kesta40.ini"));
    ASSERT_TRUE(ImportPreviousVersionData(s, dir.path()));

    EXPECT_EQ(s.gAgentCount, 3);
    EXPECT_EQ(s.gAgentLastName(1), "Adams, Jr.");
    EXPECT_EQ(s.gAgentFirstName(1), "Ann");
    EXPECT_EQ(s.gAgentLastName(3), "Clark");
    EXPECT_EQ(s.gAgentEmail(2), "");
    EXPECT_EQ(s.gAgentDisplayName(2), "Baker");  // rebuilt, not left empty
    EXPECT_EQ(s.gShiftCount(0), 0);
    EXPECT_EQ(s.gShiftCount(1), 2);
    EXPECT_EQ(s.gShiftCount(2), 0);
    EXPECT_EQ(s.gShiftText(1, 2), "1pm-5pm");
    EXPECT_EQ(s.gShiftStaff(1, 2), 1);
    EXPECT_EQ(s.gShiftText(6, 1), "10am-2pm");
    EXPECT_EQ(s.gShiftStaff(6, 1), MAX_SLOT);  // 7 agents do not fit a shift
    EXPECT_EQ(s.gShiftText(1, 5), "untouched");
    EXPECT_EQ(s.gRestriction(1, 2, 1), 1);
    EXPECT_EQ(s.gRestriction(6, 1, 3), 1);
    EXPECT_EQ(s.gRestriction.Upper(2), 3);
    EXPECT_EQ(s.gHasRestrictions, 1);
    EXPECT_EQ(s.gCalendarFont, "Arial");
    EXPECT_EQ(s.gCalendarCopies, "2");
    EXPECT_EQ(s.gGridFont, "Courier");
    EXPECT_EQ(s.gGridCopies, "3");
    EXPECT_EQ(s.gTearsheetFont, "Verdana");
    EXPECT_EQ(s.gTearsheetFontsize, "14");
    EXPECT_EQ(s.gSchedulingEngine, ENGINE_SERIAL_HORIZONTAL);
    // The month's marks stay; vacation days of the old agents do not.
    EXPECT_EQ(s.gHolidayName(1), "Kept unless Vary.dat says otherwise");
    EXPECT_EQ(s.gCalendarTitle, "Old title");
    EXPECT_EQ(s.gVacation.Upper(1), 3);
    EXPECT_EQ(s.gHasVacations, 0);

    const auto saved = IniDocument::Parse(ReadAll(s.gIniFile));
    EXPECT_EQ(saved.Value("Agents", "1"), "Adams, Jr.|Ann|");
    EXPECT_EQ(saved.Value("Saturday Shifts", "1"), "10am-2pm|4");
    EXPECT_EQ(saved.Value("Holidays", "1"), "Kept unless Vary.dat says otherwise");
    EXPECT_EQ(saved.Keys("Restrictions").size(), 2u);
}

TEST(ImportPreviousVersionData, VaryDatReplacesTheMonthsMarks)
{
    TempDir dir;
    WriteAll(dir.File("Stay.dat"), kStay);
    WriteAll(dir.File("Vary.dat"), kVary);
    WorkingState s = StateWithOldData(dir.File("Kesta40.ini"));
    ASSERT_TRUE(ImportPreviousVersionData(s, dir.path()));

    EXPECT_EQ(s.gHolidayFlag(1), 0);  // not listed: cleared
    EXPECT_EQ(s.gHolidayName(1), "");
    EXPECT_EQ(s.gHolidayName(4), "Independence Day");
    EXPECT_EQ(s.gHasHolidays, 1);
    EXPECT_EQ(s.gVacation(16, 2), 1);
    EXPECT_EQ(s.gVacation(31, 3), 1);
    EXPECT_EQ(s.gVacation(3, 9), 0);  // agent 9 does not exist
    EXPECT_EQ(s.gNotedDayText(14), "Staff meeting, 3pm");
    EXPECT_EQ(s.gCalendarTitle, "July schedule");
    EXPECT_EQ(s.gCalendarNotes, "Calendar notes");
    EXPECT_EQ(s.gGridTitle, "Grid title");
    EXPECT_EQ(s.gGridNotes, "Grid notes");

    const auto saved = IniDocument::Parse(ReadAll(s.gIniFile));
    EXPECT_EQ(saved.Value("Vacations", "1"), "2|16");
    EXPECT_EQ(saved.Value("Vacations", "2"), "3|31");
    EXPECT_EQ(saved.Value("Noted Days", "14"), "Staff meeting, 3pm");
    EXPECT_EQ(saved.Value("Titles", "Calendar Title"), "July schedule");
    // The data files are left as they were.
    EXPECT_EQ(ReadAll(dir.File("Vary.dat")), kVary);
}

TEST(ImportPreviousVersionData, AFileThatEndsEarlyIsNotHalfTaken)
{
    TempDir dir;
    const std::string stay = kStay;
    WriteAll(dir.File("Stay.dat"), stay.substr(0, stay.find("\"Arial\"")));
    WorkingState s = StateWithOldData(dir.File("Kesta40.ini"));
    s.gLogFile = dir.File("Kesta40.log");
    EXPECT_FALSE(ImportPreviousVersionData(s, dir.path()));
    EXPECT_EQ(s.gAgentCount, 5);
    EXPECT_EQ(s.gShiftCount(1), 0);
    EXPECT_FALSE(FileExists(s.gIniFile));
    EXPECT_NE(ReadAll(s.gLogFile).find("Could not import"), std::string::npos);

    // A number field that holds text stops the file the same way; a Vary.dat
    // like that is left out while Stay.dat is still taken over.
    WriteAll(dir.File("Stay.dat"), kStay);
    WriteAll(dir.File("Vary.dat"), "one\r\n4,\"x\"\r\n");
    ASSERT_TRUE(ImportPreviousVersionData(s, dir.path()));
    EXPECT_EQ(s.gAgentCount, 3);
    EXPECT_EQ(s.gHolidayName(1), "Kept unless Vary.dat says otherwise");
    EXPECT_EQ(s.gHolidayFlag(4), 0);
    EXPECT_TRUE(FileExists(s.gIniFile));
}

}  // namespace
}  // namespace kesta
