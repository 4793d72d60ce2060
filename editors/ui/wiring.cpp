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
    // Each window greys the hub and takes its place as it opens. The hub's
    // Holidays, Vacations, Notes and Restrictions buttons set the mode (and
    // the agent) first.
    SetHubCommand(HubCommand::OpenDailyShifts, [&s] { frmViewDay::Open(s); });
    SetHubCommand(HubCommand::OpenMonthGrid, [&s] { frmHolidays::Open(s); });
    SetHubCommand(HubCommand::OpenRestrictions, [&s] { frmRestrictions::Open(s); });
    SetHubCommand(HubCommand::OpenConstraints, [&s] { frmBoth::Open(s); });
}

}  // namespace kesta
