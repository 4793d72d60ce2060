// Numbers in the files are read and written with a point whatever locale the
// desktop runs in: the same file must mean the same on every machine.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "core/calendar.h"
#include "core/convert.h"
#include "core/schedule_file.h"
#include "platform/scripted_services.h"
#include "tests/support/comma_locale.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

TEST(CommaLocale, NumbersAreReadAndWrittenWithAPoint)
{
    test::CommaLocale comma;
    ASSERT_TRUE(comma.Active()) << test::CommaLocale::MISSING;
    char shown[16];
    std::snprintf(shown, sizeof shown, "%g", 1.5);
    ASSERT_STREQ(shown, "1,5");  // the C library now writes a comma

    struct Read {
        const char* text;
        double leading;
        std::optional<double> strict;
    } reads[] = {
        {"10.5", 10.5, 10.5},         {"0.5", 0.5, 0.5},        {" -3.25 ", -3.25, -3.25},
        {"+2.5", 2.5, 2.5},           {"1.5e2", 150, 150},      {".75", 0.75, 0.75},
        {"9.5pt", 9.5, std::nullopt}, {"2,5", 2, std::nullopt},  // a comma is no decimal point in the files
    };
    for (const Read& r : reads) {
        EXPECT_DOUBLE_EQ(LeadingNumber(r.text), r.leading) << r.text;
        EXPECT_EQ(StrictNumber(r.text), r.strict) << r.text;
    }
    EXPECT_TRUE(IsSetFlag("1.0"));
    EXPECT_FALSE(IsSetFlag("1.5"));

    struct Write {
        double value;
        const char* text;
    } writes[] = {{0.25, "0.25"}, {-2.75, "-2.75"}, {0.1, "0.1"}, {1.0 / 3, "0.3333333333333333"}, {1e20, "1e+20"}};
    for (const Write& w : writes) EXPECT_EQ(NumberText(w.value), w.text) << w.text;
}

// A hand-edited working file with fractions where the program writes whole
// numbers: the reader rounds them, and must round the same under either locale.
TEST(CommaLocale, AWorkingFileLoadsAndSavesAsUnderTheCLocale)
{
    ScriptedPlatform platform;
    test::TempDir dir;
    const std::string original = test::ReadAll(std::string(KESTA_FIXTURES) + "/fractions_working.ini");
    auto loadAndSave = [&](WorkingState& s) {
        InitCalendarTables(s);
        s.gVersionMajor = VERSION_MAJOR;
        s.gVersionMinor = VERSION_MINOR;
        s.gVersionRevision = VERSION_REVISION;
        s.gExeName = "KESTA40";
        s.gIniFile = dir.File("Kesta40.ini");
        test::WriteAll(s.gIniFile, original);
        EXPECT_TRUE(LoadSchedule(s, ""));
        EXPECT_TRUE(SaveSchedule(s, ""));
        return test::ReadAll(s.gIniFile);
    };

    WorkingState plain;
    const std::string underC = loadAndSave(plain);

    test::CommaLocale comma;
    ASSERT_TRUE(comma.Active()) << test::CommaLocale::MISSING;
    WorkingState s;
    const std::string underComma = loadAndSave(s);
    EXPECT_EQ(s.gShiftStaff(1, 1), 1);  // "1.5" agents: two
    EXPECT_EQ(s.gShiftStaff(1, 2), 2);  // "2.75": three
    EXPECT_EQ(s.gVacation(16, 2), 1);
    EXPECT_EQ(s.gRestriction(1, 1, 1), 1);  // weekday "0.8": Monday
    EXPECT_EQ(s.gSchedulingEngine, ENGINE_SERIAL_HORIZONTAL);
    EXPECT_EQ(s.gTearsheetFontsize, "0.5");  // a size, not a missing one
    EXPECT_EQ(underComma, underC);
}

}  // namespace
}  // namespace kesta
