/*
 * The start only marks the printer font list pending; the first pending load clears the mark, then
 * fills it.
 */
#include "output/ui/printer_fonts.h"

#include "output/print_setup.h"
#include "output/printer.h"

namespace kesta {

void LoadPrinterFonts(WorkingState& s)
{
    s.gPrinterFontsPending = true;
}

void LoadPendingPrinterFonts(WorkingState& s, const Printer& printer)
{
    if (!s.gPrinterFontsPending) return;
    s.gPrinterFontsPending = false;
    LoadPrinterFonts(s, printer);
}

}  // namespace kesta
