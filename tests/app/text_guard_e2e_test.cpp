// Text with control characters as users bring it in: a name pasted into
// Kesta40's agent panel (on an X server of the test's own, driven with
// xdotool, the name held on the clipboard by a helper program), and a schedule
// file opened from the command line. Whatever comes in, the working file the
// run leaves is one that both programs start on again without a word: nothing
// is moved aside, and every agent, shift and restriction is still there.
// Messages are answered with their default button (KESTA40_UNATTENDED).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/calendar.h"
#include "core/schedule_file.h"
#include "core/text_utils.h"
#include "tests/support/program.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_server.h"

namespace kesta {
namespace {

using namespace std::chrono_literals;
using test::Program;
using test::ReadAll;
using test::TempDir;
using test::Until;
using test::WaitFor;
using test::WriteAll;

const std::string kApp = std::string(KESTA_BINARY_DIR) + "/app/";
const std::string kClipboardHolder = std::string(KESTA_BINARY_DIR) + "/tests/kesta_clipboard_holder";
const std::string kScheduleFile = std::string(KESTA_FIXTURES) + "/vertical_tab_holiday.kst";

// A schedule file read as Kesta40 reads it, without writing anything back.
WorkingState Read(const std::string& path, bool named)
{
    WorkingState s;
    InitCalendarTables(s);
    s.gExeName = "KESTA40SETUP";
    s.gIniFile = path;
    EXPECT_TRUE(LoadSchedule(s, named ? path : ""));
    return s;
}

std::string Agents(const WorkingState& s)
{
    std::string out;
    for (int a = 1; a <= s.gAgentCount; ++a)
        out += s.gAgentLastName(a) + "|" + s.gAgentFirstName(a) + "|" + s.gAgentEmail(a) + "\n";
    return out;
}

std::string Shifts(const WorkingState& s)
{
    std::ostringstream out;
    for (int d = 0; d <= 6; ++d)
        for (int sh = 1; sh <= s.gShiftCount(d); ++sh)
            out << d << " " << sh << " " << s.gShiftText(d, sh) << " " << s.gShiftStaff(d, sh) << "\n";
    return out.str();
}

std::string Restrictions(const WorkingState& s)
{
    std::ostringstream out;
    for (int a = 1; a <= s.gAgentCount; ++a)
        for (int w = 0; w <= 6; ++w)
            for (int sh = 0; sh <= MAX_SHIFT; ++sh)
                if (s.gRestriction(w, sh, a) == 1) out << a << " " << w << " " << sh << "\n";
    return out.str();
}

// No control character but the CR LF line ends.
void ExpectOnlyLineEnds(const std::string& text, const std::string& what)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsControlCharacter(text[i])) {
            ASSERT_EQ(text.compare(text[i] == '\r' ? i : i - 1, 2, "\r\n"), 0) << what << ": control at " << i;
        }
    }
}

// Each program started on the working file the run left: no message, no file
// moved aside, the file as it was.
void ExpectBothProgramsKeepTheWorkingFile(const TempDir& home)
{
    const std::string ini = home.File("Kesta40.ini");
    const std::string before = ReadAll(ini);
    for (const std::string program : {"Kesta40", "Kesta40Setup"}) {
        SCOPED_TRACE(program);
        const std::string err = home.File(program + ".restart.err");
        Program p(kApp + program, home.path(), {}, err);
        ASSERT_TRUE(WaitFor(err, "START-UP COMPLETE")) << ReadAll(err);
        EXPECT_TRUE(p.Running());
        EXPECT_EQ(ReadAll(err).find("MESSAGE ["), std::string::npos) << ReadAll(err);
        EXPECT_EQ(ReadAll(ini), before);
    }
    for (const auto& entry : std::filesystem::directory_iterator(home.path()))
        EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos) << entry.path();
}

