// The program's commands (core/program_commands.h) as the programs run them:
// each one the window, run or service of the folder that holds it, handed
// what it uses of the program (app/kesta_program.h).
#pragma once

#include <memory>

#include "core/program_commands.h"

namespace kesta {

class KestaProgram;

// The main program's set, or the setup program's: the main program's, but
// its end writes no closing line to the log. `program` outlives the set; the
// set holds no state of its own.
std::unique_ptr<ProgramCommands> MakeProgramCommands(KestaProgram& program, bool setupProgram);

}  // namespace kesta
