// The program's commands for tests: every call is recorded as text, in order
// ("OpenMonthGrid(Vacations, 2)", "Generate(SmartRandom)", "Print"), then
// handed to onCall when a test wants a command to act. The mail services
// answer through resolve and choose, the editors' pages print through
// printDailyShifts and printConstraints; left empty, they answer as the
// quiet set does. Installed for its lifetime.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/program_commands.h"

namespace kesta::test {

// Its hooks are public fields that a test sets after construction. Calls made before a hook is set
// are still recorded, and they answer as an empty hook does.
class FakeCommands : public ProgramCommands {
public:
    // scope_ is the last member, so it is built after every field and, being destroyed first,
    // gives up the installation before them.
    FakeCommands() : scope_(this) {}

    void OpenCalendar(WorkingState&) override { Record("OpenCalendar"); }
    void OpenDailyShifts(WorkingState&) override { Record("OpenDailyShifts"); }
    void OpenConstraints(WorkingState&) override { Record("OpenConstraints"); }
    void OpenPrintSetup(WorkingState&) override { Record("OpenPrintSetup"); }
    void OpenMonthGrid(WorkingState&, int mode, int agent) override
    {
        // An unnamed mode 7 for agent 3 records "OpenMonthGrid(7, 3)".
        Record("OpenMonthGrid(" + ModeName(mode) + ", " + std::to_string(agent) + ")");
    }
    void OpenRestrictions(WorkingState&, int agent) override
    {
        Record("OpenRestrictions(" + std::to_string(agent) + ")");
    }
    void Generate(WorkingState&, int engine) override { Record("Generate(" + EngineName(engine) + ")"); }
    void Print(WorkingState&) override { Record("Print"); }
    void Export(WorkingState&) override { Record("Export"); }
    void PrintDailyShiftsPage(WorkingState&, const EnableWindowFn& enableWindow) override
    {
        Record("PrintDailyShiftsPage");
        // Recorded first, so onCall has seen the call before the page hook runs.
        if (printDailyShifts) printDailyShifts(enableWindow);
    }
    void PrintConstraintsPage(WorkingState&, const ConstraintLists& shown, const EnableWindowFn& enableWindow) override
    {
        Record("PrintConstraintsPage");
        if (printConstraints) printConstraints(shown, enableWindow);
    }
    std::string ResolveRecipient(WorkingState& s, const std::string& typed) override
    {
        Record("ResolveRecipient(" + typed + ")");
        // With no resolve hook the answer is "", which resolves nobody.
        return resolve ? resolve(s, typed) : std::string();
    }
    std::optional<std::size_t> ChooseRecipient(const std::string& typed,
                                               const std::vector<RecipientChoice>& choices) override
    {
        // Records only how many choices there were, as in "ChooseRecipient(Pat, 3)", not the
        // choices themselves.
        Record("ChooseRecipient(" + typed + ", " + std::to_string(choices.size()) + ")");
        // With no choose hook, nothing is chosen.
        return choose ? choose(typed, choices) : std::nullopt;
    }
    void EndProgram(WorkingState&) override { Record("EndProgram"); }

    // How many times a call was recorded as `text`.
    int Count(const std::string& text) const
    {
        int n = 0;
        // Counts only exact matches, so "Print" does not count "PrintDailyShiftsPage" or
        // "PrintConstraintsPage".
        for (const std::string& call : calls) n += call == text ? 1 : 0;
        return n;
    }

    std::vector<std::string> calls;
    // Runs after the call is appended, so calls already ends with it. A command that onCall
    // triggers is recorded after it.
    std::function<void(const std::string& call)> onCall;
    std::function<std::string(WorkingState&, const std::string&)> resolve;
    std::function<std::optional<std::size_t>(const std::string&, const std::vector<RecipientChoice>&)> choose;
    std::function<void(const EnableWindowFn&)> printDailyShifts;
    std::function<void(const ConstraintLists&, const EnableWindowFn&)> printConstraints;

private:
    void Record(std::string call)
    {
        calls.push_back(call);
        if (onCall) onCall(call);
    }

    // A mode without a name is written as its number.
    static std::string ModeName(int mode)
    {
        switch (mode) {
            case HOLIDAY_MODE_HOLIDAYS:
                return "Holidays";
            case HOLIDAY_MODE_VACATIONS:
                return "Vacations";
            case HOLIDAY_MODE_NOTED_DAYS:
                return "Notes";
            default:
                return std::to_string(mode);
        }
    }

    // An engine without a name is written as its number.
    static std::string EngineName(int engine)
    {
        switch (engine) {
            case ENGINE_SMART_RANDOM:
                return "SmartRandom";
            case ENGINE_SHUFFLED:
                return "Shuffled";
            case ENGINE_SERIAL_HORIZONTAL:
                return "SerialHorizontal";
            case ENGINE_SERIAL_MIXED:
                return "SerialMixed";
            default:
                return std::to_string(engine);
        }
    }

    ProgramCommandsScope scope_;
};

}  // namespace kesta::test
