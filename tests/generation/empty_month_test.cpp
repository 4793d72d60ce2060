// Every engine with nobody to place or nothing to fill returns at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "generation/serial.h"
#include "generation/shuffled.h"
#include "generation/smart_random.h"
#include "tests/generation/month_fixture.h"

namespace kesta {
namespace {

using testing::MakeMonth;
using testing::SetEveryDay;

// Counts its draws and always returns 0.5, so a test can see whether an engine drew at all.
class CountingRandom : public IRandom {
public:
    double Next() override
    {
        ++draws;
        return 0.5;
    }
    void Seed(unsigned long long) override {}
    int draws = 0;
};

// Counts the progress and agent-selection calls, so a test can see whether an engine reported
// anything.
class CountingObserver : public SilentObserver {
public:
    void Progress(int, int) override { ++calls; }
    void SelectAgent(int) override { ++calls; }
    int calls = 0;
};

struct EmptyCase {
    const char* what;
    std::function<void(WorkingState&)> setup;
};

// Each case leaves nothing to do in its own way: no agents with their tables reset, no shifts on
// any weekday, a holiday on every day, or working month 0.
const EmptyCase kCases[] = {
    {"no agents",
     [](WorkingState& s) {
         s.gAgentCount = 0;
         s.ResetAgentTables();
         s.ResetVacations();
         s.ResetRestrictions();
     }},
    {"no shifts", [](WorkingState& s) { SetEveryDay(s, 0, 1); }},
    {"every day a holiday",
     [](WorkingState& s) {
         for (int d = 1; d <= 31; ++d) s.gHolidayFlag.Set(1, d);
     }},
    {"no working month", [](WorkingState& s) { s.gCurrentMonth = 0; }},
};

WorkingState Prepared(const EmptyCase& c)
{
    WorkingState s = MakeMonth(3, 31, 0);
    SetEveryDay(s, 2, 2);
    c.setup(s);
    // This cell is planted after setup so the test can see whether an engine touched the grid.
    s.gSchedule.Set("before", 2, 1, 0);
    return s;
}

TEST(EmptyMonth, EveryEngineReturnsAtOnce)
{
    for (const EmptyCase& c : kCases) {
        {
            WorkingState s = Prepared(c);
            CountingRandom random;
            CountingObserver seen;
            // SmartRandom must neither draw, nor report, nor move the agent list index.
            GenerateSmartRandom(s, random, seen);
            EXPECT_EQ(random.draws, 0) << c.what;
            EXPECT_EQ(seen.calls, 0) << c.what;
            EXPECT_EQ(s.gAgentListIndex, 0) << c.what;
        }
        {
            WorkingState s = Prepared(c);
            CountingRandom random;
            int counter = 7;
            EXPECT_EQ(GenerateShuffled(s, counter, random).forcedPlacements, 0) << c.what;
            EXPECT_EQ(random.draws, 0) << c.what;
            // The counter passed by reference keeps the value it was given.
            EXPECT_EQ(counter, 7) << c.what;
            EXPECT_EQ(s.gSchedule(2, 1, 0), "") << c.what;  // the run erases the grid first
        }
        // Both serial engines take the state and the rotation's current agent by reference.
        for (auto* engine : {&GenerateSerialHorizontal, &GenerateSerialMixed}) {
            WorkingState s = Prepared(c);
            // The grid, planted cell included, must come back unchanged, and the starting agent 2
            // must still be stored as the last base agent.
            const auto before = s.gSchedule;
            int agent = 2;
            engine(s, agent);
            EXPECT_EQ(s.gSchedule, before) << c.what;
            EXPECT_EQ(s.gLastBaseAgent, 2) << c.what;
        }
    }
}

}  // namespace
}  // namespace kesta
