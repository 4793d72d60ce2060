// What one folder of the program asks of another, as typed commands: the hub
// window opens the editors, the calendar view and the print setup, runs
// Generate, Print and Export; an editor prints its page through the printing
// part; an agent editor looks an e-mail name up in the mail part's address
// book and the mail part asks a window to choose; the closing main window
// ends the program.
//
// Each command takes what its caller knows. The working-state fields a window
// reads as it loads (gHolidayFormMode, gVacationAgent, gRestrictionAgent, the
// hub's engine list) are set by the command from its arguments, never by the
// caller beforehand. Every member is pure, so a set that leaves one out does
// not compile. The program object of app/ (app/kesta_program.h) holds the one
// set the program runs with and installs it for as long as it lives; code
// reaches it through Program(). What lives in one folder never goes through
// here: it is called directly.
//
// Until a set is installed (logic code and its tests), Program() answers with
// a quiet set: no window opens, nothing runs, resolves or prints, and every
// choice counts as cancelled. The hub then greys its commands and the editors
// their Print buttons (ProgramCommandsInstalled).
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/working_state.h"

namespace kesta {

// An address-book entry offered when a typed name matches several.
struct RecipientChoice {
    std::string name;
    std::string address;
};

// The four lines lists of the constraints page, as the constraints window
// shows them (vacation days, shift restrictions, holidays, noted days).
using ConstraintLists = std::array<std::vector<std::string>, 4>;

// Greys (false) or restores (true) the window whose page is printing.
using EnableWindowFn = std::function<void(bool enabled)>;

class ProgramCommands {
public:
    virtual ~ProgramCommands() = default;

    // ---- Windows that take the hub's place ----
    // The calendar view of the schedule.
    virtual void OpenCalendar(WorkingState& s) = 0;
    // The daily shifts overview of the week.
    virtual void OpenDailyShifts(WorkingState& s) = 0;
    // The lists of all constraints.
    virtual void OpenConstraints(WorkingState& s) = 0;
    // The fonts and printer setup.
    virtual void OpenPrintSetup(WorkingState& s) = 0;
    // The month grid in `mode` (HOLIDAY_MODE_...): the office's holidays or
    // noted days, or the vacation days of `agent` (1-based), which the other
    // modes do not use.
    virtual void OpenMonthGrid(WorkingState& s, int mode, int agent) = 0;
    // The shift restrictions of `agent` (1-based).
    virtual void OpenRestrictions(WorkingState& s, int agent) = 0;

    // ---- Generate ----
    // Chooses `engine` in the hub's engine list (ENGINE_..., -1 for none:
    // SmartRandom runs), asks the questions, runs it and shows the calendar view.
    virtual void Generate(WorkingState& s, int engine) = 0;

    // ---- Print and export ----
    // The reports and the exports whose boxes are ticked (gPrintBoxes).
    virtual void Print(WorkingState& s) = 0;
    virtual void Export(WorkingState& s) = 0;
    // The daily shifts overview's page: the week's shifts as the overview
    // shows them.
    virtual void PrintDailyShiftsPage(WorkingState& s, const EnableWindowFn& enableWindow) = 0;
    // The constraints page: the lists as the constraints window shows them.
    virtual void PrintConstraintsPage(WorkingState& s, const ConstraintLists& shown,
                                      const EnableWindowFn& enableWindow) = 0;

    // ---- Mail ----
    // The address the text of an agent's e-mail box resolves to, or "" when
    // there is none (the text is then kept as typed).
    virtual std::string ResolveRecipient(WorkingState& s, const std::string& typed) = 0;
    // Shows the choices for the typed text; the chosen index, or nothing when
    // the user cancelled.
    virtual std::optional<std::size_t> ChooseRecipient(const std::string& typed,
                                                       const std::vector<RecipientChoice>& choices) = 0;

    // ---- Close ----
    // The main window has closed and its unsaved work is settled: print jobs
    // still unanswered are logged, then the log's closing line, and the
    // event loop ends.
    virtual void EndProgram(WorkingState& s) = 0;
};

// The installed set, or the quiet set when none is.
ProgramCommands& Program();
bool ProgramCommandsInstalled();

// The set installed now (nullptr when none is).
ProgramCommands* InstalledProgramCommands();

// Installs a set (nullptr: none, so the quiet set answers) for the lifetime
// of the scope: the program object's own set while it lives, or a test's.
class ProgramCommandsScope {
public:
    explicit ProgramCommandsScope(ProgramCommands* commands);
    ~ProgramCommandsScope();
    ProgramCommandsScope(const ProgramCommandsScope&) = delete;
    ProgramCommandsScope& operator=(const ProgramCommandsScope&) = delete;

private:
    ProgramCommands* saved_;
};

}  // namespace kesta
