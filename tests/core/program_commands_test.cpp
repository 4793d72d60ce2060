#include "core/program_commands.h"

#include <gtest/gtest.h>

#include "core/hub_window.h"
#include "tests/support/fake_commands.h"

namespace kesta {
namespace {

// Without an installed set the quiet one answers: nothing resolves, every
// choice counts as cancelled, and the scope puts back what was installed.
TEST(ProgramCommands, QuietWithoutASetAndTheScopeRestoresTheInstalledOne)
{
    ProgramCommandsScope none(nullptr);
    EXPECT_FALSE(ProgramCommandsInstalled());
    WorkingState s;
    EXPECT_EQ(Program().ResolveRecipient(s, "Lee"), "");
    EXPECT_EQ(Program().ChooseRecipient("Lee", {{"Lee Smith", "lee@example.com"}}), std::nullopt);
    Program().OpenMonthGrid(s, HOLIDAY_MODE_VACATIONS, 2);
    EXPECT_EQ(s.gHolidayFormMode, 0);
    EXPECT_EQ(s.gVacationAgent, 0);
    {
        test::FakeCommands fake;
        EXPECT_EQ(InstalledProgramCommands(), &fake);
        Program().OpenMonthGrid(s, HOLIDAY_MODE_VACATIONS, 2);
        Program().Generate(s, ENGINE_SERIAL_MIXED);
        EXPECT_EQ(fake.calls, (std::vector<std::string>{"OpenMonthGrid(Vacations, 2)", "Generate(SerialMixed)"}));
    }
    EXPECT_EQ(InstalledProgramCommands(), nullptr);
}

TEST(HubWindow, QuietHubAnswersWithoutAWindow)
{
    HubWindow& hub = Hub();
    hub.DisableMainWindow();
    EXPECT_FALSE(hub.IsBusy());
    hub.ShowStatus("Generating a schedule . . .");
    hub.SetProgress(0.5);
    hub.ReturnToHub();
    EXPECT_EQ(hub.TextWidth("abc"), 21);
    EXPECT_EQ(hub.Placement().caption, "");
}

}  // namespace
}  // namespace kesta
