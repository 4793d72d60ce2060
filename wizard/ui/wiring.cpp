#include "wizard/ui/wiring.h"

#include "wizard/ui/frmMain.h"

namespace kesta {

void WireWizardWindows(WorkingState&)
{
    // The resolve button of the agent panel finds nothing until the mail
    // part's address lookup is wired here.
    wizard::SetWizardRecipientResolver({});
}

}  // namespace kesta
