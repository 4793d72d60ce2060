// The program as one object. Each program's main() makes it once, beside the
// working state, and it owns what lives as long as the program runs: the
// printers collection and the printer object every report draws on, the print
// server they print through, the mail session with its timeouts, and the set
// of the program's commands, which it puts in force (Program()) for as long as
// it lives. The folders are handed what they use of it, never reach for it:
// each command passes the printer to what prints and the mail session to what
// sends. A test makes one with the timings it needs, and its own working
// state; when it goes, whatever was in force before is again.
#pragma once

#include <QMetaObject>

#include <memory>

#include "core/program_commands.h"
#include "core/working_state.h"
#include "output/mail_services.h"
#include "output/printer.h"
#include "platform/cups/print_server.h"
#include "platform/cups/timings.h"
#include "platform/print_device.h"

namespace kesta {

// How long the program waits on its servers.
struct ProgramTimings {
    CupsTimings print;  // every question to the print server
    MailTimeouts mail;  // the SMTP connections
};

class KestaProgram {
public:
    // The program serving `s`: the setup program when s.gExeName is the
    // wizard's name (IsWizardName), else the main program. Its printers are
    // the print server's queues and the PDF printer (the server is asked when
    // they are first needed); the end of every printed document goes to the
    // log, every document a printer did not take is told to the person, and
    // the jobs still waiting when the application quits are logged as such.
    explicit KestaProgram(WorkingState& s, const ProgramTimings& timings = {});
    ~KestaProgram();
    KestaProgram(const KestaProgram&) = delete;
    KestaProgram& operator=(const KestaProgram&) = delete;

    PrintDevices& Printers() { return printers_; }
    Printer& ThePrinter() { return printer_; }
    MailSession& Mail() { return mail_; }
    ProgramCommands& Commands() { return *commands_; }

private:
    WorkingState& s_;
    std::shared_ptr<CupsPrintServer> printServer_;
    PrintDevices printers_;
    Printer printer_{printers_};
    MailSession mail_;
    std::unique_ptr<ProgramCommands> commands_;
    ProgramCommandsScope inForce_;
    QMetaObject::Connection quitting_;
};

}  // namespace kesta
