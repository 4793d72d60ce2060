// Kesta40 started with a schedule file on its command line, as a double-click
// on the desktop starts it.
//
// Over a working file that holds an agent the schedule file lacks, File
// Open's question comes before the file replaces her. The run is unattended,
// so the question takes its default answer (Yes, save first) and the Save As
// dialog comes up on an X server of the test's own, where the test either
// saves or cancels it with xdotool.
//
// A command line that names no file this program can read is told as what
// it is, changes nothing, and start-up goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_server.h"

namespace kesta {
namespace {

using test::Program;
using test::ReadAll;
using test::TempDir;
using test::Until;
using test::WaitFor;
using test::WriteAll;

const std::string kApp = std::string(KESTA_BINARY_DIR) + "/app/";
const std::string kQuestion =
    "MESSAGE [Kesta for Windows rev 4.0] style 35: Do you want to save the current configuration before opening a "
    "kesta schedule?";

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
    return n;
}

TEST(CommandLineOpenUnattended, WhatIsWrongWithThePathIsSaidAndStartUpGoesOn)
{
    const struct {
        const char* name;
        std::vector<std::string> args;  // names in the home folder
        std::string said;               // the message's reason; "" when the schedule opens
    } cases[] = {
        {"missing file", {"missing.kst"}, "was not opened: there is no such file."},
        {"folder", {"afolder"}, "was not opened: it is a folder, not a file."},
        {"FIFO", {"fifo.kst"}, "was not opened: it is not a file."},
        // Unquoted, a name with a blank arrives as two words: they are put
        // back together with the blank, so the file is found...
        {"split name of a file", {"May", "2027.kst"}, ""},
        // ... unless it had two blanks: that name is no file.
        {"split name with two blanks", {"June", "2027.kst"}, "was not opened: there is no such file."},
        // A file of another version is refused by the reader, as File Open refuses it.
        {"other version", {"v41.kst"}, "style 16: The file you are attempting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir home;
        const std::string log = home.File("Kesta40.log");
        ::mkdir(home.File("afolder").c_str(), 0755);
        ASSERT_EQ(::mkfifo(home.File("fifo.kst").c_str(), 0600), 0);
        WriteAll(home.File("May 2027.kst"), ReadAll(std::string(KESTA_FIXTURES) + "/july2001.kst"));
        WriteAll(home.File("June  2027.kst"), ReadAll(std::string(KESTA_FIXTURES) + "/july2001.kst"));
        std::string v41 = ReadAll(std::string(KESTA_FIXTURES) + "/july2001.kst");
        v41.replace(v41.find("Version=4.0.10"), 14, "Version=4.1.0");
        WriteAll(home.File("v41.kst"), v41);
        // A working file from an earlier run, which stays as it is when
        // nothing is opened.
        WriteAll(home.File("Kesta40.ini"), ReadAll(std::string(KESTA_FIXTURES) + "/july2001_working.ini"));
        const std::string before = ReadAll(home.File("Kesta40.ini"));
        std::vector<std::string> args{home.File(c.args[0])};
        args.insert(args.end(), c.args.begin() + 1, c.args.end());

        Program p(kApp + "Kesta40", home.path(), args, home.File("p.err"));
        ASSERT_TRUE(WaitFor(home.File("p.err"), "START-UP COMPLETE")) << ReadAll(home.File("p.err"));
        ASSERT_TRUE(p.Running());
        const std::string text = ReadAll(log);
        const std::string err = ReadAll(home.File("p.err"));
        EXPECT_EQ(Count(text, "Program started with command switch"), 1u);
        if (c.said.empty()) {
            EXPECT_TRUE(WaitFor(log, "Viewing generated schedule")) << ReadAll(log);
            EXPECT_EQ(Count(err, "MESSAGE ["), 0u) << err;
            continue;
        }
        EXPECT_EQ(text.find("Viewing generated schedule"), std::string::npos);
        EXPECT_EQ(Count(err, "MESSAGE ["), 1u) << err;
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        EXPECT_EQ(ReadAll(home.File("Kesta40.ini")), before);
        p.Kill();
    }
}

class CommandLineOpen : public test::XDesktopTest {};

TEST_F(CommandLineOpen, AskFirstWhenTheScheduleFileWouldReplaceAnAgentItLacks)
{
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "saved" : "save cancelled");
        TempDir home;
        const std::string kst = home.File("July 2001.kst");
        WriteAll(kst, ReadAll(std::string(KESTA_FIXTURES) + "/july2001.kst"));
        // The working file: the schedule's office and an agent added since.
        std::string working = ReadAll(std::string(KESTA_FIXTURES) + "/july2001_working.ini");
        const std::string baker = "2=Baker|Bob|\r\n";
        working.insert(working.find(baker) + baker.size(), "3=Zeller|Zoe|\r\n");
        WriteAll(home.File("Kesta40.ini"), working);
        const std::string err = home.File("kesta40.err");
        const std::string log = home.File("Kesta40.log");
        const std::vector<std::pair<std::string, std::string>> env{
            {"DISPLAY", x->Display()}, {"QT_QPA_PLATFORM", "xcb"}, {"HOME", home.path()}};

        Program kesta40(kApp + "Kesta40", home.path(), {kst}, err, env);
        ASSERT_TRUE(WaitFor(err, kQuestion)) << ReadAll(err);
        const std::string dialog = Until([&] { return FirstWindow({"--name", "Save kesta schedule as"}); });
        ASSERT_FALSE(dialog.empty()) << ReadAll(err);
        Xdo({"windowfocus", "--sync", dialog});
        const std::string mine = home.File("mine.kst");
        if (save) {
            // The file name box has the focus, holding the proposed name.
            Keys("ctrl+a");
            Type(mine);
            Keys("Return");
            // Saved, then opened: the schedule shows in the calendar view.
            ASSERT_TRUE(WaitFor(log, "Viewing generated schedule")) << ReadAll(log) << ReadAll(err);
            EXPECT_NE(ReadAll(mine).find("3=Zeller|Zoe|"), std::string::npos) << ReadAll(mine);
            const std::string ini = ReadAll(home.File("Kesta40.ini"));
            EXPECT_NE(ini.find("Current Month=7\r\nCurrent Year=2001"), std::string::npos) << ini;
            EXPECT_EQ(ini.find("Zeller"), std::string::npos) << ini;
        } else {
            Keys("Escape");
            // Nothing opened: the program runs on the working file.
            ASSERT_TRUE(WaitFor(err, "START-UP COMPLETE")) << ReadAll(err);
            EXPECT_NE(ReadAll(log).find("not opening kesta schedule " + kst), std::string::npos) << ReadAll(log);
            // ... and the person is told so.
            EXPECT_NE(ReadAll(err).find("was not opened: the current configuration was not saved."), std::string::npos)
                << ReadAll(err);
            EXPECT_EQ(ReadAll(log).find("Opening kesta schedule"), std::string::npos) << ReadAll(log);
            EXPECT_NE(ReadAll(home.File("Kesta40.ini")).find("3=Zeller|Zoe|"), std::string::npos);
            EXPECT_FALSE(std::filesystem::exists(mine));
        }
        EXPECT_EQ(ReadAll(err).find(kQuestion), ReadAll(err).rfind(kQuestion));  // asked once
        EXPECT_TRUE(kesta40.Running());
        kesta40.Kill();
    }
}

}  // namespace
}  // namespace kesta
