// What one folder of the program does for another: the services that cross
// the folders' boundaries (an agent editor looks an e-mail name up in the mail
// part's address book, an editor window prints its page through the printing
// part, the mail part asks a window to choose between several matches).
//
// The program's assembly (app/) builds the one set that does the real work,
// installs it before any window is wired, and refuses to start when it is
// missing (MissingWiring in core/hub_commands.h). Every member is pure, so a
// set that leaves one out does not compile.
//
// Until a set is installed (logic code and its tests), Program() answers with
// a quiet set: nothing resolves, every choice counts as cancelled and nothing
// prints; the editor windows grey their Print buttons.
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

class ProgramServices {
public:
    virtual ~ProgramServices() = default;

    // ---- Mail ----
    // The address the text of an agent's e-mail box resolves to, or "" when
    // there is none (the text is then kept as typed).
    virtual std::string ResolveRecipient(WorkingState& s, const std::string& typed) = 0;
    // Shows the choices for the typed text; the chosen index, or nothing when
    // the user cancelled.
    virtual std::optional<std::size_t> ChooseRecipient(const std::string& typed,
                                                       const std::vector<RecipientChoice>& choices) = 0;

    // ---- Printing ----
    // The daily shifts overview's page: the week's shifts as the overview
    // shows them.
    virtual void PrintDailyShiftsPage(WorkingState& s, const EnableWindowFn& enableWindow) = 0;
    // The constraints page: the lists as the constraints window shows them.
    virtual void PrintConstraintsPage(WorkingState& s, const ConstraintLists& shown,
                                      const EnableWindowFn& enableWindow) = 0;
};

// The installed set, or the quiet set when none is.
ProgramServices& Program();
bool ProgramServicesInstalled();

// Installs the set the program runs with (nullptr: none), and the one
// installed now (nullptr when none is).
void InstallProgramServices(ProgramServices* services);
ProgramServices* InstalledProgramServices();

// Installs a set (nullptr: none, so the quiet set answers) for the lifetime
// of the scope (tests).
class ProgramServicesScope {
public:
    explicit ProgramServicesScope(ProgramServices* services);
    ~ProgramServicesScope();
    ProgramServicesScope(const ProgramServicesScope&) = delete;
    ProgramServicesScope& operator=(const ProgramServicesScope&) = delete;

private:
    ProgramServices* saved_;
};

}  // namespace kesta
