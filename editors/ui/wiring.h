// Wires this folder's windows into the program: the hub commands they carry
// out and the openers other windows reach them through. The program's
// assembly (app/) calls it once, after the hub window exists.
#pragma once

#include "core/working_state.h"

namespace kesta {

void WireEditorsWindows(WorkingState& s);

}  // namespace kesta
