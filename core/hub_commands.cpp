/*
 * Keeps one process-wide table of the hub's handlers: a slot per HubCommand, plus separate
 * handlers for the month selector and for closing the hub. The Set functions fill or empty slots,
 * and the Run functions call a copy of the handler. MissingWiring checks every slot, the close
 * handler and the program services. HubCommandsScope snapshots the table and the installed
 * services, and puts them back when it is destroyed.
 */
#include "core/hub_commands.h"

#include <array>
#include <cstddef>
#include <iterator>

#include "core/program_services.h"

namespace kesta {

namespace {

struct Wiring {
    std::array<HubCommandHandler, static_cast<std::size_t>(HubCommand::COUNT_)> commands;
    std::function<void(int)> monthScroll;
    std::function<bool()> close;
};

// A function-local static, built on first use, so wiring done during other files' static
// initialisation still finds it.
Wiring& Wires()
{
    static Wiring w;
    return w;
}

std::size_t Slot(HubCommand c)
{
    return static_cast<std::size_t>(c);
}

bool Valid(HubCommand c)
{
    return Slot(c) < Slot(HubCommand::COUNT_);
}

// In the order of HubCommand.
constexpr const char* kNames[] = {
    "FileNew",
    "FileOpen",
    "FileSaveAs",
    "FileExit",
    "Print",
    "Export",
    "OpenCalendar",
    "OpenDailyShifts",
    "OpenConstraints",
    "OpenPrintSetup",
    "OpenMonthGrid",
    "OpenRestrictions",
    "Generate",
    "GenerateSmartRandom",
    "GenerateShuffled",
    "GenerateSerialMixed",
    "GenerateSerialHorizontal",
    "DumpCreate",
    "DumpOpen",
    "MonthScroll",
};
// Keeps kNames and HubCommand the same length; their order must still be matched by hand, because
// MissingWiring names each command by its index.
static_assert(std::size(kNames) == static_cast<std::size_t>(HubCommand::COUNT_));

}  // namespace

void SetHubCommand(HubCommand command, HubCommandHandler handler)
{
    if (Valid(command)) Wires().commands[Slot(command)] = std::move(handler);
}

bool HubCommandWired(HubCommand command)
{
    if (command == HubCommand::MonthScroll) return MonthScrollWired();
    return Valid(command) && Wires().commands[Slot(command)] != nullptr;
}

void RunHubCommand(HubCommand command)
{
    if (!HubCommandWired(command)) return;
    // A copy, so that a handler that rewires its own command does not destroy
    // itself while it runs.
    const HubCommandHandler handler = Wires().commands[Slot(command)];
    handler();
}

void SetMonthScrollHandler(std::function<void(int)> handler)
{
    Wires().monthScroll = std::move(handler);
}

bool MonthScrollWired()
{
    return Wires().monthScroll != nullptr;
}

void RunMonthScroll(int position)
{
    if (!MonthScrollWired()) return;
    // A copy, for the same reason as in RunHubCommand.
    const auto handler = Wires().monthScroll;
    handler(position);
}

void SetHubCloseHandler(std::function<bool()> handler)
{
    Wires().close = std::move(handler);
}

bool RunHubClose()
{
    if (!Wires().close) return true;
    const auto handler = Wires().close;
    return handler();
}

std::vector<std::string> MissingWiring()
{
    std::vector<std::string> missing;
    // The MonthScroll index is checked through HubCommandWired, which looks at the month
    // selector's handler and not at its slot.
    for (std::size_t c = 0; c < std::size(kNames); ++c)
        if (!HubCommandWired(static_cast<HubCommand>(c))) missing.emplace_back(kNames[c]);
    if (!Wires().close) missing.emplace_back("hub close");
    if (!ProgramServicesInstalled()) missing.emplace_back("program services");
    return missing;
}

struct HubCommandsScope::Saved {
    Wiring wiring;
    ProgramServices* services;
};

// The whole table is copied now, and the destructor moves the copy back and reinstalls the saved
// services pointer, even a null one.
HubCommandsScope::HubCommandsScope() : saved_(std::make_unique<Saved>(Saved{Wires(), InstalledProgramServices()})) {}

HubCommandsScope::~HubCommandsScope()
{
    Wires() = std::move(saved_->wiring);
    InstallProgramServices(saved_->services);
}

}  // namespace kesta
