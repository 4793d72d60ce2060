#include "mainwindow/ui/wiring.h"

namespace kesta {

void WireMainwindowWindows(WorkingState&) {}

}  // namespace kesta
