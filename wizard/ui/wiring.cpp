#include "wizard/ui/wiring.h"

#include "mainwindow/recipient_resolver.h"
#include "wizard/ui/frmMain.h"

namespace kesta {

void WireWizardWindows(WorkingState&)
{
    // The resolve button looks names up through the same hook as the main
    // window's agent editor, which the mail part wires to its address book.
    wizard::SetWizardRecipientResolver(
        [](WorkingState& s, const std::string& name) { return ResolveRecipient(s, name); });
}

}  // namespace kesta
