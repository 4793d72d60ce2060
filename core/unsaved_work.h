// What both programs ask before they end while the working file does not hold
// the person's changes (its last save failed).
#pragma once

#include <functional>
#include <string>

#include "core/working_state.h"

namespace kesta {

// The question asked at close while the working file is not saved.
std::string UnsavedWorkQuestion(const WorkingState& s);

// True when the program may end. Nothing is asked while the working file
// holds every change. Otherwise the save is tried once more (the person may
// have freed space or fixed the folder in the meantime); when it fails again
// the person chooses: Yes saves the changes in another file with `saveAs`
// (true when it saved; a cancelled or failed save keeps the program open), No
// ends the program and loses them, Cancel keeps the program open.
bool MayEndWithUnsavedWork(WorkingState& s, const std::function<bool()>& saveAs);

// The Save As of a program without its own (the wizard): asks for a schedule
// file and writes the configuration into it; a file that could not be
// written is said. True when it was written.
bool SaveWorkAsScheduleFile(WorkingState& s);

}  // namespace kesta
