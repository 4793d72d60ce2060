#include "output/ui/wiring.h"

#include "mainwindow/hub_commands.h"
#include "output/export_run.h"
#include "output/mail_resolver.h"
#include "output/ui/frmChooseRecipient.h"

namespace kesta {

void WireOutputWindows(WorkingState& s)
{
    // Export: the button and the File menu's one-format items.
    SetHubCommand(HubCommand::Export, [&s] { cmdExport_Click(s); });
    // Several address-book entries for a typed name: the user chooses.
    SetRecipientChooser(&frmChooseRecipient::Choose);
}

}  // namespace kesta
