#include "output/ui/wiring.h"

#include "core/hub_commands.h"
#include "core/hub_window.h"
#include "output/export_run.h"
#include "output/print_run.h"
#include "output/ui/frmPSetup.h"
#include "output/ui/printer_fonts.h"
#include "platform/services.h"

namespace kesta {

void WireOutputWindows(WorkingState& s)
{
    // Print: the button and the File menu's one-format items.
    InstallPrinters(s);
    SetHubCommand(HubCommand::Print, [&s] { cmdPrint_Click(s); });
    SetHubCommand(HubCommand::OpenPrintSetup, [&s] { frmPSetup::Open(s); });
    // Export: the button and the File menu's one-format items.
    SetHubCommand(HubCommand::Export, [&s] { cmdExport_Click(s); });
}

}  // namespace kesta
