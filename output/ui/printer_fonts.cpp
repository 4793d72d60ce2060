#include "output/ui/printer_fonts.h"

#include <QCoreApplication>
#include <QPointer>

#include "core/log.h"
#include "output/pdf_folder.h"
#include "output/print_setup.h"
#include "output/printer.h"
#include "platform/ui/qt_print_device.h"

namespace kesta {

namespace {

// The state whose font list the start left to be filled.
WorkingState* fontsPending = nullptr;

}  // namespace

void InstallPrinters(WorkingState& s)
{
    InstallQtPrinters(PdfFolder(), [&s](const std::string& line) { WriteLog(s, line); });
    ThePrinter().SetLog([&s](const std::string& line) { WriteLog(s, line); });
    ThePrinter().SetFailureReport(ReportPrintFailures);
    // A job the print server has not settled when the program ends is
    // logged as still waiting, so the log never leaves it unaccounted for.
    static QPointer<QCoreApplication> watched;
    if (QCoreApplication* app = QCoreApplication::instance(); app && watched != app) {
        watched = app;
        QObject::connect(app, &QCoreApplication::aboutToQuit, [] { ThePrinter().StopWatchingJobs(); });
    }
}

void LoadPrinterFonts(WorkingState& s)
{
    InstallPrinters(s);
    fontsPending = &s;
}

void LoadPendingPrinterFonts(WorkingState& s)
{
    if (fontsPending != &s) return;
    fontsPending = nullptr;
    LoadPrinterFonts(s, ThePrinter());
}

}  // namespace kesta
