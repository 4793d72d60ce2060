#include "app/kesta_program.h"

#include <QCoreApplication>
#include <QObject>

#include "app/program_commands.h"
#include "core/log.h"
#include "core/startup.h"
#include "output/pdf_folder.h"
#include "platform/ui/printer_listing.h"

namespace kesta {

KestaProgram::KestaProgram(WorkingState& s, const ProgramTimings& timings)
    : s_(s),
      printServer_(std::make_shared<CupsPrintServer>(timings.print)),
      mail_(timings.mail),
      commands_(MakeProgramCommands(*this, IsWizardName(s.gExeName))),
      inForce_(commands_.get())
{
    InstallQtPrinters(printers_, printServer_, PdfFolder(), [this](const std::string& line) { WriteLog(s_, line); });
    printer_.SetLog([this](const std::string& line) { WriteLog(s_, line); });
    printer_.SetFailureReport(ReportPrintFailures);
    // A job the print server has not settled when the program ends is
    // logged as still waiting, so the log never leaves it unaccounted for.
    if (QCoreApplication* app = QCoreApplication::instance())
        quitting_ = QObject::connect(app, &QCoreApplication::aboutToQuit, [this] { printer_.StopWatchingJobs(); });
}

KestaProgram::~KestaProgram()
{
    QObject::disconnect(quitting_);
}

}  // namespace kesta
