#include "core/legacy_import.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "core/calendar.h"
#include "core/log.h"
#include "core/schedule_file.h"
#include "core/startup.h"
#include "core/text_file.h"
#include "core/text_utils.h"
#include "platform/scripted_services.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

using test::ReadAll;
using test::TempHome;
using test::WriteAll;

const std::string BASE = REGISTRY_BASE_KEY;
const char* const OLD_KEYS[] = {"Agents",   "Log",    "Holidays", "Noted Days", "Restrictions",
                                "Settings", "Shifts", "Titles",   "Vacations"};

std::string Fixture(const std::string& name)
{
    return ReadAll(std::string(KESTA_FIXTURES) + "/" + name);
}

// A started program's first values, as the start-up sets them before this step.
WorkingState StartedState(const char* exeName = "KESTA40")
{
    WorkingState s;
    InitGlobals(s);
    s.gExeName = exeName;
    return s;
}

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

TEST(LegacyImport, OlderConfigurationIsTakenOverOnceIntoTheWorkingFile)
{
    TempHome home;
    ScriptedPlatform platform;  // today is 14 December 2026: the next month is January 2027
    WriteAll(home.File("Kesta40.registry"), Fixture("legacy_store.registry"));
    const RegistryStore store = DefaultRegistry();

    WorkingState s = StartedState();
    CheckConfiguration(s);
    OpenLog(s);  // the start-up's next log lines

    EXPECT_EQ(ReadAll(s.gIniFile), Fixture("legacy_takeover.ini"));
    EXPECT_TRUE(platform.messages.asked.empty());  // the working file exists now

    // What the state took over, beyond the file: three agents from the keys
    // 1, 2 and 3 (key 5 is never read), the boxes and the engine.
    EXPECT_EQ(s.gAgentCount, 3);
    EXPECT_EQ(s.gAgentLastName(3), "");
    EXPECT_EQ(s.gShiftStaff(1, 2), 0);
    EXPECT_EQ(s.gShiftStaff(1, 1), 1);
    EXPECT_EQ(s.gPrintBoxes, (std::array<int, 6>{1, 1, 0, 1, 0, 0}));
    EXPECT_EQ(s.gSchedulingEngine, ENGINE_SERIAL_HORIZONTAL);
    EXPECT_EQ(s.gSavedMonth, "1");
    EXPECT_EQ(s.gCurrentMonth, 0);  // the start-up chooses the working month later

    // The old keys are gone; the base key, the left-over Test key and other
    // programs' keys stay.
    for (const char* key : OLD_KEYS) EXPECT_FALSE(store.KeyExists(HKEY_LOCAL_MACHINE, BASE + "\\" + key)) << key;
    EXPECT_TRUE(store.KeyExists(HKEY_LOCAL_MACHINE, BASE));
    EXPECT_TRUE(store.KeyExists(HKEY_LOCAL_MACHINE, BASE + "\\Test"));
    EXPECT_EQ(store.ReadString(HKEY_LOCAL_MACHINE, "Software\\Other Vendor\\Tool", "Keep"), "me");

    // The log lines stand before the start block.
    const std::string log = ReadAll(s.gLogFile);
    const auto found = log.find("     Found version of software predating 4.0.7\r\n");
    const auto erasing = log.find("     Erasing previous configuration data in registry\r\n");
    const auto block = log.find("     ____________________________________________\r\n");
    ASSERT_NE(found, std::string::npos) << log;
    ASSERT_NE(erasing, std::string::npos) << log;
    ASSERT_NE(block, std::string::npos) << log;
    EXPECT_LT(found, erasing);
    EXPECT_LT(erasing, block);

    // The next start takes nothing over: the user's later changes survive.
    WriteAll(s.gIniFile, "[Agents]\r\n1=Changed|Later|\r\n");
    WorkingState again = StartedState();
    CheckConfiguration(again);
    EXPECT_EQ(ReadAll(again.gIniFile), "[Agents]\r\n1=Changed|Later|\r\n");
    EXPECT_EQ(again.gAgentCount, 0);
    EXPECT_EQ(Count(ReadAll(s.gLogFile), "Found version of software predating 4.0.7"), 1);
    EXPECT_TRUE(platform.messages.asked.empty());
}

