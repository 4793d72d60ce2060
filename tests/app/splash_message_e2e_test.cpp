// The first start on a new machine, on an X server of the test's own: the
// warning about the missing configuration opens while the splash window still
// plays, and it must stay in front of it until it is answered. The splash
// repaints itself every half second; the warning may not sink under it.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/program.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_server.h"

namespace kesta {
namespace {

using test::Program;
using test::ReadAll;
using test::TempDir;
using test::Until;

const std::string kApp = std::string(KESTA_BINARY_DIR) + "/app/";

class FirstStartOnADesktop : public test::XDesktopTest {
protected:
    void SetUp() override
    {
        test::XDesktopTest::SetUp();
        if (IsSkipped()) return;
        xwininfo = test::FindTool("xwininfo");
        if (xwininfo.empty()) GTEST_SKIP() << "needs xwininfo";
    }

    // The top-level windows from the bottom of the stack to its top, as the
    // X server keeps them (no window manager runs here). xwininfo lists them
    // from the top down.
    std::vector<std::string> Stack()
    {
        std::stringstream lines(test::RunProgram({xwininfo, "-root", "-children"}, {{"DISPLAY", x->Display()}}).output);
        std::vector<std::string> ids;
        for (std::string line; std::getline(lines, line);) {
            const auto at = line.find("0x");
            if (at != std::string::npos && line.find('"', at) != std::string::npos)
                ids.insert(ids.begin(), line.substr(at, line.find(' ', at) - at));
        }
        return ids;
    }

    // xdotool names windows in decimal, xwininfo in hexadecimal.
    static std::string Hex(const std::string& decimal)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "0x%lx", std::stoul(decimal));
        return buf;
    }

    // The place of a window in a stack, or -1.
    static int Level(const std::vector<std::string>& stack, const std::string& window)
    {
        for (std::size_t i = 0; i < stack.size(); ++i)
            if (stack[i] == Hex(window)) return static_cast<int>(i);
        return -1;
    }

    std::string xwininfo;
};

TEST_F(FirstStartOnADesktop, TheMissingConfigurationWarningStaysInFrontOfTheSplash)
{
    TempDir home;
    const std::vector<std::pair<std::string, std::string>> env{
        {"DISPLAY", x->Display()}, {"QT_QPA_PLATFORM", "xcb"}, {"HOME", home.path()}, {"KESTA40_UNATTENDED", "0"}};
    const std::string err = home.File("kesta40.err");
    Program kesta40(kApp + "Kesta40", home.path(), {}, err, env);
    const std::string pid = std::to_string(kesta40.Pid());

    const std::string warning = Until([&] {
        return FirstWindow({"--all", "--pid", pid, "--name", "^Kesta for Windows rev 4\\.0$"});
    });
    ASSERT_FALSE(warning.empty()) << ReadAll(err);
    const std::string splash = Until([&] {
        std::stringstream ids(SearchWindows({"--pid", pid}));
        for (std::string id; std::getline(ids, id);)
            if (id != warning) return id;
        return std::string();
    });
    ASSERT_FALSE(splash.empty());

    // The splash ticks on while the person reads, until it closes itself (it
    // plays for seven seconds): looked at over and over until then, the
    // warning is above it every time.
    int looks = 0;
    int sunk = 0;
    const std::string closed = Until([&] {
        const std::vector<std::string> stack = Stack();  // one look at both
        const int splashLevel = Level(stack, splash);
        if (splashLevel < 0) return std::string("closed");
        ++looks;
        if (Level(stack, warning) < splashLevel) ++sunk;
        return std::string();
    });
    EXPECT_FALSE(closed.empty()) << "the splash did not close itself";
    EXPECT_GE(looks, 3) << "the splash closed before it ticked under the warning";
    EXPECT_EQ(sunk, 0) << "the warning was under the splash at " << sunk << " of " << looks << " looks";

    // Answered from the keyboard, the start goes on to the main window.
    Xdo({"windowfocus", "--sync", warning});
    Keys("Return");
    EXPECT_FALSE(Until([&] {
                     return FirstWindow({"--all", "--pid", pid, "--name", "^Kesta for Windows rev 4\\.0  \\["});
                 }).empty());
    kesta40.Kill();
}

}  // namespace
}  // namespace kesta
