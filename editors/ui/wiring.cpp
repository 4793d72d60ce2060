#include "editors/ui/wiring.h"

#include "core/hub_window.h"
#include "editors/ui/frmHolidays.h"
#include "editors/ui/frmViewDay.h"
#include "mainwindow/hub_commands.h"
#include "platform/services.h"

namespace kesta {

void WireEditorsWindows(WorkingState& s)
{
    SetHubCommand(HubCommand::OpenDailyShifts, [&s] {
        SetBusyPointer(true);
        Hub().DisableMainWindow();
        frmViewDay::Open(s);
    });
    // The hub's Holidays, Vacations and Notes buttons set the mode (and the
    // agent) and the hourglass; the grid hides the hub itself.
    SetHubCommand(HubCommand::OpenMonthGrid, [&s] { frmHolidays::Open(s); });
}

}  // namespace kesta
