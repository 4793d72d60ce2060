#include "app/program_commands.h"

#include <QCoreApplication>

#include "app/program_main.h"
#include "editors/ui/frmBoth.h"
#include "editors/ui/frmHolidays.h"
#include "editors/ui/frmRestrictions.h"
#include "editors/ui/frmViewDay.h"
#include "generation/generate_command.h"
#include "generation/ui/frmWholeCalendar.h"
#include "output/constraints_page.h"
#include "output/daily_shifts_page.h"
#include "output/export_run.h"
#include "output/mail_resolver.h"
#include "output/print_run.h"
#include "output/printer.h"
#include "output/ui/frmChooseRecipient.h"
#include "output/ui/frmPSetup.h"

namespace kesta {

namespace {

class RunningCommands : public ProgramCommands {
public:
    void OpenCalendar(WorkingState& s) override { frmWholeCalendar::Open(s); }
    void OpenDailyShifts(WorkingState& s) override { frmViewDay::Open(s); }
    void OpenConstraints(WorkingState& s) override { frmBoth::Open(s); }
    void OpenPrintSetup(WorkingState& s) override { frmPSetup::Open(s); }
    void OpenMonthGrid(WorkingState& s, int mode, int agent) override { frmHolidays::Open(s, mode, agent); }
    void OpenRestrictions(WorkingState& s, int agent) override { frmRestrictions::Open(s, agent); }

    // Generate takes the hub's place with the calendar view once it has run.
    void Generate(WorkingState& s, int engine) override
    {
        GenerateWithEngine(s, engine, [&s] { frmWholeCalendar::Open(s); });
    }

    void Print(WorkingState& s) override { cmdPrint_Click(s); }
    void Export(WorkingState& s) override { cmdExport_Click(s); }
    void PrintDailyShiftsPage(WorkingState& s, const EnableWindowFn& enableWindow) override
    {
        kesta::PrintDailyShiftsPage(s, ThePrinter(), enableWindow);
    }
    void PrintConstraintsPage(WorkingState& s, const ConstraintLists& shown,
                              const EnableWindowFn& enableWindow) override
    {
        kesta::PrintConstraintsPage(s, ThePrinter(), shown, enableWindow);
    }

    std::string ResolveRecipient(WorkingState& s, const std::string& typed) override
    {
        return ResolveMapiRecipient(s, typed);
    }
    std::optional<std::size_t> ChooseRecipient(const std::string& typed,
                                               const std::vector<RecipientChoice>& choices) override
    {
        return frmChooseRecipient::Choose(typed, choices);
    }

    void EndProgram(WorkingState& s) override { ExitProgram(s); }
};

// The setup program's set: the wizard ends it at its last question or on
// Cancel, without the log's closing line, which only the main program writes.
class SetupCommands final : public RunningCommands {
public:
    void EndProgram(WorkingState&) override { QCoreApplication::exit(0); }
};

}  // namespace

ProgramCommands& TheProgramCommands()
{
    static RunningCommands commands;
    return commands;
}

ProgramCommands& TheSetupProgramCommands()
{
    static SetupCommands commands;
    return commands;
}

}  // namespace kesta
