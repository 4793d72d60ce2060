// Wires this folder's windows into the program: the hub commands they carry
// out (core/hub_commands.h). The program's assembly (app/) calls it once,
// after the hub window exists and the program services are installed.
#pragma once

#include "core/working_state.h"

namespace kesta {

void WireMainwindowWindows(WorkingState& s);

}  // namespace kesta
