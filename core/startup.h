// The parts of start-up and shutdown that need no window.
#pragma once

#include <string>

#include "core/working_state.h"

namespace kesta {

// First values of the working state: version, paths, flags.
void InitGlobals(WorkingState& s);

// Moves to the working month (the month after today) and clears the month's
// data when the working file was saved for another month.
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
// command line when it names an existing file and the executable takes the
// main path; "" otherwise (nothing is opened).
std::string ScheduleToOpenAtStart(const WorkingState& s);

// The single-instance lock of one program: held for the life of the object.
class InstanceLock {
public:
    // Tries to take the lock file "<folder>/<name>.lock"; Held() says whether
    // it got it. Where no lock file can be made or opened in the folder (a
    // read-only data folder), the lock is taken on a file for that folder in
    // $XDG_RUNTIME_DIR instead.
    InstanceLock(const std::string& folder, const std::string& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    bool Held() const { return fd_ >= 0; }
    // True only when another running copy holds the lock. A lock file that
    // cannot be had anywhere does not stop the program.
    bool OtherInstanceRunning() const { return otherRunning_; }

private:
    int fd_ = -1;
    bool otherRunning_ = false;
};

}  // namespace kesta
