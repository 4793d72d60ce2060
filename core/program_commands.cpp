/*
 * Keeps one process-wide pointer to the installed command set and hands callers either that set or
 * a quiet fallback whose every command does nothing. ProgramCommandsScope stores the previous
 * pointer, installs its own and puts the previous one back on destruction, so scopes nest as long
 * as they end in reverse order of creation.
 */
#include "core/program_commands.h"

namespace kesta {

namespace {

// The fallback set opens and runs nothing, resolves every name to an empty address and counts
// every choice as cancelled.
class QuietCommands final : public ProgramCommands {
public:
    void OpenCalendar(WorkingState&) override {}
    void OpenDailyShifts(WorkingState&) override {}
    void OpenConstraints(WorkingState&) override {}
    void OpenPrintSetup(WorkingState&) override {}
    void OpenMonthGrid(WorkingState&, int, int) override {}
    void OpenRestrictions(WorkingState&, int) override {}
    void Generate(WorkingState&, int) override {}
    void Print(WorkingState&) override {}
    void Export(WorkingState&) override {}
    void PrintDailyShiftsPage(WorkingState&, const EnableWindowFn&) override {}
    void PrintConstraintsPage(WorkingState&, const ConstraintLists&, const EnableWindowFn&) override {}
    std::string ResolveRecipient(WorkingState&, const std::string&) override { return {}; }
    std::optional<std::size_t> ChooseRecipient(const std::string&, const std::vector<RecipientChoice>&) override
    {
        return std::nullopt;
    }
    void EndProgram(WorkingState&) override {}
};

// Returns a reference to the one static slot, so Program, the two queries and the scope all read
// and write the same pointer.
ProgramCommands*& Installed()
{
    static ProgramCommands* installed = nullptr;
    return installed;
}

}  // namespace

ProgramCommands& Program()
{
    static QuietCommands quiet;
    ProgramCommands* installed = Installed();
    return installed ? *installed : quiet;
}

bool ProgramCommandsInstalled()
{
    return Installed() != nullptr;
}

ProgramCommands* InstalledProgramCommands()
{
    return Installed();
}

ProgramCommandsScope::ProgramCommandsScope(ProgramCommands* commands) : saved_(Installed())
{
    Installed() = commands;
}

ProgramCommandsScope::~ProgramCommandsScope()
{
    Installed() = saved_;
}

}  // namespace kesta
