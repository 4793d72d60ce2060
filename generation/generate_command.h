// The Generate command: the questions before a run, the run itself with the
// hub's status panel, and the calendar view of the result.
#pragma once

#include <functional>

#include "core/working_state.h"

namespace kesta {

inline constexpr const char* ERASE_QUESTION =
    "Generating a new schedule will erase the previous schedule.  Would you like to proceed?";
inline constexpr const char* TWICE_IN_A_DAY_QUESTION =
    "With the current configuration, an agent may be scheduled twice in a day.  Would you like to proceed anyway?";
inline constexpr const char* ADJACENT_DAYS_QUESTION =
    "With the current configuration, an agent may be scheduled on adjacent days.  Would you like to proceed anyway?";
inline constexpr const char* GENERATING_STATUS = "Generating a schedule . . .";

// The log line naming the engine of an index; empty for an index the engine
// list does not have.
const char* EngineLogLine(int engine);

// The command (the Generate button). The engine is the hub's engine choice
// (SmartRandom when nothing is chosen); openCalendar shows the calendar view,
// which takes the hub's place. Returns false when the user answered No to a
// question: then the schedule, gDirty and gSchedulingEngine are untouched.
bool cmdGenerate_Click(WorkingState& s, const std::function<void()>& openCalendar);

// The program's Generate command: chooses `engine` in the hub's list (the
// button passes the list's own choice, a menu item its engine), then runs
// the command.
bool GenerateWithEngine(WorkingState& s, int engine, const std::function<void()>& openCalendar);

}  // namespace kesta
