// The parts of start-up and shutdown that need no window.
#pragma once

#include <string>

#include "core/working_state.h"

namespace kesta {

// First values of the working state: version, paths, flags.
void InitGlobals(WorkingState& s);

// Moves to the working month and clears the month's data when the working
// file was saved for another month. The working month is the month after
// today, unless the working file was saved on a later month: that month is
// kept, with its data.
void CheckMonthRollover(WorkingState& s);

// The running program's name as the start-up compares it: the file name of
// argv[0] without its extension, upper case ("KESTA40", "KESTA40SETUP", "_SETUP").
std::string ExecutableNameFromArgv0(const std::string& argv0);

// True for the names that take the wizard path.
bool IsWizardName(const std::string& upperName);

// The command line as the program sees it: the arguments after the program's
// name, joined by single blanks, nothing removed.
std::string CommandLineFromArgs(int argc, const char* const* argv);

// The start-up steps between the calendar tables and the printer's fonts, in
// their order: the previous version's data taken over when there is no
// working file yet, an older configuration in the settings store, the
// machine's probes, the log's start block, the working file read (one that is
// no working file kept aside first, and replaced by the fresh configuration),
// the display names, the working month and its layout.
void ReadWorkingStateAtStart(WorkingState& s);

// The schedule file the start-up opens after showing the main window: the
// command line, as it is, when the executable takes the main path; "" on the
// wizard path or with an empty command line (nothing is opened). A command
// line that names no file is opened all the same, so that the user is told.
std::string ScheduleToOpenAtStart(const WorkingState& s);

// The lock of one data folder: both programs, the main program and the
// wizard, take the same one, so only one program at a time works on the
// folder's working file (each rewrites it whole from what it holds).
class InstanceLock {
public:
    // Tries to take the lock file "<folder>/Kesta40.lock"; Held() says whether
    // it got it. Where no lock file can be made or opened in the folder (a
    // read-only data folder), the lock is taken on a file for that folder in
    // $XDG_RUNTIME_DIR instead.
    explicit InstanceLock(const std::string& folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    bool Held() const { return fd_ >= 0; }
    // True only when another running program holds the lock. A lock file
    // that cannot be had anywhere does not stop the program.
    bool OtherInstanceRunning() const { return otherRunning_; }
    // Gives the lock up before the object ends.
    void Release();

private:
    int fd_ = -1;
    bool otherRunning_ = false;
};

// Gives up the data folder's lock this program holds, if it holds one: the
// wizard does so before it starts Kesta40 on the same folder, which takes it.
void ReleaseInstanceLock();

}  // namespace kesta
