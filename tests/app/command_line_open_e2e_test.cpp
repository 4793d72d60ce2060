// Kesta40 started with a schedule file on its command line, as a double-click
// on the desktop starts it, over a working file that holds an agent the
// schedule file lacks: File Open's question comes before the file replaces
// her. The run is unattended, so the question takes its default answer (Yes,
// save first) and the Save As dialog comes up on an X server of the test's
// own, where the test either saves or cancels it with xdotool.
#include <gtest/gtest.h>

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
