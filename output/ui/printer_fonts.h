// The printers of the running program and the names of the fonts they offer.
#pragma once

#include "core/working_state.h"

namespace kesta {

// Installs the CUPS printers and the PDF printer when none are installed yet,
// sends the end of every printed document to the log and tells the person of
// every document a printer did not take.
void InstallPrinters(WorkingState& s);

// Fills gPrinterFonts from the current printer's fonts (the machine's font
// families, with the report faces the defaults name when fontconfig has a
// face for them), leaving out empty and blank names.
void LoadPrinterFonts(WorkingState& s);

}  // namespace kesta
