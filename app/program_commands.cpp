#include "app/program_commands.h"

#include <QCoreApplication>

#include "app/kesta_program.h"
#include "core/log.h"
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

// Each command is handed what it uses of the program it belongs to.
class RunningCommands : public ProgramCommands {
public:
    explicit RunningCommands(KestaProgram& program) : program_(program) {}

    void OpenCalendar(WorkingState& s) override { frmWholeCalendar::Open(s); }
    void OpenDailyShifts(WorkingState& s) override { frmViewDay::Open(s); }
    void OpenConstraints(WorkingState& s) override { frmBoth::Open(s); }
    void OpenPrintSetup(WorkingState& s) override { frmPSetup::Open(s, program_.ThePrinter()); }
    void OpenMonthGrid(WorkingState& s, int mode, int agent) override { frmHolidays::Open(s, mode, agent); }
    void OpenRestrictions(WorkingState& s, int agent) override { frmRestrictions::Open(s, agent); }

    // Generate takes the hub's place with the calendar view once it has run.
    void Generate(WorkingState& s, int engine) override
    {
        GenerateWithEngine(s, engine, [&s] { frmWholeCalendar::Open(s); });
    }

    void Print(WorkingState& s) override { cmdPrint_Click(s, program_.ThePrinter(), StandardMonthReports()); }
    void Export(WorkingState& s) override { cmdExport_Click(s, program_.Mail()); }
    void PrintDailyShiftsPage(WorkingState& s, const EnableWindowFn& enableWindow) override
    {
        kesta::PrintDailyShiftsPage(s, program_.ThePrinter(), enableWindow);
    }
    void PrintConstraintsPage(WorkingState& s, const ConstraintLists& shown,
                              const EnableWindowFn& enableWindow) override
    {
        kesta::PrintConstraintsPage(s, program_.ThePrinter(), shown, enableWindow);
    }

    std::string ResolveRecipient(WorkingState& s, const std::string& typed) override
    {
        return ResolveMapiRecipient(s, program_.Mail(), typed);
    }
    std::optional<std::size_t> ChooseRecipient(const std::string& typed,
                                               const std::vector<RecipientChoice>& choices) override
    {
        return frmChooseRecipient::Choose(typed, choices);
    }

    // Print jobs still unanswered are logged as waiting before the log's
    // closing line, not after it when the application quits; then the event
    // loop stops, every window goes without its closing handlers, and nothing
    // more is saved.
    void EndProgram(WorkingState& s) override
    {
        program_.ThePrinter().StopWatchingJobs();
        CloseLog(s);
        QCoreApplication::exit(0);
    }

private:
    KestaProgram& program_;
};

// The setup program's set: the wizard ends it at its last question or on
// Cancel, without the log's closing line, which only the main program writes.
class SetupCommands final : public RunningCommands {
public:
    using RunningCommands::RunningCommands;
    void EndProgram(WorkingState&) override { QCoreApplication::exit(0); }
};

}  // namespace

std::unique_ptr<ProgramCommands> MakeProgramCommands(KestaProgram& program, bool setupProgram)
{
    if (setupProgram) return std::make_unique<SetupCommands>(program);
    return std::make_unique<RunningCommands>(program);
}

}  // namespace kesta
