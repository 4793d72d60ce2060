/*
 * Follows the same pattern for the cross-folder services: one static pointer, a quiet fallback
 * answered while it is null, and a scope that restores the previous pointer.
 * InstallProgramServices overwrites the pointer outright and keeps no previous value.
 */
#include "core/program_services.h"

namespace kesta {

namespace {

class QuietServices final : public ProgramServices {
public:
    std::string ResolveRecipient(WorkingState&, const std::string&) override { return {}; }
    std::optional<std::size_t> ChooseRecipient(const std::string&, const std::vector<RecipientChoice>&) override
    {
        return std::nullopt;
    }
    void PrintDailyShiftsPage(WorkingState&, const EnableWindowFn&) override {}
    void PrintConstraintsPage(WorkingState&, const ConstraintLists&, const EnableWindowFn&) override {}
};

ProgramServices*& Installed()
{
    static ProgramServices* installed = nullptr;
    return installed;
}

}  // namespace

ProgramServices& Program()
{
    // The quiet set is a function-local static, built on the first call and kept until program
    // end, so the reference returned here stays valid.
    static QuietServices quiet;
    ProgramServices* installed = Installed();
    return installed ? *installed : quiet;
}

bool ProgramServicesInstalled()
{
    return Installed() != nullptr;
}

void InstallProgramServices(ProgramServices* services)
{
    Installed() = services;
}

ProgramServices* InstalledProgramServices()
{
    return Installed();
}

ProgramServicesScope::ProgramServicesScope(ProgramServices* services) : saved_(Installed())
{
    Installed() = services;
}

ProgramServicesScope::~ProgramServicesScope()
{
    Installed() = saved_;
}

}  // namespace kesta
