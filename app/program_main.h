// The start-up sequence of both programs.
#pragma once

namespace kesta {

// The entry point of both programs: runs start-up in order, then the event
// loop. Returns the process's exit code. The running executable's name
// (argv[0]) decides which program runs: "Kesta40Setup" or "_Setup", in any
// case, the wizard; any other name the main program.
int Main(int argc, char** argv);

}  // namespace kesta
