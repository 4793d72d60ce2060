// Saves of the working file that fail, damaged working files, and what both
// programs ask before they end with changes the working file could not take.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/ini.h"
#include "core/schedule_file.h"
#include "core/text_file.h"
#include "core/text_utils.h"
#include "core/unsaved_work.h"
#include "platform/scripted_services.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

using namespace std::string_literals;
using test::ReadAll;
using test::TempDir;
using test::WriteAll;

WorkingState Office(int agents)
{
    WorkingState s;
    InitCalendarTables(s);
    s.gVersionMajor = VERSION_MAJOR;
    s.gVersionMinor = VERSION_MINOR;
    s.gVersionRevision = VERSION_REVISION;
    s.gExeName = "KESTA40";
    s.gCurrentMonth = 1;
    s.gCurrentYear = 2027;
    ComputeMonthLayout(s);
    s.gAgentCount = agents;
    s.ResetAgentTables();
    s.ResetVacations();
    s.ResetRestrictions();
    for (int a = 1; a <= agents; ++a) {
        s.gAgentLastName.Set("Lastname" + std::to_string(a), a);
        s.gAgentFirstName.Set("Firstname" + std::to_string(a), a);
        s.gAgentEmail.Set("agent" + std::to_string(a) + "@office.example", a);
    }
    s.gCalendarFont = s.gGridFont = s.gTearsheetFont = "Times New Roman";
    s.gCalendarCopies = s.gGridCopies = "1";
    s.gCalendarUseFirstName = s.gCalendarHideTimeText = "0";
    s.gTearsheetFontsize = "12";
    for (int d = 1; d <= 5; ++d) {
        s.gShiftCount.Set(2, d);
        s.gShiftText.Set("8am-1pm"s, d, 1);
        s.gShiftText.Set("1pm-6pm"s, d, 2);
    }
    return s;
}

std::vector<std::string> FilesIn(const std::string& folder, const std::string& part)
{
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().find(part) != std::string::npos) found.push_back(e.path().string());
    return found;
}

// The first failed save says what failed and why, once: the edits after it
// fail the same way and say nothing more, a save that writes nothing new
// fails no save, and once a save works the next failure is told again.
TEST(WorkingFileSaves, AFailedSaveIsToldOnceAndAgainOnlyAfterOneWorked)
{
    TempDir dir;
    ScriptedPlatform platform;
    WorkingState s = Office(2);
    s.gIniFile = dir.File("Kesta40.ini");
    s.gLogFile = dir.File("Kesta40.log");
    ASSERT_TRUE(SaveSchedule(s, ""));
    ASSERT_EQ(::chmod(s.gIniFile.c_str(), 0444), 0);

    // Nothing changed: the read-only file already holds it all.
    EXPECT_TRUE(SaveSchedule(s, ""));
    EXPECT_TRUE(platform.messages.asked.empty());

    s.gAgentLastName.Set("Changed"s, 1);
    EXPECT_FALSE(SaveSchedule(s, ""));
    ASSERT_EQ(platform.messages.asked.size(), 1U);
    EXPECT_EQ(platform.messages.asked[0].text, WrapMessage(WorkingFileNotSavedMessage(s)));
    EXPECT_NE(WorkingFileNotSavedMessage(s).find(s.gIniFile + ": the file is read-only."), std::string::npos);
    EXPECT_NE(WorkingFileNotSavedMessage(s).find("kept while the program runs"), std::string::npos);
    EXPECT_TRUE(s.gWorkingFileSaveFailed);

    s.gAgentLastName.Set("Again"s, 2);
    EXPECT_FALSE(SaveSchedule(s, ""));
    EXPECT_EQ(platform.messages.asked.size(), 1U);

    ASSERT_EQ(::chmod(s.gIniFile.c_str(), 0644), 0);
    EXPECT_TRUE(SaveSchedule(s, ""));
    EXPECT_FALSE(s.gWorkingFileSaveFailed);
    EXPECT_NE(ReadAll(s.gIniFile).find("2=Again|"), std::string::npos);

    ASSERT_EQ(::chmod(s.gIniFile.c_str(), 0444), 0);
    s.gAgentLastName.Set("Third"s, 2);
    EXPECT_FALSE(SaveSchedule(s, ""));
    EXPECT_EQ(platform.messages.asked.size(), 2U);
}

