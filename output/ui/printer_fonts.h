// The names of the fonts the printer can use.
#pragma once

#include "core/working_state.h"

namespace kesta {

// Fills gPrinterFonts from element 0 with the printer's font names in order,
// leaving out empty and blank names. On Linux every installed font family can
// be printed, so the list is the machine's font families.
void LoadPrinterFonts(WorkingState& s);

}  // namespace kesta
