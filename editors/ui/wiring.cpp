#include "editors/ui/wiring.h"

#include "core/hub_commands.h"
#include "core/hub_window.h"
#include "editors/ui/frmBoth.h"
#include "editors/ui/frmHolidays.h"
#include "editors/ui/frmRestrictions.h"
#include "editors/ui/frmViewDay.h"
#include "platform/services.h"

namespace kesta {

void WireEditorsWindows(WorkingState& s)
{
    SetHubCommand(HubCommand::OpenDailyShifts, [&s] {
        SetBusyPointer(true);
        Hub().DisableMainWindow();
        frmViewDay::Open(s);
    });
    // The hub's Holidays, Vacations, Notes and Restrictions buttons set the
    // mode (and the agent) and the hourglass; these windows hide the hub
    // themselves.
    SetHubCommand(HubCommand::OpenMonthGrid, [&s] { frmHolidays::Open(s); });
    SetHubCommand(HubCommand::OpenRestrictions, [&s] { frmRestrictions::Open(s); });
    // The hub greys itself before it asks for the constraints list.
    SetHubCommand(HubCommand::OpenConstraints, [&s] { frmBoth::Open(s); });
}

}  // namespace kesta
