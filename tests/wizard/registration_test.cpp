#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/registry.h"
#include "platform/scripted_services.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "wizard/registration.h"

namespace kesta::wizard {
namespace {

using test::ReadAll;
using test::RunProgram;
using test::TempDir;
using test::TempHome;
using test::WriteAll;

const std::string RESERVED = " \"'\\><~|&;$*?#()`";

// What a desktop reads back from an Exec argument: the string value's escapes
// undone first, then the double quotes with their backslash escapes (an
// argument without quotes holds no reserved character), then the doubled
// percent signs.
std::string ReadExecArgument(const std::string& value)
{
    std::string unescaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char c = value[++i];
            unescaped += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        } else {
            unescaped += value[i];
        }
    }
    const bool quoted = !unescaped.empty() && unescaped.front() == '"';
    if (quoted) {
        EXPECT_GE(unescaped.size(), 2u);
        EXPECT_EQ(unescaped.back(), '"');
        unescaped = unescaped.substr(1, unescaped.size() - 2);
    }
    std::string arg;
    for (std::size_t i = 0; i < unescaped.size(); ++i) {
        char c = unescaped[i];
        if (!quoted) {
            EXPECT_EQ(RESERVED.find(c), std::string::npos) << "an unquoted " << c << " in " << value;
        } else if (c == '\\') {
            c = unescaped[++i];
            EXPECT_NE(std::string("\"`$\\").find(c), std::string::npos) << "a stray backslash in " << value;
        } else {
            EXPECT_EQ(std::string("\"`$").find(c), std::string::npos) << "an unescaped " << c << " in " << value;
        }
        if (c == '%') {
            EXPECT_EQ(unescaped[i + 1], '%') << value;
            ++i;
        }
        arg += c;
    }
    return arg;
}

// The program named in an entry's Exec line, as a desktop reads it.
std::string ExecProgram(const std::string& entry)
{
    const auto exec = entry.find("Exec=");
    if (exec == std::string::npos) return {};
    const std::string line = entry.substr(exec + 5, entry.find('\n', exec) - exec - 5);
    EXPECT_GE(line.size(), 3u);
    EXPECT_EQ(line.substr(line.size() - 3), " %f");
    return ReadExecArgument(line.substr(0, line.size() - 3));
}

TEST(Registration, ExecArgumentIsQuotedOnlyWhenItMustBe)
{
    struct Case {
        std::string path;
        std::string written;  // "" when only the round trip is checked
    } cases[] = {
        {"/opt/kesta/Kesta40", "/opt/kesta/Kesta40"},
        {"/t\xc3\xa9l\xc3\xa9/a=b+c,d@e!f[g]{h}/Kesta40", "/t\xc3\xa9l\xc3\xa9/a=b+c,d@e!f[g]{h}/Kesta40"},
        {"/50%/Kesta40", "/50%%/Kesta40"},
        {"/opt/my kesta/Kesta40", "\"/opt/my kesta/Kesta40\""},
        {"/home/pat/my $ folder/Kesta40", "\"/home/pat/my \\\\$ folder/Kesta40\""},
        {"/a\\b/Kesta40", "\"/a\\\\\\\\b/Kesta40\""},
        {"/50% off/Kesta40", "\"/50%% off/Kesta40\""},
        {"/it's \"quoted\" `here`/Kesta40", ""},
    };
    for (const auto& c : cases) {
        const auto value = ExecArgument(c.path);
        ASSERT_TRUE(value) << c.path;
        if (!c.written.empty()) {
            EXPECT_EQ(*value, c.written) << c.path;
        }
        EXPECT_EQ(ReadExecArgument(*value), c.path);
    }
    // Every reserved character, and only those, asks for quotes.
    for (const char c : RESERVED) {
        const std::string path = std::string("/a") + c + "b/Kesta40";
        EXPECT_TRUE(NeedsExecQuotes(path)) << path;
        const auto value = ExecArgument(path);
        ASSERT_TRUE(value) << path;
        EXPECT_EQ(value->front(), '"') << path;
        EXPECT_EQ(ReadExecArgument(*value), path);
    }
    EXPECT_FALSE(NeedsExecQuotes("/opt/kesta-4.0_1/Kesta40"));
    // A path a desktop entry cannot hold gives no entry at all.
    EXPECT_FALSE(ExecArgument("/a\nb/Kesta40"));
    EXPECT_FALSE(ExecArgument("/a\tb/Kesta40"));
    EXPECT_FALSE(ExecArgument("/caf\xe9/Kesta40"));
    EXPECT_FALSE(DesktopEntryText("/caf\xe9/Kesta40"));
}

