#include "generation/ui/wiring.h"

#include "core/hub_window.h"
#include "generation/ui/frmWholeCalendar.h"
#include "mainwindow/hub_commands.h"
#include "platform/services.h"

namespace kesta {

void WireGenerationWindows(WorkingState& s)
{
    SetHubCommand(HubCommand::OpenCalendar, [&s] {
        SetBusyPointer(true);
        Hub().DisableMainWindow();
        frmWholeCalendar::Open(s);
    });
}

}  // namespace kesta
