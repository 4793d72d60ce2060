#include "output/ui/printer_fonts.h"

#include "core/log.h"
#include "output/pdf_folder.h"
#include "output/print_setup.h"
#include "output/printer.h"
#include "platform/ui/qt_print_device.h"

namespace kesta {

void InstallPrinters(WorkingState& s)
{
    InstallQtPrinters(PdfFolder());
    ThePrinter().SetLog([&s](const std::string& line) { WriteLog(s, line); });
    ThePrinter().SetFailureReport(ReportPrintFailures);
}

void LoadPrinterFonts(WorkingState& s)
{
    InstallPrinters(s);
    LoadPrinterFonts(s, ThePrinter());
}

}  // namespace kesta
