/*
 * Tests the functions that turn a WorkingState into what the hub window shows: captions, the
 * View/edit entries, which named controls are enabled, the controls greyed while busy, the agent
 * list's selection and the printing of one format. Each test builds a state by hand, calls one
 * function and compares strings, enabled flags or the order in which callbacks ran. Controls are
 * looked up by their object names through HubView::Enabled.
 */
#include "mainwindow/hub_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesta {
namespace {

// Sets only the fields these tests vary: the agent count, the schedule flag and, of the four
// constraint flags, just gHasRestrictions. The name "KESTA40" with the unsaved title makes every
// combination expect the same caption.
WorkingState StateWith(int agents, bool schedule, bool constraints)
{
    WorkingState s;
    s.gAgentCount = agents;
    s.gScheduleExists = schedule ? 1 : 0;
    s.gHasRestrictions = constraints ? 1 : 0;
    s.gExeName = "KESTA40";
    s.gFileTitle = NOT_SAVED_TITLE;
    return s;
}

// Second argument of ComputeHubView; true is the case with the program's commands present, and
// false is tested on its own below.
constexpr bool kCommands = true;

TEST(HubView, AgentFrameCaptionCountsAgents)
{
    // Zero reads "no agents", one takes the singular, and any other count takes the plural with
    // its number.
    EXPECT_EQ(AgentFrameCaption(0), "Agent list (no agents)");
    EXPECT_EQ(AgentFrameCaption(1), "Agent list (1 agent)");
    EXPECT_EQ(AgentFrameCaption(2), "Agent list (2 agents)");
    EXPECT_EQ(AgentFrameCaption(12), "Agent list (12 agents)");
}

TEST(HubView, CaptionShowsFileTitleOnlyUnderTheMainProgramsName)
{
    WorkingState s;
    // The title carries its own leading space, so under "KESTA40" the caption has two spaces
    // before the bracket. The name is matched whole: a longer, shorter or empty name drops the
    // title and keeps only the space after "4.0".
    s.gFileTitle = " [2027 January.kst]";
    s.gExeName = "KESTA40";
    EXPECT_EQ(HubCaption(s), "Kesta for Windows rev 4.0  [2027 January.kst]");
    for (const char* other : {"KESTA40SETUP", "_SETUP", "KESTA", ""}) {
        s.gExeName = other;
        EXPECT_EQ(HubCaption(s), "Kesta for Windows rev 4.0 ") << other;
    }
}

// Agents {0, 1, 12} x schedule yes/no x constraints yes/no: captions, the
// View/edit entries and the enabled state of every switched control.
TEST(HubView, EnabledStatesFollowAgentsScheduleAndConstraints)
{
    for (int agents : {0, 1, 12}) {
        for (bool schedule : {false, true}) {
            for (bool constraints : {false, true}) {
                SCOPED_TRACE("agents " + std::to_string(agents) + " schedule " + std::to_string(schedule) +
                             " constraints " + std::to_string(constraints));
                const WorkingState s = StateWith(agents, schedule, constraints);
                const HubView v = ComputeHubView(s, kCommands);

                EXPECT_EQ(v.caption, "Kesta for Windows rev 4.0  [not saved]");
                EXPECT_EQ(v.agentFrameCaption, AgentFrameCaption(agents));

                // The order is fixed: Schedule first when a schedule exists, then daily shifts,
                // then All constraints when any constraint exists, then fonts.
                std::vector<std::string> entries;
                if (schedule) entries.push_back("Schedule");
                entries.push_back("Daily shifts & times");
                if (constraints) entries.push_back("All constraints");
                entries.push_back("Fonts & printer setup");
                EXPECT_EQ(v.viewEditEntries, entries);

                for (const char* name : {"fraAgents", "lstAgents", "cmdAdd", "fraDate", "labDate", "vscDate",
                                         "fraGenerate", "fraViewEdit", "cmbViewEdit", "cmdViewEdit", "mnuFile",
                                         "mnuEdit", "mnuGenerate", "mnuHelp", "mnuEShifts", "mnuEFonts"})
                    EXPECT_TRUE(v.Enabled(name)) << name;
                // These act on agents, so 0 greys them while both 1 and 12 enable them.
                for (const char* name : {"cmdChange", "cmdDelete", "cmdVacations", "cmdRestrictions", "cmdHolidays",
                                         "cmdNotes", "cmdGenerate", "cmbGenerate"})
                    EXPECT_EQ(v.Enabled(name), agents > 0) << name;
                // Printing, exporting and editing the schedule need a schedule, whatever the agent
                // count.
                for (const char* name :
                     {"fraPrint", "fraExport", "chkPrint0", "chkPrint1", "chkPrint2", "chkPrint3", "chkPrint4",
                      "chkPrint5", "cmdPrint", "cmdExport", "mnuFPrint", "mnuFExport", "mnuESchedule"})
                    EXPECT_EQ(v.Enabled(name), schedule) << name;
                EXPECT_EQ(v.Enabled("mnuEConstraints"), constraints);
            }
        }
    }
}

TEST(HubView, AnyOneConstraintFlagOffersAllConstraints)
{
    // Each pass raises exactly one of the four constraint flags; the nested conditional yields the
    // chosen member as an lvalue, so the assignment sets that member alone.
    for (int flag = 0; flag < 4; ++flag) {
        WorkingState s = StateWith(1, false, false);
        (flag == 0   ? s.gHasVacations
         : flag == 1 ? s.gHasHolidays
         : flag == 2 ? s.gHasNotedDays
                     : s.gHasRestrictions) = 1;
        EXPECT_TRUE(HasConstraints(s)) << flag;
        EXPECT_TRUE(ComputeHubView(s, kCommands).Enabled("mnuEConstraints")) << flag;
    }
    EXPECT_FALSE(HasConstraints(StateWith(1, true, false)));
}

TEST(HubView, WithoutTheProgramsCommandsEveryCommandStaysGreyWhateverTheState)
{
    // Everything is present here, so any control found grey is greyed by the false argument alone.
    const WorkingState s = StateWith(12, true, true);
    const HubView v = ComputeHubView(s, false);
    for (const char* name :
         {"cmdVacations",    "cmdRestrictions", "cmdHolidays",  "cmdNotes",   "cmdGenerate",     "cmdViewEdit",
          "cmdPrint",        "cmdExport",       "mnuFNew",      "mnuFOpen",   "mnuFSaveAs",      "mnuFExit",
          "mnuFPCalendar",   "mnuFECreator",    "mnuESchedule", "mnuEShifts", "mnuEConstraints", "mnuEFonts",
          "mnuGSmartRandom", "mnuHDump",        "mnuHOpenDump"})
        EXPECT_FALSE(v.Enabled(name)) << name;
    // Choices kept in the working state, the window's own agent buttons, help
    // and about work on their own.
    for (const char* name : {"lstAgents", "cmdAdd", "cmdChange", "cmdDelete", "cmbGenerate", "cmbViewEdit", "chkPrint0",
                             "chkPrint5", "mnuHHelp", "mnuHAbout", "mnuFPrint", "mnuFExport"})
        EXPECT_TRUE(v.Enabled(name)) << name;
}

TEST(HubView, BusyStateGreysEveryListedControlAndNoMenuItemBelowTheTop)
{
    // The list names 34 controls; each name checked below must occur either not at all or exactly
    // once, so a duplicate entry would also fail.
    const auto& busy = BusyControls();
    EXPECT_EQ(busy.size(), 34u);
    for (const char* name : {"mnuESchedule", "mnuHAbout", "mnuFNew", "fraStatus", "fraEditAgent"})
        EXPECT_EQ(std::count(busy.begin(), busy.end(), name), 0) << name;
    for (const char* name : {"chkPrint0", "chkPrint5", "mnuFPrint", "mnuFExport", "vscDate", "labDate"})
        EXPECT_EQ(std::count(busy.begin(), busy.end(), name), 1) << name;
}

TEST(HubView, AgentListSelectionKeepsTheRememberedRowElseTheFirst)
{
    struct Case {
        int rows, remembered, expected;
    } cases[] = {{0, 0, -1}, {0, 3, -1}, {3, 1, 1}, {3, 2, 2}, {3, 3, 0}, {3, -1, 0}, {1, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(AgentListSelection(c.rows, c.remembered), c.expected) << c.rows << " " << c.remembered;
}

TEST(HubView, ViewEditEntriesMatchExactly)
{
    // Matching is exact and case-sensitive: "schedule" in lower case and the empty text both give
    // None.
    EXPECT_EQ(ViewEditTargetOf("Fonts & printer setup"), ViewEditTarget::PrintSetup);
    EXPECT_EQ(ViewEditTargetOf("All constraints"), ViewEditTarget::Constraints);
    EXPECT_EQ(ViewEditTargetOf("Schedule"), ViewEditTarget::Calendar);
    EXPECT_EQ(ViewEditTargetOf("Daily shifts & times"), ViewEditTarget::DailyShifts);
    EXPECT_EQ(ViewEditTargetOf(""), ViewEditTarget::None);
    EXPECT_EQ(ViewEditTargetOf("schedule"), ViewEditTarget::None);
}

TEST(HubView, MonthLabelAndAgentRows)
{
    // MonthLabel takes the name stored at gCurrentMonth and adds the year; AgentRowText gives
    // "Last, First" for an agent number.
    WorkingState s;
    s.gMonthName.Set(std::string("January"), 1);
    s.gCurrentMonth = 1;
    s.gCurrentYear = 2027;
    EXPECT_EQ(MonthLabel(s), "January 2027");
    s.gAgentCount = 1;
    s.ResetAgentTables();
    s.gAgentLastName.Set(std::string("Smith"), 1);
    s.gAgentFirstName.Set(std::string("Jane"), 1);
    EXPECT_EQ(AgentRowText(s, 1), "Smith, Jane");
}

// One-format print and export: only box n - 1 is ticked while the two
// commands run; the user's ticks come back afterwards.
TEST(HubView, PrintIndividualFormatTicksOneBoxAndRestores)
{
    // user is what the six boxes hold before the call, n the 1-based format to print, and during
    // the digits expected while the commands run; values other than 0 and 1, such as the 2 below,
    // come back unchanged.
    struct Case {
        std::array<int, 6> user;
        int n;
        std::string during;
    } cases[] = {
        {{1, 1, 1, 1, 1, 1}, 2, "010000"},
        {{0, 0, 0, 0, 0, 0}, 6, "000001"},
        {{1, 0, 2, 0, 1, 0}, 4, "000100"},
    };
    for (const auto& c : cases) {
        WorkingState s;
        s.gPrintBoxes = c.user;
        std::vector<std::string> seen;
        int refreshes = 0;
        // The callbacks are print, export and refresh; print runs before export and both see the
        // boxes and gPrinterFormat reduced to box n - 1, e.g. n = 4 gives "000100". Afterwards the
        // boxes are the user's again, gPrinterFormat is rebuilt from them, and refresh has run
        // twice.
        PrintIndividualFormat(
            s, c.n, [&] { seen.push_back("print " + PrintBoxDigits(s.gPrintBoxes) + " " + s.gPrinterFormat); },
            [&] { seen.push_back("export " + PrintBoxDigits(s.gPrintBoxes)); }, [&] { ++refreshes; });
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0], "print " + c.during + " " + c.during);
        EXPECT_EQ(seen[1], "export " + c.during);
        EXPECT_EQ(s.gPrintBoxes, c.user);
        EXPECT_EQ(s.gPrinterFormat, PrintBoxDigits(c.user));
        EXPECT_EQ(refreshes, 2);
    }
    WorkingState s;
    int runs = 0;
    // A format outside 1 to 6, here 7 and 0, runs neither command, and a null refresh callback is
    // accepted in that case.
    PrintIndividualFormat(
        s, 7, [&] { ++runs; }, [&] { ++runs; }, nullptr);
    PrintIndividualFormat(
        s, 0, [&] { ++runs; }, [&] { ++runs; }, nullptr);
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace kesta