TEST(Registration, DefaultApplicationLineKeepsEveryOtherLine)
{
    const std::string ours = "application/x-kesta40-schedule=kesta40.desktop;";
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    } cases[] = {
        {"no file", "", "[Default Applications]\n" + ours + "\n"},
        {"other defaults", "[Default Applications]\ntext/plain=gedit.desktop;\n",
         "[Default Applications]\n" + ours + "\ntext/plain=gedit.desktop;\n"},
        {"an older default of ours",
         "[Default Applications]\napplication/x-kesta40-schedule = old.desktop;\nimage/png=eog.desktop;\n",
         "[Default Applications]\n" + ours + "\nimage/png=eog.desktop;\n"},
        {"only other sections, no final line end", "[Added Associations]\napplication/x-kesta40-schedule=x.desktop;",
         "[Added Associations]\napplication/x-kesta40-schedule=x.desktop;\n\n[Default Applications]\n" + ours + "\n"},
        {"CR LF lines and a comment", "# mine\r\n[Default Applications]\r\ntext/html=firefox.desktop;\r\n",
         "# mine\r\n[Default Applications]\r\n" + ours + "\ntext/html=firefox.desktop;\r\n"},
        {"already set", "[Default Applications]\n" + ours + "\n", "[Default Applications]\n" + ours + "\n"},
        // Some readers take the first group, some the last: both say Kesta40.
        {"two groups, the second naming an older default",
         "[Default Applications]\ntext/plain=gedit.desktop;\n[Added Associations]\nimage/png=eog.desktop;\n"
         "[Default Applications]\napplication/x-kesta40-schedule=old.desktop;\n",
         "[Default Applications]\n" + ours +
             "\ntext/plain=gedit.desktop;\n[Added Associations]\nimage/png=eog.desktop;\n[Default Applications]\n" +
             ours + "\n"},
        {"two groups, neither naming the type", "[Default Applications]\na/b=x.desktop;\n[Default Applications]\n",
         "[Default Applications]\n" + ours + "\na/b=x.desktop;\n[Default Applications]\n" + ours + "\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetDefaultApplication(c.before, SCHEDULE_MIME_TYPE, DESKTOP_ENTRY_ID), c.after) << c.name;
}

class RegistrationInTempHome : public ::testing::Test {
protected:
    ScriptedPlatform platform;
    TempHome home;  // the settings store
    TempDir xdg;
    RegistrationFolders folders{xdg.File("data"), xdg.File("config")};
    // A folder name with a blank and a dollar sign.
    std::string programFolder = xdg.File("Kesta $HOME programs");

    std::string DesktopFile() const { return folders.dataHome + "/applications/kesta40.desktop"; }
    std::string MimeAppsList() const { return folders.configHome + "/mimeapps.list"; }
};

TEST_F(RegistrationInTempHome, ScheduleFilesOpenWithKesta40OfTheProgramFolder)
{
    ::mkdir(folders.configHome.c_str(), 0700);
    WriteAll(MimeAppsList(), "[Default Applications]\nimage/png=eog.desktop;\n");
    platform.launcher.known = {{"update-mime-database", "/usr/bin/update-mime-database"}};

    const RegistrationResult r = ScheduleFileAssociation(programFolder, folders);
    EXPECT_TRUE(r.mimePackage);
    EXPECT_TRUE(r.desktopEntry);
    EXPECT_TRUE(r.defaultApplication);

    // The desktop entry is valid and starts Kesta40 of that folder with the
    // file: the folder's name holds a blank, so the entry names it by a link
    // whose path needs no quotes.
    const auto validate = RunProgram({"/usr/bin/desktop-file-validate", DesktopFile()});
    EXPECT_EQ(validate.exitCode, 0) << validate.output;
    EXPECT_EQ(validate.output, "");
    const std::string link = ProgramLinkPath(folders);
    EXPECT_EQ(link, folders.dataHome + "/kesta40/bin/Kesta40");
    EXPECT_EQ(ExecProgram(ReadAll(DesktopFile())), link);
    EXPECT_NE(ReadAll(DesktopFile()).find("Exec=" + link + " %f\n"), std::string::npos);
    EXPECT_EQ(std::filesystem::read_symlink(link), programFolder + "/Kesta40");

    // The unrelated default survives beside ours.
    const std::string list = ReadAll(MimeAppsList());
    EXPECT_NE(list.find("image/png=eog.desktop;\n"), std::string::npos);
    EXPECT_NE(list.find("application/x-kesta40-schedule=kesta40.desktop;\n"), std::string::npos);

    // The settings store holds the type's three strings.
    EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, "Kesta for Windows rev 4.0", ""), "Kesta for Windows rev 4.0");
    EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, ".KST", ""), "Kesta for Windows rev 4.0");
    EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, "Kesta for Windows rev 4.0\\Shell\\Open\\Command", ""),
              "\"" + programFolder + "/Kesta40\" %1");

    // The user's mime database is refreshed by its own tool, by absolute path.
    ASSERT_EQ(platform.launcher.started.size(), 1u);
    EXPECT_EQ(platform.launcher.started[0].path, "/usr/bin/update-mime-database");
    EXPECT_EQ(platform.launcher.started[0].args, std::vector<std::string>{folders.dataHome + "/mime"});

    // Refreshed here as the launcher would have, Qt's mime database in a fresh
    // process knows the type by the name alone, in either case.
    const auto update = RunProgram({"/usr/bin/update-mime-database", folders.dataHome + "/mime"});
    ASSERT_EQ(update.exitCode, 0) << update.output;
    const auto probe =
        RunProgram({std::string(KESTA_BINARY_DIR) + "/tests/kesta_mime_probe", "x.KST", "May 2027.kst", "notes.txt"},
                   {{"XDG_DATA_HOME", folders.dataHome}});
    EXPECT_EQ(probe.exitCode, 0) << probe.output;
    EXPECT_EQ(probe.output, "application/x-kesta40-schedule\napplication/x-kesta40-schedule\ntext/plain\n");
}

