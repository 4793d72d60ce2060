// The bracket around a command run over the greyed hub: what the hub is
// asked, in order, for each way a run ends; and the "Leave empty" cells
// blanked for the length of a print or an export run.
#include "core/hub_run.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/working_state.h"
#include "platform/scripted_services.h"
#include "tests/output/export_fixture.h"

namespace kesta {
namespace {

TEST(HubRun, GreysTheHubAndGivesItBackOnceUnlessHandedOver)
{
    const std::string blank(10, ' ');
    struct Case {
        const char* name;
        std::function<void(HubRun&)> during;
        std::vector<std::string> calls;  // what the hub is asked, the run made and gone
        bool busyAfter;                  // the pointer once the run is gone
    };
    const std::vector<Case> cases{
        {"left at the end of its scope", [](HubRun&) {}, {"status Working . . .", "disable", "enable"}, false},
        {"ended early", [](HubRun& r) { r.End(); }, {"status Working . . .", "disable", "enable"}, false},
        // The window that takes the hub's place gives it back itself.
        {"handed over", [](HubRun& r) { r.HandOver(); }, {"status Working . . .", "disable"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPlatform platform;
        test::ExportHub hub;
        HubScope scope{hub};
        WorkingState s;
        test::SmallMonth(s);
        const auto before = s.gSchedule;
        {
            HubRun run("Working . . .");
            EXPECT_TRUE(platform.busy.IsBusy());
            EXPECT_TRUE(hub.IsBusy());
            EXPECT_GE(platform.pump.pumps, 1) << "the grey shows before the work starts";
            // A run handed over blanks nothing: no window would put it back.
            if (!c.busyAfter) {
                run.BlankLeaveEmpty(s);
                EXPECT_EQ(s.gSchedule(8, 1, 0), blank);
            }
            c.during(run);
        }
        EXPECT_EQ(hub.calls, c.calls);
        EXPECT_EQ(platform.busy.IsBusy(), c.busyAfter);
        EXPECT_TRUE(s.gSchedule == before) << "the grid comes back as it was";
    }
}

TEST(HubRun, GiveHubBackEnablesItAndEndsTheBusyPointer)
{
    ScriptedPlatform platform;
    test::ExportHub hub;
    HubScope scope{hub};
    SetBusyPointer(true);
    GiveHubBack();
    EXPECT_EQ(hub.calls, std::vector<std::string>{"enable"});
    EXPECT_FALSE(platform.busy.IsBusy());
}

// An editor printing its page waits under the same bracket: greyed, with the
// busy pointer, both shown before the work starts, and given back once
// however the run ends.
TEST(HubRun, AWindowOfItsOwnIsGreyedAndGivenBackOnce)
{
    for (const bool endedEarly : {false, true}) {
        SCOPED_TRACE(endedEarly ? "ended early" : "left at the end of its scope");
        ScriptedPlatform platform;
        std::vector<std::string> calls;
        const auto enableWindow = [&](bool enabled) {
            calls.push_back(std::string(enabled ? "enable" : "disable") + (platform.busy.IsBusy() ? ", busy" : ""));
        };
        {
            WindowRun run(enableWindow);
            EXPECT_EQ(calls, std::vector<std::string>{"disable, busy"});
            EXPECT_GE(platform.pump.pumps, 1) << "the grey shows before the work starts";
            if (endedEarly) {
                run.End();
                EXPECT_FALSE(platform.busy.IsBusy());
            }
        }
        EXPECT_EQ(calls, (std::vector<std::string>{"disable, busy", "enable, busy"}));
        EXPECT_FALSE(platform.busy.IsBusy());
    }
}

// The print run once blanked the shifts of a weekday's count, the export run
// only those up to the last shift the grid holds. A count beyond the grid
// blanks exactly the same cells either way: the reports print and the
// exports send what they did.
TEST(HubRun, LeaveEmptyIsBlankedOnWorkingDaysOnlyWhateverTheShiftCount)
{
    const std::string blank(10, ' ');
    for (const int shifts : {1, MAX_SHIFT, MAX_SHIFT + 1, 40}) {
        SCOPED_TRACE(shifts);
        WorkingState s;
        test::SmallMonth(s);  // Friday 1 and 8; day 15 a holiday
        s.gShiftCount.Set(shifts, 5);
        s.gShiftStaff.Set(1, 5, MAX_SHIFT);
        s.gSchedule.Set(std::string(LEAVE_EMPTY), 8, MAX_SHIFT, 1);
        s.gSchedule.Set(std::string(LEAVE_EMPTY), 15, 1, 1);  // a holiday's stays
        s.gSchedule.Set(blank, 22, 1, 0);                     // blank already: not the run's to restore
        const auto before = s.gSchedule;

        const std::vector<LeftEmptyCell> cells = BlankLeaveEmptySlots(s);
        std::vector<std::string> blanked;
        for (const LeftEmptyCell& c : cells)
            blanked.push_back(std::to_string(c.day) + "/" + std::to_string(c.shift) + "/" + std::to_string(c.slot));
        const std::vector<std::string> expected =
            shifts >= MAX_SHIFT ? std::vector<std::string>{"8/1/0", "8/6/1"} : std::vector<std::string>{"8/1/0"};
        EXPECT_EQ(blanked, expected);
        EXPECT_EQ(s.gSchedule(15, 1, 1), LEAVE_EMPTY);

        // A cell the run wrote into meanwhile keeps what it was given.
        s.gSchedule.Set(std::string("Jones"), 8, 1, 0);
        RestoreLeaveEmptySlots(s, cells);
        EXPECT_EQ(s.gSchedule(8, 1, 0), "Jones");
        s.gSchedule.Set(std::string(LEAVE_EMPTY), 8, 1, 0);
        EXPECT_TRUE(s.gSchedule == before);
    }
}

}  // namespace
}  // namespace kesta
