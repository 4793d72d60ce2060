#include "wizard/ui/wiring.h"

namespace kesta {

void WireWizardWindows(WorkingState&) {}

}  // namespace kesta