TEST_F(RegistrationInTempHome, WritingAgainChangesNothingAndAnotherFolderTakesOver)
{
    ScheduleFileAssociation(programFolder, folders);
    const std::string entry = ReadAll(DesktopFile());
    const std::string list = ReadAll(MimeAppsList());
    ScheduleFileAssociation(programFolder, folders);
    EXPECT_EQ(ReadAll(DesktopFile()), entry);
    EXPECT_EQ(ReadAll(MimeAppsList()), list);

    ScheduleFileAssociation("/opt/other", folders);
    EXPECT_NE(ReadAll(DesktopFile()).find("Exec=/opt/other/Kesta40 %f\n"), std::string::npos);
    EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, "Kesta for Windows rev 4.0\\Shell\\Open\\Command", ""),
              "\"/opt/other/Kesta40\" %1");
    EXPECT_EQ(ReadAll(MimeAppsList()), list);
}

// Where the program's path needs no quotes the entry names it as it is; where
// a link cannot be had without quotes, or the link's place holds something
// else, the quoted path stands in the entry (read by the desktops that read
// quotes), and nothing of the user's is replaced.
TEST_F(RegistrationInTempHome, TheEntryNamesTheProgramOrALinkToIt)
{
    const std::string plain = xdg.File("programs");
    ASSERT_TRUE(ScheduleFileAssociation(plain, folders).desktopEntry);
    EXPECT_EQ(ExecProgram(ReadAll(DesktopFile())), plain + "/Kesta40");
    EXPECT_NE(ReadAll(DesktopFile()).find("Exec=" + plain + "/Kesta40 %f\n"), std::string::npos);

    // The link follows the folder the wizard runs from.
    ASSERT_TRUE(ScheduleFileAssociation(programFolder, folders).desktopEntry);
    const std::string link = ProgramLinkPath(folders);
    EXPECT_EQ(std::filesystem::read_symlink(link), programFolder + "/Kesta40");
    const std::string moved = xdg.File("moved (copy)");
    ASSERT_TRUE(ScheduleFileAssociation(moved, folders).desktopEntry);
    EXPECT_EQ(std::filesystem::read_symlink(link), moved + "/Kesta40");
    EXPECT_EQ(ExecProgram(ReadAll(DesktopFile())), link);

    // A file of the user's where the link would go stays as it is.
    ::unlink(link.c_str());
    WriteAll(link, "mine");
    ASSERT_TRUE(ScheduleFileAssociation(programFolder, folders).desktopEntry);
    EXPECT_EQ(ReadAll(link), "mine");
    EXPECT_EQ(ExecProgram(ReadAll(DesktopFile())), programFolder + "/Kesta40");

    // A data folder whose own path needs quotes gives no link either.
    const RegistrationFolders blank{xdg.File("my data"), folders.configHome};
    ASSERT_TRUE(ScheduleFileAssociation(programFolder, blank).desktopEntry);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(ProgramLinkPath(blank))));
    EXPECT_EQ(ExecProgram(ReadAll(blank.dataHome + "/applications/kesta40.desktop")), programFolder + "/Kesta40");
}

TEST_F(RegistrationInTempHome, AFolderNoEntryCanNameSetsNoDefault)
{
    WriteAll(xdg.File("keep"), "");
    const RegistrationResult r = ScheduleFileAssociation(xdg.File("bad\nname"), folders);
    EXPECT_TRUE(r.mimePackage);
    EXPECT_FALSE(r.desktopEntry);
    EXPECT_FALSE(r.defaultApplication);
    EXPECT_EQ(ReadAll(DesktopFile()), "");
    EXPECT_EQ(ReadAll(MimeAppsList()), "");
}

TEST_F(RegistrationInTempHome, ALinkedListStaysLinked)
{
    ::mkdir(folders.configHome.c_str(), 0700);
    WriteAll(xdg.File("dotfiles-mimeapps.list"), "[Default Applications]\nimage/png=eog.desktop;\n");
    ASSERT_EQ(::symlink(xdg.File("dotfiles-mimeapps.list").c_str(), MimeAppsList().c_str()), 0);
    EXPECT_TRUE(ScheduleFileAssociation(programFolder, folders).defaultApplication);
    struct stat st {};
    ASSERT_EQ(::lstat(MimeAppsList().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_NE(ReadAll(xdg.File("dotfiles-mimeapps.list")).find("kesta40.desktop"), std::string::npos);
}

}  // namespace
}  // namespace kesta::wizard