// The question before the program ends while the working file lacks the
// changes: the save is tried once more, then the answer decides.
TEST(WorkingFileSaves, EndingWithUnsavedChangesAsksFirst)
{
    struct Case {
        const char* name;
        bool saveFailed;
        bool writableAgain;  // the cause was mended before the close
        std::vector<int> answers;
        bool saveAsWorks;
        bool mayEnd;
        int questions;
        int saveAsRuns;
    } cases[] = {
        {"every change saved", false, false, {}, true, true, 0, 0},
        {"the file takes the save now", true, true, {}, true, true, 0, 0},
        {"No loses the changes", true, false, {ANSWER_NO}, true, true, 1, 0},
        {"Cancel stays", true, false, {ANSWER_CANCEL}, true, false, 1, 0},
        {"Yes saves them elsewhere", true, false, {ANSWER_YES}, true, true, 1, 1},
        {"Yes and a cancelled save stays", true, false, {ANSWER_YES}, false, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ScriptedPlatform platform;
        WorkingState s = Office(1);
        s.gIniFile = dir.File("Kesta40.ini");
        ASSERT_TRUE(SaveSchedule(s, ""));
        if (c.saveFailed) {
            ::chmod(s.gIniFile.c_str(), 0444);
            s.gAgentLastName.Set("Unsaved"s, 1);
            ASSERT_FALSE(SaveSchedule(s, ""));
            platform.messages.asked.clear();
            if (c.writableAgain) ::chmod(s.gIniFile.c_str(), 0644);
        }
        for (int a : c.answers) platform.messages.QueueAnswer(a);
        int saveAsRuns = 0;
        EXPECT_EQ(MayEndWithUnsavedWork(s,
                                        [&] {
                                            ++saveAsRuns;
                                            return c.saveAsWorks;
                                        }),
                  c.mayEnd);
        ASSERT_EQ(static_cast<int>(platform.messages.asked.size()), c.questions);
        if (c.questions > 0) {
            EXPECT_EQ(platform.messages.asked[0].text, WrapMessage(UnsavedWorkQuestion(s)));
        }
        EXPECT_EQ(saveAsRuns, c.saveAsRuns);
        if (c.writableAgain) {
            EXPECT_NE(ReadAll(s.gIniFile).find("1=Unsaved|"), std::string::npos);
        }
    }
}

// What the reader repairs in a working file, and what it takes as written.
TEST(WorkingFileDamage, TheRepairsOfTheReaderAreNamed)
{
    WorkingState s = Office(2);
    const std::string sound = ScheduleFileText(s, false);
    const auto settings = sound.find("[Settings]");
    struct Case {
        const char* name;
        std::string text;
        std::string damage;
    } cases[] = {
        {"as the writer wrote it", sound, ""},
        {"empty", "", ""},
        {"the default print settings of a missing file", "[Titles]\r\nCalendar Font=Times New Roman\r\n", ""},
        {"LF line ends, a tab and a lone CR typed into names",
         "[Agents]\n1=Ad\tams|A\rnn|\n\n[Settings]\nVersion=4.0.10\n", ""},
        {"old Mac line ends", "[Agents]\r1=Adams|Ann|\r\r[Settings]\rVersion=4.0.10\r", ""},
        {"NUL bytes over the beginning", std::string(64, '\0') + sound.substr(64),
         "it holds NUL or other binary bytes, lines are cut, sections are missing"},
        {"cut after the titles", sound.substr(0, settings), "sections are missing"},
        {"cut inside a line", sound.substr(0, settings + 33), "lines are cut"},
        {"binary bytes inside a value",
         "[Agents]\r\n1=Ad\x01\x02ms|Ann|\r\n" + sound.substr(sound.find("\r\n\r\n") + 2),
         "it holds NUL or other binary bytes"},
    };
    for (const Case& c : cases) EXPECT_EQ(WorkingFileDamage(c.text), c.damage) << c.name;
}

// A working file damaged by a crash holds what the person cannot type again:
// before the program first writes over it, its bytes are kept beside it and
// the person told once. A large file whose first 4 KB were zeroed is saved
// over at the next change; a small one zeroed up to its settings is written
// over already by the load, which gives the lost print settings their
// defaults.
TEST(WorkingFileDamage, TheDamagedFileIsKeptBeforeItIsWrittenOver)
{
    struct Case {
        const char* name;
        int agents;
        std::size_t zeroed;
        bool keptByTheLoad;
    } cases[] = {
        {"first 4 KB of a large file zeroed", 100, 4096, false},
        {"a small file zeroed up to its settings", 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ScriptedPlatform platform;
        WorkingState before = Office(c.agents);
        const std::string sound = ScheduleFileText(before, false);
        const std::size_t zeroed = c.zeroed ? c.zeroed : sound.find("[Settings]");
        ASSERT_LT(zeroed, sound.size());
        const std::string damaged = std::string(zeroed, '\0') + sound.substr(zeroed);

        WorkingState s = Office(0);
        s.gIniFile = dir.File("Kesta40.ini");
        s.gLogFile = dir.File("Kesta40.log");
        WriteAll(s.gIniFile, damaged);
        // Start-up keeps aside only a file it can make nothing of; this one it reads.
        EXPECT_EQ(KeepAsideUnreadableWorkingFile(s), "");
        ASSERT_TRUE(LoadSchedule(s, ""));
        EXPECT_EQ(s.gAgentCount, 0);
        EXPECT_EQ(FilesIn(dir.path(), ".damaged-").size(), c.keptByTheLoad ? 1U : 0U);
        if (!c.keptByTheLoad) {
            EXPECT_EQ(ReadAll(s.gIniFile), damaged);
        }

        ASSERT_TRUE(SaveSchedule(s, ""));
        s.gAgentCount = 0;
        ASSERT_TRUE(SaveSchedule(s, ""));

        const auto kept = FilesIn(dir.path(), ".damaged-");
        ASSERT_EQ(kept.size(), 1U);
        EXPECT_EQ(ReadAll(kept[0]), damaged);
        EXPECT_EQ(std::filesystem::path(kept[0]).extension(), ".ini");
        ASSERT_EQ(platform.messages.asked.size(), 1U);
        EXPECT_NE(platform.messages.asked[0].text.find(std::filesystem::path(kept[0]).filename().string()),
                  std::string::npos);
        EXPECT_EQ(WorkingFileDamage(ReadAll(s.gIniFile)), "");
    }
}

// The copy kept of a damaged working file holds the same names and
// addresses as the file: under the usual umask 022, which gives a new file
// 644, it gets the file's own mode, as the file rewritten beside it does.
TEST(WorkingFileDamage, TheKeptCopyHasTheModeOfTheFile)
{
    struct UsualUmask {
        mode_t old = ::umask(022);
        ~UsualUmask() { ::umask(old); }
    } umask;
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0664}}) {
        char octal[8];
        std::snprintf(octal, sizeof octal, "%o", static_cast<unsigned>(mode));
        SCOPED_TRACE(octal);
        TempDir dir;
        ScriptedPlatform platform;
        WorkingState before = Office(2);
        WorkingState s = Office(0);
        s.gIniFile = dir.File("Kesta40.ini");
        s.gLogFile = dir.File("Kesta40.log");
        WriteAll(s.gIniFile, std::string(16, '\0') + ScheduleFileText(before, false));
        ASSERT_EQ(::chmod(s.gIniFile.c_str(), mode), 0);
        ASSERT_TRUE(LoadSchedule(s, ""));
        ASSERT_TRUE(SaveSchedule(s, ""));

        const auto kept = FilesIn(dir.path(), ".damaged-");
        ASSERT_EQ(kept.size(), 1U);
        struct stat copy {
        }, file{};
        ASSERT_EQ(::stat(kept[0].c_str(), &copy), 0);
        ASSERT_EQ(::stat(s.gIniFile.c_str(), &file), 0);
        EXPECT_EQ(copy.st_mode & 0777, mode);
        EXPECT_EQ(file.st_mode & 0777, mode);
    }
}

