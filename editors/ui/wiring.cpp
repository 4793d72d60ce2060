#include "editors/ui/wiring.h"

#include "editors/ui/frmHolidays.h"
#include "mainwindow/hub_commands.h"

namespace kesta {

void WireEditorsWindows(WorkingState& s)
{
    // The hub's Holidays, Vacations and Notes buttons set the mode (and the
    // agent) and the hourglass; the grid hides the hub itself.
    SetHubCommand(HubCommand::OpenMonthGrid, [&s] { frmHolidays::Open(s); });
}

}  // namespace kesta
