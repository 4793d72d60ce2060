// A new office set up as a user does it: the wizard program typed into and
// clicked on an X server of the test's own (Xvfb, driven with xdotool), its
// last question starting Kesta40, and Kesta40 generating the month from what
// the wizard wrote. Kesta40 saves the month as a schedule file, which must
// hold the wizard's agents and shifts and pass the verifier. Messages are
// answered with their default button (KESTA40_UNATTENDED, which both programs
// inherit).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/schedule_file.h"
#include "generation/verifier.h"
#include "tests/generation/sound_month.h"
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
using test::XDesktopTest;

const std::string kApp = std::string(KESTA_BINARY_DIR) + "/app/";

class WizardToKesta40 : public XDesktopTest {
protected:
    std::string WaitForWindow(const std::vector<std::string>& search)
    {
        return Until([&] { return FirstWindow(search); });
    }
    // The visible window of the programs' caption once it is another than
    // `old` (a window that took the hub's place, or the hub back again).
    std::string WaitForOtherWindow(const std::string& old)
    {
        return Until([&] {
            const std::string now = FirstWindow({"--name", "^Kesta for Windows rev 4\\.0"});
            return now != old ? now : std::string();
        });
    }
    std::string VisibleWindows() { return SearchWindows({"--classname", "."}); }
    // A click at a place given in twips from the window's top left corner.
    bool ClickAt(const std::string& window, int leftTwips, int topTwips)
    {
        return Click(window, leftTwips / 15, topTwips / 15);
    }
};

// Places on a weekday page, in twips: the shift-count option n and the top
// left corner of shift s's frame (1..6).
int CountLeft(int n)
{
    return 120 + 480 + n * 1200 + 105;
}
constexpr int COUNT_TOP = 120 + 330 + 120;
// The middle of the buttons, in twips: the wizard window's Add; the row of
// Cancel (the page's "Use ..."), Back and Next, the same on window and page.
constexpr int ADD_BUTTON_LEFT = 120 + 3105 + 540;
constexpr int ADD_BUTTON_TOP = 120 + 360 + 180;
constexpr int USE_LAST_LEFT = 4560 + 660;
constexpr int NEXT_LEFT = 7560 + 660;
constexpr int BUTTON_ROW_TOP = 5520 + 180;
int ShiftLeft(int s)
{
    return 120 + ((s - 1) % 3) * 2985;
}
int ShiftTop(int s)
{
    return 960 + ((s - 1) / 3) * 1485;
}

