/*
 * Tests the Generate command end to end: the question before erasing an existing schedule, the
 * capacity questions and their log lines, the serial menu items with their starting agent, and how
 * SmartRandom reports progress to the hub and the event pump. Each test drives a
 * `test::RecordingHub` and the fixture's `platform` fakes (queued message answers, scripted random
 * numbers, a fixed clock), then compares the grid against a copy of the state run through the
 * engine directly. Every test that opens the calendar view closes it before it ends, so the next
 * lookup of the view starts from none.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QtTest/QTest>

#include "app/kesta_program.h"
#include "core/calendar.h"
#include "core/text_utils.h"
#include "generation/capacity.h"
#include "generation/generate_command.h"
#include "generation/serial.h"
#include "generation/smart_random.h"
#include "tests/generation/month_fixture.h"
#include "tests/support/hub_fixture.h"

namespace kesta {
namespace {

// The style of both the erase question and the capacity questions: Yes/No buttons, an exclamation
// icon, and the second button (No) as the default.
constexpr int QUESTION_STYLE = MSG_YES_NO + MSG_EXCLAMATION + MSG_DEFAULT_BUTTON2;

class GenerateCommandTest : public test::HubFixture {
protected:
    GenerateCommandTest()
    {
        s.gCurrentMonth = 3;
        s.gCurrentYear = 2027;
        ComputeMonthLayout(s);
        Staff(4, 1, 2);
    }

    // The Generate button: the engine the hub's list shows.
    void GenerateButton()
    {
        // A fresh program over the shared state each time, so no command state carries over
        // between presses.
        KestaProgram program(s);
        program.Commands().Generate(s, hub.EngineChoice());
    }

    // `agents` agents and every weekday `shifts` shifts of `perShift` agents.
    void Staff(int agents, int shifts, int perShift)
    {
        // Called again by some tests, so the constructor's four agents are not what every test
        // runs with.
        test::AddAgents(s, agents);
        for (int a = 1; a <= agents; ++a) s.gAgentDisplayName.Set("Agent" + std::to_string(100 + a), a);
        s.ResetVacations();
        s.ResetRestrictions();
        testing::SetEveryDay(s, shifts, perShift);
    }

    // The calendar view on screen, if any.
    static QWidget* Calendar()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmWholeCalendar" && w->isVisible()) return w;
        return nullptr;
    }

    static void CloseCalendar()
    {
        if (QWidget* w = Calendar()) QTest::mouseClick(w->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        // Flushes the view's deferred deletion; without it the old widget would stay among the
        // top-level widgets into the next generate.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::string Grid() const
    {
        std::string all;
        // Every day and every possible shift and slot, whatever the month's length, so a leftover
        // cell such as (31, 6, 3) shows up in comparisons.
        for (int d = 1; d <= 31; ++d)
            for (int sh = 1; sh <= 6; ++sh)
                for (int k = 0; k <= 3; ++k) all += s.gSchedule(d, sh, k) + "|";
        return all;
    }

    std::string Log() const { return test::ReadAll(s.gLogFile); }

    test::RecordingHub hub;
};

TEST_F(GenerateCommandTest, AsksBeforeErasingOnlyWhenAScheduleExists)
{
    // No schedule exists yet, so the first press runs at once without a question.
    GenerateButton();
    EXPECT_TRUE(platform.messages.asked.empty());
    ASSERT_NE(Calendar(), nullptr);
    CloseCalendar();
    ASSERT_EQ(s.gScheduleExists, 1);

    // No: nothing changes, not even the engine the list now offers.
    const std::string before = Grid();
    // Marked clean so the check after a declined question shows that declining does not mark the
    // state dirty.
    s.gDirty = DirtyState::Clean;
    hub.ChooseEngine(ENGINE_SERIAL_MIXED);
    platform.messages.QueueAnswer(ANSWER_NO);
    GenerateButton();
    ASSERT_EQ(platform.messages.asked.size(), 1u);
    EXPECT_EQ(platform.messages.asked[0].text, WrapMessage(ERASE_QUESTION));
    EXPECT_EQ(platform.messages.asked[0].style, QUESTION_STYLE);
    EXPECT_EQ(Calendar(), nullptr);
    EXPECT_EQ(Grid(), before);
    EXPECT_EQ(s.gDirty, DirtyState::Clean);
    EXPECT_EQ(s.gSchedulingEngine, ENGINE_SMART_RANDOM);

    // Yes: the chosen engine runs on an erased grid.
    s.gSchedule.Set(std::string("stale"), 31, 6, 3);
    platform.messages.QueueAnswer(ANSWER_YES);
    GenerateButton();
    EXPECT_EQ(platform.messages.asked.size(), 2u);
    EXPECT_EQ(s.gSchedulingEngine, ENGINE_SERIAL_MIXED);
    EXPECT_EQ(s.gDirty, DirtyState::Dirty);
    EXPECT_TRUE(s.gSchedule(31, 6, 3).empty());
    EXPECT_NE(Calendar(), nullptr);
    CloseCalendar();
}

// The ratio of agents to the places of the busiest weekday decides the
// question. Without any shift the ratio is the one left from before.
TEST_F(GenerateCommandTest, CapacityQuestionsAtTheirBoundaries)
{
    struct Case {
        const char* name;
        int agents;
        // Zero shifts leaves no places at all, so the command falls back to the ratio preset
        // below.
        int shifts;            // 6 shifts of 4: 24 places a day
        double presetRatio;    // the ratio left from before
        const char* question;  // nullptr: none
        const char* logLine;
    };
    const char* twice = TWICE_IN_A_DAY_QUESTION;
    const char* adjacent = ADJACENT_DAYS_QUESTION;
    const char* twiceLog = "Some agents may be scheduled twice in a day due to configuration";
    const char* adjacentLog = "Some agents may be scheduled on adjacent days due to configuration";
    // Boundaries as the cases show them: a ratio under 1 asks about twice in a day, 1 up to under
    // 2 asks about adjacent days, 2 or more asks nothing. With shifts the ratio is computed again:
    // "48 of 24" gets 2 and no question despite its preset 3, and "no agents" gets 0 despite its
    // preset 5.
    const Case cases[] = {
        {"kept 0.99", 5, 0, 0.99, twice, twiceLog},
        {"kept 1", 5, 0, 1.0, adjacent, adjacentLog},
        {"kept 1.99", 5, 0, 1.99, adjacent, adjacentLog},
        {"kept 2", 5, 0, 2.0, nullptr, nullptr},
        {"never generated, no shifts", 5, 0, 0.0, twice, twiceLog},
        {"23 of 24", 23, 6, 0.0, twice, twiceLog},
        {"24 of 24", 24, 6, 0.0, adjacent, adjacentLog},
        {"47 of 24", 47, 6, 0.0, adjacent, adjacentLog},
        {"48 of 24", 48, 6, 3.0, nullptr, nullptr},
        {"no agents", 0, 6, 5.0, twice, twiceLog},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Staff(c.agents, c.shifts, 4);
        // Each case is answered No and then Yes. A case without a question runs both times with
        // the same expectations.
        for (const bool yes : {false, true}) {
            s.gScheduleExists = 0;
            s.gSchedule.Reset();
            s.gSchedulingEngine = ENGINE_SHUFFLED;
            s.gDirty = DirtyState::Clean;
            s.gAgentsPerMaxDaySlots = c.presetRatio;
            // A non-zero index shows that the command resets the view's agent position even when
            // the question is declined.
            s.gCalendarAgentIndex = 3;
            s.gCalendarTitle.clear();
            hub.ChooseEngine(ENGINE_SERIAL_HORIZONTAL);
            platform.messages.asked.clear();
            // Empties the log so the log checks see only this run's lines.
            test::WriteAll(s.gLogFile, "");
            if (c.question) platform.messages.QueueAnswer(yes ? ANSWER_YES : ANSWER_NO);

            // The command is called directly, bypassing `GenerateButton`, so the hub's horizontal
            // choice is what it runs.
            const bool ran = cmdGenerate_Click(s, [] {});
            EXPECT_EQ(s.gCalendarAgentIndex, 0);
            if (c.question) {
                ASSERT_EQ(platform.messages.asked.size(), 1u);
                EXPECT_EQ(platform.messages.asked[0].text, WrapMessage(c.question));
                EXPECT_EQ(platform.messages.asked[0].style, QUESTION_STYLE);
            } else {
                EXPECT_TRUE(platform.messages.asked.empty());
            }
            // Declining leaves engine, dirty flag, title and log exactly as they were set above.
            if (c.question && !yes) {
                EXPECT_FALSE(ran);
                EXPECT_EQ(s.gDirty, DirtyState::Clean);
                EXPECT_EQ(s.gSchedulingEngine, ENGINE_SHUFFLED);
                EXPECT_TRUE(s.gCalendarTitle.empty());
                EXPECT_EQ(Log(), "");
                continue;
            }
            EXPECT_TRUE(ran);
            EXPECT_EQ(s.gDirty, DirtyState::Dirty);
            EXPECT_EQ(s.gSchedulingEngine, ENGINE_SERIAL_HORIZONTAL);
            EXPECT_EQ(s.gCalendarTitle, "March 2027 Kesta Schedule");
            const std::string log = Log();
            EXPECT_NE(log.find("Generating a schedule"), std::string::npos);
            EXPECT_NE(log.find("Using Serial (horizontal) engine for schedule generation"), std::string::npos);
            for (const char* line : {twiceLog, adjacentLog})
                EXPECT_EQ(log.find(line) != std::string::npos, c.logLine == line) << line;
        }
    }
}

// The menu lists mixed before horizontal; each item chooses its own engine.
TEST_F(GenerateCommandTest, SerialMenuItemsChooseAndRunTheirEngine)
{
    struct Case {
        int engine;
        const char* logLine;
        void (*run)(WorkingState&, int&);
    };
    const Case cases[] = {
        {ENGINE_SERIAL_MIXED, "Using Serial (mixed) engine for schedule generation", GenerateSerialMixed},
        {ENGINE_SERIAL_HORIZONTAL, "Using Serial (horizontal) engine for schedule generation",
         GenerateSerialHorizontal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engine);
        // Cleared so no erase question is asked on the second pass.
        s.gScheduleExists = 0;
        hub.ChooseEngine(ENGINE_SMART_RANDOM);
        platform.random.sequence = {0.6};  // base agent Int(4 x 0.6 + 1) = 3
        // Rewound so each case draws the same 0.6 and both start from agent 3.
        platform.random.position = 0;
        WorkingState expected = s;
        expected.gSchedule.Reset();
        int base = 3;
        // The expected grid is built on a copy with an erased schedule, because the command erases
        // before it runs.
        c.run(expected, base);

        KestaProgram program(s);
        program.Commands().Generate(s, c.engine);
        // Choosing from the menu also moves the hub's engine list to that engine.
        EXPECT_EQ(hub.EngineChoice(), c.engine);
        EXPECT_EQ(s.gSchedulingEngine, c.engine);
        EXPECT_EQ(s.gLastBaseAgent, 3);
        const std::string shown = Grid();
        std::swap(s, expected);
        EXPECT_EQ(shown, Grid());
        std::swap(s, expected);
        EXPECT_NE(Log().find(c.logLine), std::string::npos);

        // The view shows the position the run started from; any other
        // position, the first included, runs the engine again.
        QWidget* view = Calendar();
        ASSERT_NE(view, nullptr);
        auto* agents = view->findChild<QComboBox*>("cmbAgents");
        // Index 3 is the base agent the run started from, taken from the random draw.
        EXPECT_EQ(agents->currentIndex(), 3);
        EXPECT_EQ(s.gCalendarAgentIndex, 3);
        s.gDirty = DirtyState::Clean;
        // Moving to index 0 re-runs the engine from agent 0 and marks the state dirty; staying at
        // 3 would not re-run.
        agents->setCurrentIndex(0);
        EXPECT_EQ(s.gLastBaseAgent, 0);
        EXPECT_EQ(s.gCalendarAgentIndex, 0);
        EXPECT_EQ(s.gDirty, DirtyState::Dirty);
        CloseCalendar();
    }
}

TEST_F(GenerateCommandTest, SmartRandomShowsItsProgressInTheHubAndTheViewTakesItsPlace)
{
    hub.ChooseEngine(-1);  // nothing chosen: SmartRandom
    GenerateButton();
    EXPECT_EQ(s.gSchedulingEngine, ENGINE_SMART_RANDOM);
    EXPECT_NE(Log().find("Using SmartRandom engine for schedule generation"), std::string::npos);
    // The first three hub calls, in order: status text, disabling the hub, then the progress
    // display.
    const std::vector<std::string> start{"status Generating a schedule . . .", "disable",
                                         "progress Generating a schedule . . ."};
    ASSERT_GE(hub.calls.size(), start.size());
    EXPECT_EQ(std::vector<std::string>(hub.calls.begin(), hub.calls.begin() + 3), start);
    EXPECT_DOUBLE_EQ(hub.progress, 1.0);
    // The hub is hidden once the view opens and gets "return" only after the view closes.
    EXPECT_EQ(hub.calls.back(), "hide");
    EXPECT_EQ(s.gScheduleExists, 1);
    // Slot 1 is the second place of the only shift, so each day has both agents filled.
    for (int d = 1; d <= s.DaysInWorkingMonth(); ++d) EXPECT_FALSE(s.gSchedule(d, 1, 1).empty()) << d;
    EXPECT_NE(Calendar(), nullptr);
    CloseCalendar();
    EXPECT_EQ(hub.calls.back(), "return");
}

// While SmartRandom fills the month the hub's bar and agent list follow it,
// but window messages go through at most once a frame, and once more at the
// end with the engine's last pick in the list; the list's remembered row ends
// on the first all the same.
TEST_F(GenerateCommandTest, SmartRandomLetsMessagesThroughAtMostOnceAFrame)
{
    // 31 days, 3 shifts and 2 agents give the 186 cells.
    Staff(12, 3, 2);  // 186 cells
    // A hub whose list remembers a picked row, as the main window's does.
    struct ListHub : test::RecordingHub {
        explicit ListHub(WorkingState& state) : s(state) {}
        void SelectAgentRow(int row) override
        {
            RecordingHub::SelectAgentRow(row);
            // Negative rows are passed on but not remembered, like a list with no selection.
            if (row >= 0) s.gAgentListIndex = row;
        }
        WorkingState& s;
    } listHub(s);

    struct Pass {
        long long ms;
        double progress;
        int row;
    };
    struct RecordingPump : IEventPump {
        RecordingPump(const FixedClock& c, const ListHub& h) : clock(c), hub(h) {}
        // Each pass of the event loop records the clock time, the hub's progress and its selected
        // row at that moment.
        void ProcessEvents() override { passes.push_back({clock.monotonicMs, hub.progress, hub.selectedRow}); }
        void SleepMs(int) override {}
        const FixedClock& clock;
        const ListHub& hub;
        std::vector<Pass> passes;
    } pump(platform.clock, listHub);
    PlatformServices services = Services();
    services.eventPump = &pump;
    ServicesScope scope(services);
    // Each clock reading advances the fixed clock by one millisecond, so time passes as the fill
    // reads the clock.
    platform.clock.msPerReading = 1;  // the fill takes a millisecond a cell

    // The engine's last pick, from the same random numbers.
    WorkingState replay = s;
    struct LastPick : SilentObserver {
        void SelectAgent(int row) override { last = row; }
        // Starts at -2 so the assert below proves the engine picked at least one row.
        int last = -2;
    } pick;
    ScriptedRandom random;
    // Run on a copy, so the live state is still unscheduled when the command runs.
    GenerateSmartRandom(replay, random, pick);
    ASSERT_GE(pick.last, 0);

    listHub.ChooseEngine(ENGINE_SMART_RANDOM);
    ASSERT_TRUE(cmdGenerate_Click(s, [] {}));
    std::vector<Pass> run;  // the passes after the first cell
    // Passes before any progress come from before the fill and are left out of the timing.
    for (const Pass& p : pump.passes)
        if (p.progress > 0) run.push_back(p);
    ASSERT_GE(run.size(), 4u);
    int duringFill = 0;
    for (std::size_t i = 0; i < run.size(); ++i) {
        if (run[i].progress < 1) ++duringFill;
        // Gaps are checked between consecutive inner passes only; the final pass, forced at the
        // end, may come sooner than a frame after the one before it.
        if (i > 0 && i + 1 < run.size()) {
            EXPECT_GE(run[i].ms - run[i - 1].ms, FRAME_MS) << i;
        }
    }
    EXPECT_GE(duringFill, 3);
    EXPECT_DOUBLE_EQ(run.back().progress, 1.0);
    EXPECT_EQ(run.back().row, pick.last);
    // The list's remembered row ends on the first row, even though the last pass showed the
    // engine's last pick.
    EXPECT_EQ(s.gAgentListIndex, 0);
}

}  // namespace
}  // namespace kesta
