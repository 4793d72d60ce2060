#include "output/ui/printer_fonts.h"

#include "output/print_setup.h"
#include "output/printer.h"

namespace kesta {

namespace {

// The state whose font list the start left to be filled.
WorkingState* fontsPending = nullptr;

}  // namespace

void LoadPrinterFonts(WorkingState& s)
{
    fontsPending = &s;
}

void LoadPendingPrinterFonts(WorkingState& s, const Printer& printer)
{
    if (fontsPending != &s) return;
    fontsPending = nullptr;
    LoadPrinterFonts(s, printer);
}

}  // namespace kesta