// The old store kept no year: its month is taken as the month about to be
// worked on or one before it, never as a month planned ahead, so a start keeps
// the old marks only for the month after today, as it always did.
TEST(LegacyImport, AnOldMonthIsNeverTakenForAMonthPlannedAhead)
{
    const struct {
        const char* month;
        const char* written;
        bool kept;
    } cases[] = {
        {"1", "Current Month=1\r\nCurrent Year=2027\r\n", true},
        {"3", "Current Month=3\r\nCurrent Year=2026\r\n", false},
        {"12", "Current Month=12\r\nCurrent Year=2026\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month);
        TempHome home;
        ScriptedPlatform platform;  // 14 December 2026: the next month is January 2027
        std::string store = Fixture("legacy_store.registry");
        store.replace(store.find("\"Current Month\"=\"1\""), 17, std::string("\"Current Month\"=\"") + c.month + "\"");
        WriteAll(home.File("Kesta40.registry"), store);
        WorkingState s = StartedState();
        InitCalendarTables(s);
        CheckConfiguration(s);
        EXPECT_NE(ReadAll(s.gIniFile).find(c.written), std::string::npos) << ReadAll(s.gIniFile);

        WorkingState next = StartedState();
        InitCalendarTables(next);
        ASSERT_TRUE(LoadSchedule(next, ""));
        CheckMonthRollover(next);
        EXPECT_EQ(next.gCurrentMonth, 1);
        EXPECT_EQ(next.gCurrentYear, 2027);
        EXPECT_EQ(next.gHasNotedDays, c.kept ? 1 : 0);
    }
}

TEST(LegacyImport, AnOlderConfigurationIsRecognisedByItsData)
{
    struct Case {
        const char* what;
        const char* store;
        bool takenOver;
    } cases[] = {
        {"only the program's own keys",
         "[HKEY_LOCAL_MACHINE\\Software\\Morvane Software\\Kesta for Windows rev 4.0\\Settings]\r\n"
         "\"Version\"=\"4.0.10\"\r\n"
         "[HKEY_LOCAL_MACHINE\\Software\\Morvane Software\\Kesta for Windows rev 4.0\\Test]\r\n\"Test\"=\"Test\"\r\n",
         false},
        {"settings and agents",
         "[HKEY_LOCAL_MACHINE\\Software\\Morvane Software\\Kesta for Windows rev 4.0\\Settings]\r\n"
         "\"Version\"=\"4.0.5\"\r\n"
         "[HKEY_LOCAL_MACHINE\\Software\\Morvane Software\\Kesta for Windows rev 4.0\\Agents\\1]\r\n"
         "\"Last Name\"=\"Adams\"\r\n",
         true},
        {"shifts only",
         "[HKEY_LOCAL_MACHINE\\Software\\Morvane Software\\Kesta for Windows rev 4.0\\Shifts\\1\\1]\r\n"
         "\"Text\"=\"9am-5pm\"\r\n",
         true},
        {"an old store already taken over",
         "[HKEY_LOCAL_MACHINE\\Software\\Morvane Software\\Kesta for Windows rev 4.0]\r\n"
         "\"Previous Configuration Taken Over\"=\"4.0.10\"\r\n"
         "[HKEY_LOCAL_MACHINE\\Software\\Morvane Software\\Kesta for Windows rev 4.0\\Agents\\1]\r\n"
         "\"Last Name\"=\"Adams\"\r\n",
         false},
        {"no store at all", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home;
        ScriptedPlatform platform;
        if (c.store) WriteAll(home.File("Kesta40.registry"), c.store);
        WorkingState s = StartedState();
        CheckConfiguration(s);
        const std::string log = ReadAll(s.gLogFile);
        EXPECT_EQ(log.find("Found version of software predating 4.0.7") != std::string::npos, c.takenOver);
        EXPECT_EQ(FileExists(s.gIniFile), c.takenOver);
        EXPECT_EQ(platform.messages.asked.size(), c.takenOver ? 0u : 1u);  // the missing working file
        if (c.takenOver) {
            EXPECT_FALSE(DefaultRegistry().KeyExists(HKEY_LOCAL_MACHINE, BASE + "\\Agents"));
        }
    }
}

TEST(LegacyImport, TakeoverRunsOnceEvenWhenTheOldKeysCannotBeErased)
{
    TempHome home;
    ScriptedPlatform platform;
    WriteAll(home.File("Kesta40.registry"), Fixture("legacy_store.registry"));
    // A folder where the store's lock file belongs: no change to the store can
    // be made, by anyone, root included.
    ASSERT_EQ(::mkdir(home.File("Kesta40.registry.lock").c_str(), 0700), 0);

    WorkingState s = StartedState();
    CheckConfiguration(s);
    EXPECT_EQ(ReadAll(s.gIniFile), Fixture("legacy_takeover.ini"));
    EXPECT_TRUE(DefaultRegistry().KeyExists(HKEY_LOCAL_MACHINE, BASE + "\\Agents"));  // could not be erased

    // The user works on; the next start must not take the old data over again.
    WriteAll(s.gIniFile, "[Agents]\r\n1=Changed|Later|\r\n");
    WorkingState again = StartedState();
    CheckConfiguration(again);
    EXPECT_EQ(ReadAll(again.gIniFile), "[Agents]\r\n1=Changed|Later|\r\n");
    EXPECT_EQ(Count(ReadAll(s.gLogFile), "Found version of software predating 4.0.7"), 1);
    EXPECT_TRUE(platform.messages.asked.empty());
}

TEST(LegacyImport, OldKeysStayWhenTheWorkingFileCannotBeWritten)
{
    TempHome home;
    ScriptedPlatform platform;
    WriteAll(home.File("Kesta40.registry"), Fixture("legacy_store.registry"));
    WorkingState s = StartedState();
    s.gIniFile = home.File("no such folder/Kesta40.ini");

    CheckConfiguration(s);

    const RegistryStore store = DefaultRegistry();
    for (const char* key : OLD_KEYS) EXPECT_TRUE(store.KeyExists(HKEY_LOCAL_MACHINE, BASE + "\\" + key)) << key;
    EXPECT_EQ(store.ReadString(HKEY_LOCAL_MACHINE, BASE, LEGACY_IMPORT_MARKER), "");
    EXPECT_TRUE(LegacyConfigurationPresent(s, store));  // the next start tries again
    EXPECT_EQ(ReadAll(s.gLogFile).find("Erasing previous configuration data in registry"), std::string::npos);
}

TEST(LegacyImport, MissingWorkingFileWarnsTheMainProgramOnly)
{
    struct Case {
        const char* exe;
        bool fileThere;
        bool warned;
    } cases[] = {
        {"KESTA40", false, true}, {"KESTA40SETUP", false, false}, {"_SETUP", false, false}, {"KESTA40", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.exe) + (c.fileThere ? " with file" : " without file"));
        TempHome home;
        ScriptedPlatform platform;
        WorkingState s = StartedState(c.exe);
        if (c.fileThere) WriteAll(s.gIniFile, "[Agents]\r\n");
        CheckConfiguration(s);
        const std::string log = ReadAll(s.gLogFile);
        EXPECT_EQ(log.find("     INI file not found at " + s.gIniFile + "\r\n") != std::string::npos, c.warned);
        ASSERT_EQ(platform.messages.asked.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            // The file is looked for in the data folder, and the message says so.
            EXPECT_EQ(
                platform.messages.asked[0].text,
                WrapMessage("The Kesta for Windows configuration file, Kesta40.ini, could not be found in the "
                            "data folder " +
                            home.path() + ".  The program will still run, but some configuration data may be lost."));
            EXPECT_EQ(platform.messages.asked[0].style, MSG_OK_ONLY | MSG_CRITICAL);
        }
        EXPECT_EQ(FileExists(s.gIniFile), c.fileThere);
    }
}

TEST(LegacyImport, TheWizardTakesOverWithoutPrintDefaults)
{
    TempHome home;
    ScriptedPlatform platform;
    WriteAll(home.File("Kesta40.registry"), Fixture("legacy_store.registry"));
    WorkingState s = StartedState("KESTA40SETUP");
    CheckConfiguration(s);
    EXPECT_EQ(s.gGridFont, "");
    EXPECT_EQ(s.gTearsheetFontsize, "0");
    EXPECT_EQ(s.gCalendarFont, "Arial");
    EXPECT_EQ(s.gAgentCount, 3);
}

}  // namespace
}  // namespace kesta
