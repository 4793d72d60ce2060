// The names of the fonts the printer offers, read when first needed.
#pragma once

#include "core/working_state.h"
#include "output/printer.h"

namespace kesta {

// The start's part of the printer fonts: leaves gPrinterFonts to
// LoadPendingPrinterFonts, since scanning the machine's fonts takes a moment
// and only the fonts and printer setup reads the list. The printers are the
// ones the program installed with its commands; nothing is installed here.
void LoadPrinterFonts(WorkingState& s);

// Fills gPrinterFonts from the printer's fonts (the machine's font
// families, with the report faces the defaults name when fontconfig has a
// face for them), leaving out empty and blank names, when the start left it
// to be filled; later calls change nothing, so the list stays that of the
// printer current when it was first needed.
void LoadPendingPrinterFonts(WorkingState& s, const Printer& printer);

}  // namespace kesta
