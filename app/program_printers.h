// The program's printers, made once at start with the print server they
// print through: the print server object is the one the program owns, and
// the printers and the reports are handed it, never reach for one of their
// own.
#pragma once

#include "core/working_state.h"
#include "output/printer.h"
#include "platform/cups/timings.h"
#include "platform/print_device.h"

namespace kesta {

// Installs the CUPS printers and the PDF printer when none are installed yet
// (the print server is asked when they are first needed), with the print
// server made here with `timings`; sends the end of every printed document
// to the log, tells the person of every document a printer did not take, and
// logs at the program's end the jobs still waiting.
void InstallPrinters(WorkingState& s, const CupsTimings& timings = {});

// The program's printers collection and the printer object every report
// draws on: made here, handed on to what prints.
PrintDevices& Printers();
Printer& ThePrinter();

}  // namespace kesta
