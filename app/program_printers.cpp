#include "app/program_printers.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>

#include "core/log.h"
#include "output/pdf_folder.h"
#include "output/printer.h"
#include "platform/cups/print_server.h"
#include "platform/ui/printer_listing.h"

namespace kesta {

void InstallPrinters(WorkingState& s, const CupsTimings& timings)
{
    if (!Printers().Installed())
        InstallQtPrinters(Printers(), std::make_shared<CupsPrintServer>(timings), PdfFolder(),
                          [&s](const std::string& line) { WriteLog(s, line); });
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

PrintDevices& Printers()
{
    static PrintDevices devices;
    return devices;
}

Printer& ThePrinter()
{
    static Printer printer(Printers());
    return printer;
}

}  // namespace kesta
