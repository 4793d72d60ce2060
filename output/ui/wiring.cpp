#include "output/ui/wiring.h"

#include "core/hub_window.h"
#include "mainwindow/hub_commands.h"
#include "output/print_run.h"
#include "output/ui/frmPSetup.h"
#include "output/ui/printer_fonts.h"
#include "platform/services.h"

namespace kesta {

void WireOutputWindows(WorkingState& s)
{
    InstallPrinters(s);
    SetHubCommand(HubCommand::Print, [&s] { cmdPrint_Click(s); });
    SetHubCommand(HubCommand::OpenPrintSetup, [&s] {
        SetBusyPointer(true);
        Hub().DisableMainWindow();
        DoEvents();
        frmPSetup::Open(s);
        SetBusyPointer(false);
    });
}

}  // namespace kesta
