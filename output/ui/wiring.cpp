#include "output/ui/wiring.h"

#include "core/hub_window.h"
#include "editors/constraints_list.h"
#include "editors/shift_editor.h"
#include "mainwindow/hub_commands.h"
#include "output/constraints_page.h"
#include "output/daily_shifts_page.h"
#include "output/export_run.h"
#include "output/mail_resolver.h"
#include "output/meeting_requests.h"
#include "output/print_run.h"
#include "output/ui/frmChooseRecipient.h"
#include "output/ui/frmPSetup.h"
#include "output/ui/printer_fonts.h"
#include "platform/services.h"

namespace kesta {

void WireOutputWindows(WorkingState& s)
{
    // Print: the button and the File menu's one-format items.
    InstallPrinters(s);
    SetHubCommand(HubCommand::Print, [&s] { cmdPrint_Click(s); });
    // The Print buttons of the daily shifts overview and the constraints list.
    SetDailyShiftsPagePrinter(
        [&s](const std::function<void(bool)>& enableWindow) { PrintDailyShiftsPage(s, ThePrinter(), enableWindow); });
    SetConstraintsPagePrinter([&s](const ConstraintLists& shown, const std::function<void(bool)>& enableWindow) {
        PrintConstraintsPage(s, ThePrinter(), shown, enableWindow);
    });
    SetHubCommand(HubCommand::OpenPrintSetup, [&s] { frmPSetup::Open(s); });
    // Export: the button and the File menu's one-format items.
    SetHubCommand(HubCommand::Export, [&s] { cmdExport_Click(s); });
    SetOutlookPhase(RunOutlookPhase);
    // Several address-book entries for a typed name: the user chooses.
    SetRecipientChooser(&frmChooseRecipient::Choose);
}

}  // namespace kesta
