#include "editors/ui/wiring.h"

namespace kesta {

void WireEditorsWindows(WorkingState&) {}

}  // namespace kesta
