/*
 * Checks the global hub wiring and the hub that answers without a window. Commands, the
 * month-scroll handler and the close handler run only once they are set. Whatever is set inside a
 * HubCommandsScope reads unwired again once that scope ends. Hub() hands back a hub that gives
 * fixed answers when no window is open.
 */
#include "core/hub_commands.h"

#include <gtest/gtest.h>

#include "core/hub_window.h"

namespace kesta {
namespace {

TEST(HubCommands, UnwiredCommandsDoNothingAndWiringIsUndoneByTheScope)
{
    {
        HubCommandsScope scope;
        EXPECT_FALSE(HubCommandWired(HubCommand::Print));
        RunHubCommand(HubCommand::Print);  // nothing to run

        int runs = 0;
        SetHubCommand(HubCommand::Print, [&] { ++runs; });
        EXPECT_TRUE(HubCommandWired(HubCommand::Print));
        RunHubCommand(HubCommand::Print);
        EXPECT_EQ(runs, 1);

        // A handler may unwire itself while it runs.
        SetHubCommand(HubCommand::Export, [&] {
            // Clearing the entry from inside its own handler must not disturb the run in progress:
            // runs still reaches 2 and Export reads unwired afterwards.
            SetHubCommand(HubCommand::Export, nullptr);
            ++runs;
        });
        RunHubCommand(HubCommand::Export);
        EXPECT_EQ(runs, 2);
        EXPECT_FALSE(HubCommandWired(HubCommand::Export));

        int position = 0;
        SetMonthScrollHandler([&](int p) { position = p; });
        RunMonthScroll(1601);
        EXPECT_EQ(position, 1601);

        SetHubCloseHandler([] { return false; });
        EXPECT_FALSE(RunHubClose());
        RunHubCommand(HubCommand::COUNT_);  // out of range: ignored
    }
    // Past the closing brace the scope has undone every handler set inside it, so the checks below
    // see the unwired defaults.
    EXPECT_FALSE(HubCommandWired(HubCommand::Print));
    EXPECT_FALSE(MonthScrollWired());
    EXPECT_TRUE(RunHubClose());  // unwired: the program may end
}

TEST(HubWindow, QuietHubAnswersWithoutAWindow)
{
    HubWindow& hub = Hub();
    hub.DisableMainWindow();
    EXPECT_FALSE(hub.IsBusy());
    hub.ShowStatus("Generating a schedule . . .");
    hub.SetProgress(0.5);
    hub.ReturnToHub();
    // With no window, three characters measure 21 and the placement's caption is empty.
    EXPECT_EQ(hub.TextWidth("abc"), 21);
    EXPECT_EQ(hub.Placement().caption, "");
}

}  // namespace
}  // namespace kesta
