// The hub's commands that other parts of the program carry out.
//
// The hub window owns its menus and buttons; what most of them do belongs to
// other parts (the agent editor, the file commands, the constraint editors,
// printing and export, the generator). Each folder's wiring sets its handlers
// here when the program starts; they sit beside the hub's interface
// (core/hub_window.h) so that no folder needs the main window's folder to
// reach the hub. A control whose command is not wired stays greyed, so the
// hub never offers something that does nothing; the programs refuse to start
// when anything is left unwired (MissingWiring).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kesta {

enum class HubCommand {
    // File menu
    FileNew,
    FileOpen,
    FileSaveAs,
    FileExit,
    // The Print and Export buttons (also run by the one-format menu items)
    Print,
    Export,
    // Windows that take the hub's place, opened without waiting
    OpenCalendar,      // the calendar view of the schedule
    OpenDailyShifts,   // the daily shifts overview of the week
    OpenConstraints,   // the lists of all constraints
    OpenPrintSetup,    // the fonts and printer setup
    OpenMonthGrid,     // holidays, vacation days or noted days (gHolidayFormMode)
    OpenRestrictions,  // the shift restrictions of gRestrictionAgent
    // Generate button and menu (the menu items choose their engine first)
    Generate,
    GenerateSmartRandom,
    GenerateShuffled,
    GenerateSerialMixed,
    GenerateSerialHorizontal,
    // Help menu
    DumpCreate,
    DumpOpen,
    // The month selector (wired with SetMonthScrollHandler)
    MonthScroll,
    COUNT_
};

using HubCommandHandler = std::function<void()>;

// Wires (or, with an empty handler, unwires) a command.
void SetHubCommand(HubCommand command, HubCommandHandler handler);
bool HubCommandWired(HubCommand command);
// Runs a wired command; an unwired one does nothing.
void RunHubCommand(HubCommand command);

// The month selector's change handler gets the scroll bar's new position.
void SetMonthScrollHandler(std::function<void(int position)> handler);
bool MonthScrollWired();
void RunMonthScroll(int position);

// The closing of the hub window by its close box or the window manager.
// The handler returns true when the program may end. Unwired, closing ends
// the program.
void SetHubCloseHandler(std::function<bool()> handler);
bool RunHubClose();

// What the wired program lacks: the name of every hub command without a
// handler (the month selector's included), "hub close" when closing is not
// wired, and "program services" when no set is installed
// (core/program_services.h). Empty once app/ has wired the program.
std::vector<std::string> MissingWiring();

// Saves every wiring (the installed program services too) and restores it
// when the scope ends (tests).
class HubCommandsScope {
public:
    HubCommandsScope();
    ~HubCommandsScope();
    HubCommandsScope(const HubCommandsScope&) = delete;
    HubCommandsScope& operator=(const HubCommandsScope&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

}  // namespace kesta