// A CR typed into a name of a file with LF or CR LF line ends is a blank like
// any other control character, not the end of the agent's line; a file
// without any LF still ends its lines with CR.
TEST(WorkingFileLines, ALoneCarriageReturnIsABlank)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> agents;  // last|first|email of each
    } cases[] = {
        {"CR LF file", "[Agents]\r\n1=Ad\rams|Ann|a@x\r\n2=Baker|Bob|\r\n", {"Ad ams|Ann|a@x", "Baker|Bob|"}},
        {"LF file", "[Agents]\n1=Adams|A\rnn|\n2=Baker|Bob|\n", {"Adams|A nn|", "Baker|Bob|"}},
        {"LF file ending in CR LF", "[Agents]\n1=Adams|Ann|\r\n2=Baker|Bob|\r\n", {"Adams|Ann|", "Baker|Bob|"}},
        {"CR file", "[Agents]\r1=Adams|Ann|\r2=Baker|Bob|\r", {"Adams|Ann|", "Baker|Bob|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPlatform platform;
        WorkingState s = Office(0);
        s.gExeName = "KESTA40SETUP";  // nothing written back
        ASSERT_TRUE(LoadScheduleText(s, c.text, "", false));
        std::vector<std::string> agents;
        for (int a = 1; a <= s.gAgentCount; ++a)
            agents.push_back(s.gAgentLastName(a) + "|" + s.gAgentFirstName(a) + "|" + s.gAgentEmail(a));
        EXPECT_EQ(agents, c.agents);
        // The INI reader every other file goes through ends the lines alike.
        EXPECT_EQ(IniDocument::Parse(c.text).KeyCount("Agents"), 2U);
    }
}

}  // namespace
}  // namespace kesta
