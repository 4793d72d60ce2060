// What the hub window shows, computed from the working state: its caption,
// the agent frame's caption, the View/edit entries and the enabled state of
// every control that the busy and working states switch. The window applies
// the result by control name; tests check it without a window.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/agent_table.h"
#include "core/hub_window.h"
#include "core/program_commands.h"
#include "core/working_state.h"

namespace kesta {

// The View/edit entries, always in this order when present.
inline constexpr const char* VIEW_EDIT_SCHEDULE = "Schedule";
inline constexpr const char* VIEW_EDIT_SHIFTS = "Daily shifts & times";
inline constexpr const char* VIEW_EDIT_CONSTRAINTS = "All constraints";
inline constexpr const char* VIEW_EDIT_FONTS = "Fonts & printer setup";

// The engine list, in engine-index order.
inline constexpr std::array<const char*, 4> ENGINE_NAMES{"SmartRandom", "Shuffled", "Serial (horizontal)",
                                                         "Serial (mixed)"};

// The View/edit entries for the working state: two to four of the above.
std::vector<std::string> ViewEditEntries(const WorkingState& s);

// Any holiday, noted day, vacation day or restriction present.
bool HasConstraints(const WorkingState& s);

// The month label: the working month's name, a blank and the year.
std::string MonthLabel(const WorkingState& s);

// The window the View/edit button opens for an entry's text (exact match).
enum class ViewEditTarget { None, PrintSetup, Constraints, Calendar, DailyShifts };
ViewEditTarget ViewEditTargetOf(std::string_view entry);
// Opens the target's window through the program's commands (None: nothing).
void OpenViewEditTarget(ProgramCommands& program, WorkingState& s, ViewEditTarget target);

// Controls by name. The six report and export boxes are "chkPrint0" to
// "chkPrint5"; menus and menu items carry their menu names.
using ControlStates = std::vector<std::pair<std::string, bool>>;

// The controls the busy state greys, in the order they are greyed.
const std::vector<std::string>& BusyControls();

// The controls that follow the agent count after a Delete.
const std::vector<std::string>& AgentCountControls();

struct HubView {
    std::string caption;
    std::string agentFrameCaption;
    std::vector<std::string> viewEditEntries;
    // Every switched control and every command item of the hub, with the
    // state the working state gives it. Without the program's commands every
    // command is greyed whatever the state says.
    ControlStates enabled;

    // The state of one control by name (false for a name not listed).
    bool Enabled(std::string_view name) const;
};

// `commands`: the program's commands are installed (ProgramCommandsInstalled).
// A hub without them (a window test of the hub alone) offers no command, its
// own File, Dump and month commands included: they end in windows and runs
// of the rest of the program. The agent frame, the choices kept in the
// working state, Help and About work on their own.
HubView ComputeHubView(const WorkingState& s, bool commands);

// One-format print or export (n = 1 to 6, the position in "Printer Format"):
// only box n - 1 is ticked while the print command and then the export
// command run, and the user's ticks come back afterwards. gPrinterFormat
// holds the user's six digits again at the end.
void PrintIndividualFormat(WorkingState& s, int n, const std::function<void()>& print,
                           const std::function<void()>& exportSchedule, const std::function<void()>& boxesChanged);

// "Printer Format" digits of the six boxes ("1" ticked, else "0").
std::string PrintBoxDigits(const std::array<int, 6>& boxes);

}  // namespace kesta
