#include <gtest/gtest.h>
#include <sys/stat.h>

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

// What a desktop reads back from an Exec argument: the string value's escapes
// undone first, then the double quotes with their backslash escapes, then the
// doubled percent signs.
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
    EXPECT_GE(unescaped.size(), 2u);
    EXPECT_EQ(unescaped.front(), '"');
    EXPECT_EQ(unescaped.back(), '"');
    std::string arg;
    for (std::size_t i = 1; i + 1 < unescaped.size(); ++i) {
        char c = unescaped[i];
        if (c == '\\') {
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

TEST(Registration, ExecArgumentReadsBackAsThePath)
{
    struct Case {
        std::string path;
        std::string written;  // "" when only the round trip is checked
    } cases[] = {
        {"/opt/kesta/Kesta40", "\"/opt/kesta/Kesta40\""},
        {"/home/pat/my $ folder/Kesta40", "\"/home/pat/my \\\\$ folder/Kesta40\""},
        {"/a\\b/Kesta40", "\"/a\\\\\\\\b/Kesta40\""},
        {"/50% off/Kesta40", "\"/50%% off/Kesta40\""},
        {"/it's \"quoted\" `here`/Kesta40", ""},
        {"/t\xc3\xa9l\xc3\xa9/~#&;|<>()*?/Kesta40", ""},
    };
    for (const auto& c : cases) {
        const auto value = QuoteExecArgument(c.path);
        ASSERT_TRUE(value) << c.path;
        if (!c.written.empty()) {
            EXPECT_EQ(*value, c.written) << c.path;
        }
        EXPECT_EQ(ReadExecArgument(*value), c.path);
    }
    // A path a desktop entry cannot hold gives no entry at all.
    EXPECT_FALSE(QuoteExecArgument("/a\nb/Kesta40"));
    EXPECT_FALSE(QuoteExecArgument("/a\tb/Kesta40"));
    EXPECT_FALSE(QuoteExecArgument("/caf\xe9/Kesta40"));
    EXPECT_FALSE(DesktopEntryText("/caf\xe9"));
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

    // The desktop entry is valid and starts Kesta40 of that folder with the file.
    const auto validate = RunProgram({"/usr/bin/desktop-file-validate", DesktopFile()});
    EXPECT_EQ(validate.exitCode, 0) << validate.output;
    EXPECT_EQ(validate.output, "");
    const std::string entry = ReadAll(DesktopFile());
    const auto exec = entry.find("Exec=");
    ASSERT_NE(exec, std::string::npos);
    const std::string line = entry.substr(exec + 5, entry.find('\n', exec) - exec - 5);
    ASSERT_GE(line.size(), 3u);
    EXPECT_EQ(line.substr(line.size() - 3), " %f");
    EXPECT_EQ(ReadExecArgument(line.substr(0, line.size() - 3)), programFolder + "/Kesta40");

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
    EXPECT_NE(ReadAll(DesktopFile()).find("Exec=\"/opt/other/Kesta40\" %f\n"), std::string::npos);
    EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, "Kesta for Windows rev 4.0\\Shell\\Open\\Command", ""),
              "\"/opt/other/Kesta40\" %1");
    EXPECT_EQ(ReadAll(MimeAppsList()), list);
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
