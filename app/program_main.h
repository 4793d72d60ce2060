// The start-up sequence of both programs and the orderly end of the main one.
#pragma once

#include "core/working_state.h"
#include "platform/unattended_message_box.h"

namespace kesta {

// The entry point of both programs: runs start-up in order, then the event
// loop. Returns the process's exit code. The running executable's name
// (argv[0]) decides which program runs: "Kesta40Setup" or "_Setup", in any
// case, the wizard; any other name the main program.
int Main(int argc, char** argv);

// Writes the log's closing line and ends the program: the event loop stops,
// every window goes without its closing handlers, nothing more is saved.
void ExitProgram(WorkingState& s);

// Installs the program's commands (TheProgramCommands, or in the setup
// program TheSetupProgramCommands), which the windows of every folder reach
// one another through, and the printers they print on.
void SetUpProgramCommands(WorkingState& s);

}  // namespace kesta
