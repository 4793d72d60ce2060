// The program's commands (core/program_commands.h) as the programs run them:
// each one the window, run or service of the folder that holds it.
#pragma once

#include "core/program_commands.h"

namespace kesta {

// The one set, for the life of the process. It holds no state of its own.
ProgramCommands& TheProgramCommands();

}  // namespace kesta