TEST(TextGuardEndToEnd, AVerticalTabInAnOpenedScheduleFileReachesNoFile)
{
    TempDir home;
    const std::string kst = home.File("July 2001.kst");
    WriteAll(kst, ReadAll(kScheduleFile));
    // The office's configuration before, which the opened file replaces; the
    // file holds all of it (Ann with her address), so nothing is asked first.
    std::string before = ReadAll(std::string(KESTA_FIXTURES) + "/july2001_working.ini");
    before.replace(before.find("1=Adams|Ann|"), 12, "1=Adams|Ann|ann@example.com");
    WriteAll(home.File("Kesta40.ini"), before);
    {
        Program p(kApp + "Kesta40", home.path(), {kst}, home.File("open.err"));
        ASSERT_TRUE(WaitFor(home.File("Kesta40.log"), "Viewing generated schedule")) << ReadAll(home.File("open.err"));
        EXPECT_EQ(ReadAll(home.File("open.err")).find("MESSAGE ["), std::string::npos);
    }
    const std::string ini = ReadAll(home.File("Kesta40.ini"));
    ExpectOnlyLineEnds(ini, "working file");
    EXPECT_NE(ini.find("[Holidays]\r\n4=Independence Day\r\n"), std::string::npos) << ini;
    EXPECT_EQ(ReadAll(kst), ReadAll(kScheduleFile));  // the opened file is not written to
    ExpectOnlyLineEnds(ReadAll(home.File("Kesta40.log")), "log");

    ExpectBothProgramsKeepTheWorkingFile(home);
    const WorkingState opened = Read(kScheduleFile, true);
    const WorkingState working = Read(home.File("Kesta40.ini"), false);
    EXPECT_EQ(Agents(working), Agents(opened));
    EXPECT_EQ(Shifts(working), Shifts(opened));
    EXPECT_EQ(Restrictions(working), Restrictions(opened));
    EXPECT_EQ(working.gHolidayName(4), "Independence Day");
}

class PastingIntoKesta40 : public test::XDesktopTest {
protected:
    // The first visible window of the process, or "".
    std::string WindowOf(pid_t pid) { return FirstWindow({"--pid", std::to_string(pid)}); }
    // The height of the window's menu bar, in pixels: the window is the fixed
    // area of the controls (6060 twips) below it.
    int MenuBarHeight(const std::string& window)
    {
        const std::string geometry = Xdo({"getwindowgeometry", window});
        const auto at = geometry.find('x', geometry.find("Geometry: "));
        return at == std::string::npos ? 0 : std::atoi(geometry.c_str() + at + 1) - 6060 / 15;
    }
};

TEST_F(PastingIntoKesta40, AFormFeedPastedIntoTheAgentPanelIsRefusedAndTheOfficeStaysWhole)
{
    TempDir home;
    // The office: the schedule file's configuration as Kesta40 keeps it.
    const WorkingState office = Read(kScheduleFile, true);
    {
        WorkingState s = Read(kScheduleFile, true);
        s.gIniFile = home.File("Kesta40.ini");
        ASSERT_TRUE(SaveSchedule(s, ""));
    }
    const std::vector<std::pair<std::string, std::string>> env{
        {"DISPLAY", x->Display()}, {"QT_QPA_PLATFORM", "xcb"}, {"HOME", home.path()}};
    const std::string err = home.File("kesta40.err");
    Program kesta40(kApp + "Kesta40", home.path(), {}, err, env);
    ASSERT_TRUE(WaitFor(err, "START-UP COMPLETE")) << ReadAll(err);
    const std::string window = Until([&] { return WindowOf(kesta40.Pid()); });
    ASSERT_FALSE(window.empty());
    // A name copied with a form feed, as from a page break of a document.
    Program clipboard(kClipboardHolder, home.path(), {"Ann\fe"}, home.File("clipboard.err"), env);
    ASSERT_TRUE(WaitFor(home.File("clipboard.err"), "READY")) << ReadAll(home.File("clipboard.err"));

    // Add (a click acts at once), the name pasted, the last name typed, Enter.
    ASSERT_TRUE(Focus(window));
    const int menu = MenuBarHeight(window);
    ASSERT_GT(menu, 0);
    ASSERT_TRUE(Click(window, (180 + 2535 + 1335 / 2) / 15, menu + (165 + 360 + 375 / 2) / 15));
    Keys("ctrl+v");
    Keys("Tab");
    Type("Zeller");
    Keys("Return");
    ASSERT_TRUE(WaitFor(err, "style 48: Names and e-mail addresses cannot contain a form feed.")) << ReadAll(err);
    // The panel stays open with the first name selected; typed again, it is taken.
    Type("Anne");
    Keys("Return");
    ASSERT_TRUE(WaitFor(home.File("Kesta40.ini"), "4=Zeller|Anne|\r\n")) << ReadAll(home.File("Kesta40.ini"));
    kesta40.Kill();
    clipboard.Kill();
    ExpectOnlyLineEnds(ReadAll(home.File("Kesta40.ini")), "working file");
    ExpectOnlyLineEnds(ReadAll(home.File("Kesta40.log")), "log");

    ExpectBothProgramsKeepTheWorkingFile(home);
    const WorkingState working = Read(home.File("Kesta40.ini"), false);
    EXPECT_EQ(Agents(working), Agents(office) + "Zeller|Anne|\n");
    EXPECT_EQ(Shifts(working), Shifts(office));
    EXPECT_EQ(Restrictions(working), Restrictions(office));
}

}  // namespace
}  // namespace kesta
