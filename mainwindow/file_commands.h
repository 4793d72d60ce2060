// The File menu's schedule commands: New, Open, Save As and Exit, and the
// question asked when the main window closes.
//
// The working file holds the configuration without the schedule grid and is
// rewritten after every change; a schedule file ("*.kst") holds the same
// sections plus the grid and is written only by Save As. gDirty decides
// whether a command asks about saving first: no value (nothing to save), 0
// (the state equals the file just opened or saved), 1 (changed since).
#pragma once

#include <string>

#include "core/working_state.h"

namespace kesta {

inline constexpr const char* NEW_SCHEDULE_QUESTION =
    "Creating a new schedule will erase all shift constraints.  Do you want to save the current configuration "
    "before creating a new schedule?";
inline constexpr const char* OPEN_SCHEDULE_QUESTION =
    "Do you want to save the current configuration before opening a kesta schedule?";
inline constexpr const char* EXIT_QUESTION =
    "The kesta schedule has changed since you last saved the configuration.  Do you want to save the changes?";
inline constexpr const char* UNLOAD_QUESTION =
    "The current kesta schedule has not been saved.  Do you want to save the changes?";
inline constexpr const char* SCHEDULE_FILTER = "Kesta schedules (*.kst);;All files (*)";

// "2001 March.kst" for March 2001: the year, a blank, the month's name.
std::string ProposedScheduleName(const WorkingState& s);

// The name Save As writes: ".kst" is added to a name longer than three
// characters that does not end in ".kst" (in any case).
std::string WithScheduleExtension(const std::string& name);

// The caption's file title: " [" + the file part of the path, as it is, + "]".
// Paths are shown with their own case: another case names another file.
std::string FileTitleOf(const std::string& path);

// The folder the schedule dialogs start in: the folder of the last schedule
// file opened or saved in this run (gScheduleFolder, kept between uses),
// else the user's home folder.
std::string ScheduleDialogFolder(const WorkingState& s);

// Save As is offered only while there is something to save (gDirty 0 or 1).
bool SaveAsOffered(const WorkingState& s);

// Whether New asks first: after a change (gDirty 1), and while nothing was
// opened or saved in this run (gDirty without a value) when it would erase
// restrictions, vacation days, holidays or noted days, which may then be in
// no schedule file. Right after an Open or a Save As (gDirty 0) it does not.
bool NewErasesUnsavedWork(const WorkingState& s);

// File New: after the optional save, the month's data, the constraints and
// the schedule are erased; the agents, shifts and settings stay.
void FileNew(WorkingState& s);

// File Open: after the optional save, the chosen schedule file is opened by
// OpenScheduleFile. A path that is no readable file (SchedulePathProblem) is
// said as what it is and changes nothing.
void FileOpen(WorkingState& s);

// Opens a schedule file for File Open and the command line alike: the status
// display, the file read, then the after-load steps (caption, working file
// rewritten from it, display names, the empty titles'
// defaults, gDirty 0) and its
// schedule shown in the calendar view. True when the file was loaded; a
// refused or unreadable file changes nothing and gives the main window back.
bool OpenScheduleFile(WorkingState& s, const std::string& path);

// Whether opening the schedule file at `path` would replace something of the
// working configuration that the file does not hold: an agent, a shift, a
// restriction, a title or setting, or a holiday, noted day or vacation day
// of the working month (any of them when the file is of another month).
// Empty values and defaults (the print settings', the working month's
// titles) are nothing to lose, nor are the ticked report and export boxes
// ("Printer Format"). False for a file Open would refuse.
bool OpeningReplacesWork(const WorkingState& s, const std::string& path);

// What is wrong with a schedule's path, chosen in File Open or named on the
// command line, looked at without opening anything but a plain file: "" for
// a file the program may read, else "there is no such file", "it is a folder,
// not a file", "it is not a file" (a FIFO, a device, a socket) or "it cannot
// be read: " and the system's reason.
std::string SchedulePathProblem(const std::string& path);

// The message of a schedule chosen in File Open that was not opened, and why.
std::string ScheduleNotOpenedMessage(const std::string& path, const std::string& why);

// The message of a command-line schedule that was not opened, and why.
std::string CommandLineNotOpenedMessage(const std::string& path, const std::string& why);

// The start-up's open of the schedule file named on the command line: logged
// as started with the command switch, then opened as File Open opens a file.
// A path that is no readable file (SchedulePathProblem) is said as what it
// is and changes nothing (false).
// When the file would replace work it does not hold, File Open's question
// comes first, with its answers: Yes saves with Save As and opens once that
// saved, No opens, Cancel keeps the working configuration and opens nothing
// (false). A Yes whose Save As did not complete opens nothing either, and a
// message says the schedule was not opened.
bool OpenScheduleFromCommandLine(WorkingState& s, const std::string& path);

// File Save As: writes the schedule file; true when it was written
// (gSaveCompleted 1). A cancelled dialog or a failed write returns false and
// leaves the caption and gDirty as they were.
bool FileSaveAs(WorkingState& s);

// File Exit: true when the program is to end now (the working file has been
// saved); false when the user's Save As did not complete.
bool FileExit(WorkingState& s);

// The closing of the main window: true when the program is to end (the
// caller writes the log's closing line), false when it stays open.
bool MainFormUnload(WorkingState& s);

}  // namespace kesta
