/*
 * Gives the program's folders one process-wide set of services: recipient lookup through the mail
 * resolver, the chooser window for an ambiguous recipient, and the daily shifts and constraints
 * pages. The set is built on the first call to TheProgramServices() and has no fields of its own.
 */
#include "app/program_services.h"

#include "output/constraints_page.h"
#include "output/daily_shifts_page.h"
#include "output/mail_resolver.h"
#include "output/printer.h"
#include "output/ui/frmChooseRecipient.h"

namespace kesta {

namespace {

class RunningServices final : public ProgramServices {
public:
    std::string ResolveRecipient(WorkingState& s, const std::string& typed) override
    {
        return ResolveMapiRecipient(s, typed);
    }
    std::optional<std::size_t> ChooseRecipient(const std::string& typed,
                                               const std::vector<RecipientChoice>& choices) override
    {
        return frmChooseRecipient::Choose(typed, choices);
    }
    void PrintDailyShiftsPage(WorkingState& s, const EnableWindowFn& enableWindow) override
    {
        // Prints through the printer object ThePrinter() makes on first use, the same one every
        // report draws on.
        kesta::PrintDailyShiftsPage(s, ThePrinter(), enableWindow);
    }
    void PrintConstraintsPage(WorkingState& s, const ConstraintLists& shown,
                              const EnableWindowFn& enableWindow) override
    {
        kesta::PrintConstraintsPage(s, ThePrinter(), shown, enableWindow);
    }
};

}  // namespace

ProgramServices& TheProgramServices()
{
    static RunningServices services;
    return services;
}

}  // namespace kesta
