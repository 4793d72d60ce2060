// The start-up sequence of both programs and the orderly end of the main one.
#pragma once

#include <string>

#include "core/working_state.h"
#include "platform/unattended_message_box.h"

namespace kesta {

// The entry point of both programs: runs start-up in order, then the event
// loop. Returns the process's exit code. The running executable's name
// (argv[0]) decides which program runs: "Kesta40Setup" or "_Setup", in any
// case, the wizard; any other name the main program.
int Main(int argc, char** argv);

// Opens the schedule file named on the command line over the main window and
// shows its month in the calendar view. Returns true when the file was loaded;
// otherwise nothing changed and the main window is given back.
bool OpenScheduleFromCommandLine(WorkingState& s, const std::string& path);

// Writes the log's closing line and ends the program: the event loop stops,
// every window goes without its closing handlers, nothing more is saved.
void ExitProgram(WorkingState& s);

// Installs the services the folders give each other, wires every folder's
// windows (their hub commands), then the commands start-up itself provides.
// Afterwards MissingWiring() is empty.
void WireAllWindows(WorkingState& s);

// The closing of the main window: the working file saved, the question about
// an unsaved schedule, then the log's closing line and the end (or the window
// stays open).
void WireStartupCommands(WorkingState& s);

// A working file that exists but that the reader can make nothing of (it
// cannot be opened, or it holds none of the sections the program writes: a
// binary or UTF-16 file, another program's file) is moved aside under a dated
// name beside it, so that the fresh configuration the program then starts with
// never overwrites it; the user is told. A file this program saved always
// holds its sections, and a value the reader cannot take as it stands is read
// as best it can be, so neither is ever moved. Returns the name it was kept
// under, or "" when the file is fine (or missing, or empty).
std::string KeepAsideUnreadableWorkingFile(WorkingState& s);

}  // namespace kesta
