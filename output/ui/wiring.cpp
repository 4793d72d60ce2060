#include "output/ui/wiring.h"

namespace kesta {

void WireOutputWindows(WorkingState&) {}

}  // namespace kesta
