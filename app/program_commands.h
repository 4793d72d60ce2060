// The program's commands (core/program_commands.h) as the programs run them:
// each one the window, run or service of the folder that holds it.
#pragma once

#include "core/program_commands.h"

namespace kesta {

// The main program's set, for the life of the process. It holds no state of
// its own.
ProgramCommands& TheProgramCommands();

// The setup program's set: the main program's, but its end writes no closing
// line to the log.
ProgramCommands& TheSetupProgramCommands();

}  // namespace kesta
