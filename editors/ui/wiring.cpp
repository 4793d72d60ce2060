#include "editors/ui/wiring.h"

#include "core/hub_window.h"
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
}

}  // namespace kesta
