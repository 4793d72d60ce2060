#include "wizard/ui/wiring.h"

namespace kesta {

void WireWizardWindows(WorkingState&)
{
    // The wizard's windows reach nothing through the hub: its agent panel
    // calls the shared agent decisions and the recipient lookup directly.
}

}  // namespace kesta
