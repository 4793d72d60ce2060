// Program services for tests: each one does what the test puts in it, or
// what the quiet set does when left empty. Installed for its lifetime.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/program_services.h"

namespace kesta::test {

class FakeServices : public ProgramServices {
public:
    FakeServices() : scope_(this) {}

    std::string ResolveRecipient(WorkingState& s, const std::string& typed) override
    {
        return resolve ? resolve(s, typed) : std::string();
    }
    std::optional<std::size_t> ChooseRecipient(const std::string& typed,
                                               const std::vector<RecipientChoice>& choices) override
    {
        return choose ? choose(typed, choices) : std::nullopt;
    }
    void PrintDailyShiftsPage(WorkingState&, const EnableWindowFn& enableWindow) override
    {
        if (printDailyShifts) printDailyShifts(enableWindow);
    }
    void PrintConstraintsPage(WorkingState&, const ConstraintLists& shown, const EnableWindowFn& enableWindow) override
    {
        if (printConstraints) printConstraints(shown, enableWindow);
    }

    std::function<std::string(WorkingState&, const std::string&)> resolve;
    std::function<std::optional<std::size_t>(const std::string&, const std::vector<RecipientChoice>&)> choose;
    std::function<void(const EnableWindowFn&)> printDailyShifts;
    std::function<void(const ConstraintLists&, const EnableWindowFn&)> printConstraints;

private:
    ProgramServicesScope scope_;
};

}  // namespace kesta::test
