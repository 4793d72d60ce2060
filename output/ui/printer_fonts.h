// The printers of the running program and the names of the fonts they offer.
#pragma once

#include "core/working_state.h"

namespace kesta {

// Installs the CUPS printers and the PDF printer when none are installed yet
// (the print server is asked when they are first needed), sends the end of
// every printed document to the log, tells the person of every document a
// printer did not take, and logs at the program's end the jobs still waiting.
void InstallPrinters(WorkingState& s);

// The start's part of the printer fonts: installs the printers and leaves
// gPrinterFonts to LoadPendingPrinterFonts, since scanning the machine's
// fonts takes a moment and only the fonts and printer setup reads the list.
void LoadPrinterFonts(WorkingState& s);

// Fills gPrinterFonts from the current printer's fonts (the machine's font
// families, with the report faces the defaults name when fontconfig has a
// face for them), leaving out empty and blank names, when the start left it
// to be filled; later calls change nothing, so the list stays that of the
// printer current when it was first needed.
void LoadPendingPrinterFonts(WorkingState& s);

}  // namespace kesta