TEST_F(WizardToKesta40, TheWizardsOfficeIsGeneratedInKesta40AndPassesTheVerifier)
{
    TempDir home;
    const std::vector<std::pair<std::string, std::string>> env{
        {"DISPLAY", x->Display()}, {"QT_QPA_PLATFORM", "xcb"}, {"HOME", home.path()}};
    Program wizard(kApp + "Kesta40Setup", home.path(), {}, home.File("wizard.err"), env);
    ASSERT_TRUE(test::WaitFor(home.File("wizard.err"), "START-UP COMPLETE")) << ReadAll(home.File("wizard.err"));
    const std::string window = WaitForWindow({"--pid", std::to_string(wizard.Pid())});
    ASSERT_FALSE(window.empty());

    // The agent step: Add opens the panel with the focus on the first name,
    // Enter presses its OK. Two agents share a last name. Buttons are clicked
    // with the mouse: a click acts at once, while a button's Alt key presses
    // it only a moment later, after the keys typed behind it.
    const std::vector<std::pair<std::string, std::string>> agents{{"Ann", "Adams"},  {"Bo", "Baker"},  {"Cyra", "Cole"},
                                                                  {"Dan", "Dorn"},   {"Eve", "Ellis"}, {"Fay", "Fox"},
                                                                  {"John", "Smith"}, {"Jane", "Smith"}};
    ASSERT_TRUE(Focus(window));
    for (const auto& [first, last] : agents) {
        ASSERT_TRUE(ClickAt(window, ADD_BUTTON_LEFT, ADD_BUTTON_TOP));
        Type(first);
        Keys("Tab");
        Type(last);
        Keys("Return");
        ASSERT_TRUE(test::WaitFor(home.File("Kesta40.ini"), "=" + last + "|" + first + "|"))
            << ReadAll(home.File("Kesta40.ini")) << ReadAll(home.File("wizard.err"));
    }
    EXPECT_NE(ReadAll(home.File("Kesta40.ini")).find("7=Smith|Jane|\r\n8=Smith|John|"), std::string::npos);

    // The shift step, then the weekday pages: each a window of its own that
    // takes the keyboard focus once it shows.
    const pid_t wizardPid = wizard.Pid();
    ASSERT_TRUE(ClickAt(window, NEXT_LEFT, BUTTON_ROW_TOP));
    ASSERT_TRUE(ClickAt(window, NEXT_LEFT, BUTTON_ROW_TOP));
    std::string seen = window + "\n";
    std::string page = WaitForFocusOnNewWindow(wizardPid, seen);
    ASSERT_FALSE(page.empty()) << "no Sunday page";
    // Sunday: two shifts, the second with two agents.
    ASSERT_TRUE(ClickAt(page, CountLeft(2), COUNT_TOP));
    ASSERT_TRUE(ClickAt(page, ShiftLeft(1) + 600, ShiftTop(1) + 450));
    Type("9am-5pm");
    ASSERT_TRUE(ClickAt(page, ShiftLeft(2) + 600, ShiftTop(2) + 450));
    Type("5pm-11pm");
    ASSERT_TRUE(ClickAt(page, ShiftLeft(2) + 975 + 855 + 105, ShiftTop(2) + 675 + 120));
    ASSERT_TRUE(ClickAt(page, NEXT_LEFT, BUTTON_ROW_TOP));
    // Monday to Friday take the day before; Saturday has one shift of its own.
    for (int day = 1; day <= 6; ++day) {
        seen += page + "\n";
        page = WaitForFocusOnNewWindow(wizardPid, seen);
        ASSERT_FALSE(page.empty()) << "page " << day;
        if (day < 6) {
            ASSERT_TRUE(ClickAt(page, USE_LAST_LEFT, BUTTON_ROW_TOP)) << "page " << day;
        } else {
            ASSERT_TRUE(ClickAt(page, CountLeft(1), COUNT_TOP));
            ASSERT_TRUE(ClickAt(page, ShiftLeft(1) + 600, ShiftTop(1) + 450));
            Type("10am-4pm");
        }
        ASSERT_TRUE(ClickAt(page, NEXT_LEFT, BUTTON_ROW_TOP)) << "page " << day;
    }
    ASSERT_TRUE(test::WaitFor(home.File("Kesta40.ini"), "[Saturday Shifts]\r\n1=10am-4pm|1"))
        << ReadAll(home.File("Kesta40.ini"));

    // The final step: the keyboard is back on the wizard window, where Enter
    // presses OK, and the run question's default Yes starts Kesta40.
    ASSERT_TRUE(WaitForFocus(window));
    Keys("Return");
    EXPECT_EQ(wizard.Wait(), 0) << ReadAll(home.File("wizard.err"));
    const std::string err = ReadAll(home.File("wizard.err"));
    EXPECT_NE(err.find("Would you like to run Kesta for Windows rev 4.0 now?"), std::string::npos) << err;
    // Kesta40's hub: a window of the caption whose process is another than
    // the wizard's (whose windows may linger a moment after it ended).
    pid_t kesta40 = 0;
    const std::string hub = Until([&] {
        const std::string found = FirstWindow({"--name", "^Kesta for Windows rev 4\\.0"});
        const pid_t pid = found.empty() ? 0 : static_cast<pid_t>(std::atoi(Xdo({"getwindowpid", found}).c_str()));
        if (pid <= 0 || pid == wizardPid) return std::string();
        kesta40 = pid;
        return found;
    });
    ASSERT_FALSE(hub.empty()) << "Kesta40 shows no window";
    // Started by the wizard, so not this test's child: it is ended by its id.
    struct EndKesta40 {
        pid_t pid;
        ~EndKesta40() { ::kill(pid, SIGTERM); }
    } endKesta40{kesta40};

    // The office as the wizard wrote it.
    WorkingState office;
    InitCalendarTables(office);
    office.gIniFile = home.File("Kesta40.ini");
    office.gLogFile = home.File("verify.log");
    ASSERT_TRUE(LoadSchedule(office, ""));
    ASSERT_EQ(office.gAgentCount, 8);

    // Generate (SmartRandom, the engine list's first choice): the calendar
    // view takes the hub's place; its OK gives the hub back.
    ASSERT_TRUE(Focus(hub));
    Keys("alt+t");
    const std::string calendar = WaitForOtherWindow(hub);
    ASSERT_FALSE(calendar.empty()) << "no calendar view";
    ASSERT_TRUE(Focus(calendar));
    Keys("alt+o");
    ASSERT_EQ(WaitForOtherWindow(calendar), hub);

    // File > Save kesta schedule as..., under the name the dialog proposes in
    // the home folder.
    ASSERT_TRUE(Focus(hub));
    const std::string before = VisibleWindows();
    Keys("alt+f");
    ASSERT_FALSE(WaitForNewWindow({"--classname", "."}, before).empty()) << "no File menu";
    Keys("s");
    const std::string dialog = WaitForWindow({"--name", "^Save kesta schedule as\\.\\.\\.$"});
    ASSERT_FALSE(dialog.empty()) << "no file dialog";
    ASSERT_TRUE(Focus(dialog));
    Keys("Return");
    // Both programs start in the month after today's, which the wizard saved.
    const std::string kst =
        home.File(office.gSavedYear + " " + office.gMonthName(std::atoi(office.gSavedMonth.c_str())) + ".kst");
    ASSERT_FALSE(Until([&] { return ReadAll(kst).find("[Schedule]") != std::string::npos ? kst : ""; }).empty()) << kst;

    // Kesta40 had the wizard's agents and shifts, and its month passes the verifier.
    WorkingState month;
    InitCalendarTables(month);
    month.gLogFile = home.File("verify.log");
    ASSERT_TRUE(LoadSchedule(month, kst));
    ASSERT_EQ(month.gAgentCount, office.gAgentCount);
    for (int a = 1; a <= office.gAgentCount; ++a) {
        EXPECT_EQ(month.gAgentLastName(a), office.gAgentLastName(a));
        EXPECT_EQ(month.gAgentFirstName(a), office.gAgentFirstName(a));
    }
    for (int w = 0; w <= 6; ++w) {
        ASSERT_EQ(month.gShiftCount(w), office.gShiftCount(w)) << w;
        for (int sh = 1; sh <= office.gShiftCount(w); ++sh) {
            EXPECT_EQ(month.gShiftText(w, sh), office.gShiftText(w, sh)) << w << " " << sh;
            EXPECT_EQ(month.gShiftStaff(w, sh), office.gShiftStaff(w, sh)) << w << " " << sh;
        }
    }
    EXPECT_EQ(month.gShiftCount(6), 1);
    EXPECT_EQ(month.gShiftStaff(0, 2), 1);
    EXPECT_EQ(month.gAgentDisplayName(7), "Smith (Ja.)");
    const MonthReport r = VerifyMonth(month);
    test::ExpectSoundMonth(r);
    EXPECT_TRUE(r.avoidableDoubles.empty());
    int slots = 0;
    for (int d = 1; d <= month.DaysInWorkingMonth(); ++d)
        slots += GregorianWeekday(month.gCurrentYear, month.gCurrentMonth, d) == 6 ? 1 : 3;
    int held = 0;
    for (int a = 1; a <= 8; ++a) {
        EXPECT_GT(r.total[static_cast<std::size_t>(a)], 0) << month.gAgentDisplayName(a);
        held += r.total[static_cast<std::size_t>(a)];
    }
    EXPECT_EQ(held, slots);
}

}  // namespace
}  // namespace kesta
