/*
 * Tests the month grid editor: where days sit in the 42-cell grid, the caption and log line of
 * each mode, the marks read from the stored tables, day presses, OK, the agent switch in vacation
 * mode, and Cancel. The grid has three modes (holidays, vacation days of gVacationAgent and noted
 * days), and each reads and writes its own table. PressDay changes only what is shown, logs it and
 * may prompt for a name. AcceptMonthGrid then writes the shown mark of every day into the mode's
 * table, logs, saves the working file and may offer to clear shifts on new holidays. A
 * DayNamesKept copy taken by KeepDayNames lets CancelMonthGrid put the names back.
 */
#include "editors/month_grid.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/display_names.h"
#include "core/schedule_file.h"
#include "core/text_utils.h"
#include "platform/scripted_services.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

TEST(MonthGridLayout, DaysSitInTheirCellsAndTheSixthRowOnlyWhenNeeded)
{
    const struct {
        int year, month;
        int firstCell, lastCell;
        int sixRows;
    } cases[] = {
        {2026, 2, 0, 27, 0},                       // February from a Sunday: four full rows
        {2027, 2, 1, 28, 0}, {2027, 3, 1, 31, 0},  // 31 days from a Monday
        {2027, 1, 5, 35, 1},                       // 31 days from a Friday: day 31 in cell 35
        {2024, 6, 6, 35, 1},                       // 30 days from a Saturday
        {2027, 5, 6, 36, 1},                       // 31 days from a Saturday: the one month using cell 36
    };
    // Cells count from 0 at the top left, so day 1 sits in the cell of the month's first weekday
    // and day d in that cell plus d - 1; January 2027 starts on a Friday, cell 5, so day 31 lands
    // in cell 35, the first cell of the sixth row, and gSixWeekMonth becomes 1.
    for (const auto& c : cases) {
        WorkingState s;
        InitCalendarTables(s);
        s.gCurrentMonth = c.month;
        s.gCurrentYear = c.year;
        ComputeMonthLayout(s);
        const int days = MonthGridDays(s);
        EXPECT_EQ(MonthGridCell(s, 1), c.firstCell) << c.year << "-" << c.month;
        EXPECT_EQ(MonthGridCell(s, days), c.lastCell) << c.year << "-" << c.month;
        EXPECT_EQ(s.gSixWeekMonth, c.sixRows) << c.year << "-" << c.month;
        // Outside the month's run every cell gives day 0, and inside it MonthGridDay and
        // MonthGridCell undo each other.
        for (int cell = 0; cell < MONTH_GRID_CELLS; ++cell) {
            const int day = MonthGridDay(s, cell);
            if (cell < c.firstCell || cell > c.lastCell)
                EXPECT_EQ(day, 0) << cell;
            else
                EXPECT_EQ(MonthGridCell(s, day), cell);
        }
    }
}

class MonthGridTest : public ::testing::Test {
protected:
    // Two agents, Ann Lee and Bob Moss, get display names, gVacationAgent starts at agent 1, and
    // the working file is saved once so later File() reads have content.
    MonthGridTest()
    {
        InitCalendarTables(s);
        s.gCurrentMonth = 3;
        s.gCurrentYear = 2027;
        ComputeMonthLayout(s);
        s.gIniFile = home.File("Kesta40.ini");
        s.gLogFile = home.File("Kesta40.log");
        s.gAgentCount = 2;
        s.ResetAgentTables();
        s.gAgentFirstName.Set(std::string("Ann"), 1);
        s.gAgentLastName.Set(std::string("Lee"), 1);
        s.gAgentFirstName.Set(std::string("Bob"), 2);
        s.gAgentLastName.Set(std::string("Moss"), 2);
        BuildAgentDisplayNames(s);
        s.ResetVacations();
        s.ResetRestrictions();
        s.gVacationAgent = 1;
        // An empty name saves to the working file at gIniFile.
        EXPECT_TRUE(SaveSchedule(s, ""));
    }

    std::string Log() const { return test::ReadAll(s.gLogFile); }
    std::string File() const { return test::ReadAll(s.gIniFile); }

    ScriptedPlatform platform;
    test::TempHome home;
    WorkingState s;
};

TEST_F(MonthGridTest, CaptionsAndOpeningLinesByMode)
{
    const struct {
        int mode;
        const char* caption;
        const char* log;
    } cases[] = {
        {HOLIDAY_MODE_HOLIDAYS, "March holidays", "Viewing holidays in March"},
        {HOLIDAY_MODE_VACATIONS, "Vacation days for Bob Moss", "Viewing vacation days for Bob Moss"},
        {HOLIDAY_MODE_NOTED_DAYS, "March noted days", "Viewing noted days in March"},
    };
    // Vacation mode names the agent picked by gVacationAgent, here Bob, while the title is the
    // month and the year in every mode.
    s.gVacationAgent = 2;
    for (const auto& c : cases) {
        s.gHolidayFormMode = c.mode;
        EXPECT_EQ(MonthGridCaption(s), c.caption);
        EXPECT_EQ(MonthGridOpeningLogLine(s), c.log);
        EXPECT_EQ(MonthGridTitle(s), "March 2027");
    }
}

TEST_F(MonthGridTest, StoredMarksFollowTheMode)
{
    s.gHolidayFlag.Set(1, 4);
    s.gNotedDayFlag.Set(1, 5);
    s.gVacation.Set(1, 6, 2);
    // Ann's day 7 must not show while Bob is the vacation agent.
    s.gVacation.Set(1, 7, 1);
    s.gHolidayFlag.Set(2, 8);  // only a stored 1 is a mark
    s.gVacationAgent = 2;
    const struct {
        int mode;
        int markedDay;
    } cases[] = {{HOLIDAY_MODE_HOLIDAYS, 4}, {HOLIDAY_MODE_VACATIONS, 6}, {HOLIDAY_MODE_NOTED_DAYS, 5}};
    for (const auto& c : cases) {
        s.gHolidayFormMode = c.mode;
        const DayMarksShown marks = StoredDayMarks(s);
        // marks is indexed by day with slot 0 unused, and exactly one day is true in each mode.
        for (int d = 0; d <= MAX_DAY; ++d) EXPECT_EQ(marks[static_cast<std::size_t>(d)], d == c.markedDay) << c.mode;
    }
}

TEST_F(MonthGridTest, MarkingAHolidayAsksForItsNameAndUnmarkingDoesNot)
{
    s.gHolidayFormMode = HOLIDAY_MODE_HOLIDAYS;
    platform.inputs.QueueAnswer("");  // Cancel
    // PressDay takes the day and whether it was shown marked; marking a holiday prompts for its
    // name, and Cancel makes it return false while still setting gSelectedDay.
    EXPECT_FALSE(PressDay(s, 17, false));
    EXPECT_EQ(s.gSelectedDay, 17);
    EXPECT_TRUE(s.gHolidayName(17).empty());
    platform.inputs.QueueAnswer("Parade");
    EXPECT_TRUE(PressDay(s, 17, false));
    EXPECT_EQ(s.gHolidayName(17), "Parade");
    // Unmarking returns false and asks nothing, so two prompts are made in all.
    EXPECT_FALSE(PressDay(s, 17, true));
    EXPECT_EQ(platform.inputs.prompts.size(), 2u);
    EXPECT_EQ(s.gHolidayName(17), "Parade");  // kept in memory; the flag decides what is saved
    EXPECT_EQ(s.gHolidayFlag(17), 0);         // nothing stored before OK

    const std::string log = Log();
    const auto selected = log.find("Selected March 17 as a holiday");
    ASSERT_NE(selected, std::string::npos) << log;
    // Searching again from just past the first hit finds a second "Selected" line, so the press
    // that was cancelled was logged as well.
    EXPECT_NE(log.find("Selected March 17 as a holiday", selected + 1), std::string::npos);
    EXPECT_NE(log.find("Naming the holiday on March 17 Parade"), std::string::npos);
    EXPECT_NE(log.find("Deselected March 17 as a holiday"), std::string::npos);
}

TEST_F(MonthGridTest, VacationDaysToggleWithoutAQuestionAndNotedDaysAsk)
{
    s.gHolidayFormMode = HOLIDAY_MODE_VACATIONS;
    // In vacation mode marking returns true and unmarking false, with no prompt either way.
    EXPECT_TRUE(PressDay(s, 3, false));
    EXPECT_FALSE(PressDay(s, 3, true));
    EXPECT_TRUE(platform.inputs.prompts.empty());

    s.gHolidayFormMode = HOLIDAY_MODE_NOTED_DAYS;
    platform.inputs.QueueAnswer("Audit");
    EXPECT_TRUE(PressDay(s, 14, false));
    EXPECT_EQ(s.gNotedDayText(14), "Audit");
    EXPECT_EQ(platform.inputs.prompts, (std::vector<std::string>{"Enter notes for March 14."}));

    const std::string log = Log();
    for (const char* line : {"Selected March 3 as a vacation day", "Deselected March 3 as a vacation day",
                             "Selected March 14 as a noted day"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(MonthGridTest, OKStoresEveryDayOfTheModeLogsAndSaves)
{
    // Days 2 and 31 are shown marked, while day 5, set in all three tables below, is not shown.
    DayMarksShown shown{};
    shown[2] = shown[31] = true;
    const struct {
        int mode;
        const char* logLine;  // nullptr: none
        const char* fileLine;
    } cases[] = {
        {HOLIDAY_MODE_HOLIDAYS, "Saving holidays for March", "31="},
        {HOLIDAY_MODE_VACATIONS, nullptr, "=1|31"},
        {HOLIDAY_MODE_NOTED_DAYS, "Saving noted days for March", "31="},
    };
    for (const auto& c : cases) {
        // Each mode works on its own copy, so one case's stores cannot carry into the next.
        WorkingState t = s;
        t.gHolidayFormMode = c.mode;
        t.gHolidayFlag.Set(1, 5);  // a stored mark that was taken off on screen
        t.gVacation.Set(1, 5, 1);
        t.gNotedDayFlag.Set(1, 5);
        // Dirty is reset first so the check shows that AcceptMonthGrid itself sets it.
        t.gDirty = DirtyState::Clean;
        const std::size_t logBefore = Log().size();
        AcceptMonthGrid(t, shown);
        EXPECT_EQ(t.gDirty, DirtyState::Dirty);
        const DayMarksShown stored = StoredDayMarks(t);
        // Day 5 was stored but is not shown, so OK removes it: every day of the mode is rewritten
        // from shown, not only the days pressed.
        for (int d = 1; d <= 31; ++d) EXPECT_EQ(stored[static_cast<std::size_t>(d)], d == 2 || d == 31) << d;
        const std::string added = Log().substr(logBefore);
        if (c.logLine)
            EXPECT_NE(added.find(c.logLine), std::string::npos) << added;
        else
            EXPECT_TRUE(added.empty()) << added;
        EXPECT_NE(File().find(c.fileLine), std::string::npos) << c.mode;
    }
}

// Marking a holiday on a day the schedule already gives to agents: OK says
// so and offers to clear those shifts. "Leave empty" is nobody's shift, and a
// day that was a holiday already is not asked about again.
TEST_F(MonthGridTest, ANewHolidayHoldingAgentsOffersToClearTheirShifts)
{
    for (int wd = 0; wd <= 6; ++wd) {
        s.gShiftCount.Set(1, wd);
        s.gShiftStaff.Set(1, wd, 1);  // two agents
    }
    // Day 3 holds Lee, day 10 holds only LEAVE_EMPTY, day 17 holds LEAVE_EMPTY plus Moss in the
    // second slot, day 24 holds Lee but is already a holiday, and day 25 holds Moss but is not
    // shown marked.
    const auto fill = [](WorkingState& t) {
        t.gSchedule.Reset();
        t.gSchedule.Set(std::string("Lee"), 3, 1, 0);
        t.gSchedule.Set(std::string(LEAVE_EMPTY), 10, 1, 0);
        t.gSchedule.Set(std::string(LEAVE_EMPTY), 17, 1, 0);
        t.gSchedule.Set(std::string("Moss"), 17, 1, 1);
        t.gSchedule.Set(std::string("Lee"), 24, 1, 0);   // a holiday already
        t.gSchedule.Set(std::string("Moss"), 25, 1, 0);  // not marked
        t.gHolidayFlag.Set(1, 24);
        t.gScheduleExists = 1;
        t.gHolidayFormMode = HOLIDAY_MODE_HOLIDAYS;
    };
    DayMarksShown shown{};
    shown[3] = shown[10] = shown[17] = shown[24] = true;
    // Of the four shown days only 3 and 17 are new holidays with a real agent, so the question
    // names just those two.
    const std::string question = WrapMessage(
        "March 3 and 17 are now holidays, but agents are assigned to them in the current schedule.  Do you want to "
        "clear their shifts on those days?");

    const struct {
        const char* name;
        int mode, scheduleExists;
        std::optional<int> answer;  // none: no question
        bool cleared;
    } cases[] = {
        {"Yes clears", HOLIDAY_MODE_HOLIDAYS, 1, ANSWER_YES, true},
        {"No keeps", HOLIDAY_MODE_HOLIDAYS, 1, ANSWER_NO, false},
        {"no schedule", HOLIDAY_MODE_HOLIDAYS, 0, std::nullopt, false},
        {"noted days", HOLIDAY_MODE_NOTED_DAYS, 1, std::nullopt, false},
    };
    // Yes empties the agents on 3 and 17 but keeps LEAVE_EMPTY, and days 24 and 25 keep their
    // agents in every case; without a schedule, or in noted-day mode, nothing is asked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkingState t = s;
        fill(t);
        t.gHolidayFormMode = c.mode;
        t.gScheduleExists = c.scheduleExists;
        platform.messages.asked.clear();
        if (c.answer) platform.messages.QueueAnswer(*c.answer);
        const std::size_t logBefore = Log().size();
        AcceptMonthGrid(t, shown);
        if (c.answer) {
            ASSERT_EQ(platform.messages.asked.size(), 1u);
            EXPECT_EQ(platform.messages.asked[0].text, question);
            EXPECT_EQ(platform.messages.asked[0].style, MSG_YES_NO | MSG_QUESTION | MSG_DEFAULT_BUTTON2);
        } else {
            EXPECT_TRUE(platform.messages.asked.empty());
        }
        EXPECT_EQ(t.gSchedule(3, 1, 0), c.cleared ? "" : "Lee");
        EXPECT_EQ(t.gSchedule(17, 1, 1), c.cleared ? "" : "Moss");
        EXPECT_EQ(t.gSchedule(17, 1, 0), LEAVE_EMPTY);
        EXPECT_EQ(t.gSchedule(24, 1, 0), "Lee");
        EXPECT_EQ(t.gSchedule(25, 1, 0), "Moss");
        EXPECT_EQ(Log().find("Cleared the shifts on March 3 and 17", logBefore) != std::string::npos, c.cleared);
        if (c.mode == HOLIDAY_MODE_HOLIDAYS) {
            EXPECT_EQ(t.gHolidayFlag(17), 1) << "marked with either answer";
        }
    }
}

TEST_F(MonthGridTest, TheQuestionNamesEveryNewHoliday)
{
    const struct {
        std::vector<int> days;
        const char* text;
    } cases[] = {
        {{17},
         "March 17 is now a holiday, but agents are assigned to it in the current schedule.  Do you want to clear "
         "their shifts on that day?"},
        {{3, 17, 24},
         "March 3, 17 and 24 are now holidays, but agents are assigned to them in the current schedule.  Do you want "
         "to clear their shifts on those days?"},
    };
    // A single day takes the singular wording, and several days are joined by commas with "and"
    // before the last.
    for (const auto& c : cases) EXPECT_EQ(ClearHolidayShiftsQuestion(s, c.days), c.text);
}

TEST_F(MonthGridTest, ChoosingAnotherAgentStoresAndSavesTheShownDaysFirst)
{
    s.gHolidayFormMode = HOLIDAY_MODE_VACATIONS;
    s.gDirty = DirtyState::Clean;
    DayMarksShown shown{};
    shown[9] = true;

    // The third argument is the picked list row, agent number minus one, so 0 is agent 1, who is
    // already shown, and -1 is no pick; both return false and store nothing.
    EXPECT_FALSE(ChooseVacationAgent(s, shown, 0));   // the agent shown
    EXPECT_FALSE(ChooseVacationAgent(s, shown, -1));  // nothing picked
    EXPECT_EQ(s.gDirty, DirtyState::Clean);
    EXPECT_EQ(s.gVacation(9, 1), 0);

    // Picking row 1 first stores the shown day 9 for agent 1, marks the state dirty and saves, and
    // only then switches to agent 2.
    EXPECT_TRUE(ChooseVacationAgent(s, shown, 1));
    EXPECT_EQ(s.gVacationAgent, 2);
    EXPECT_EQ(s.gDirty, DirtyState::Dirty);
    EXPECT_EQ(s.gVacation(9, 1), 1);
    EXPECT_NE(File().find("1=1|9"), std::string::npos);
    EXPECT_EQ(Log().find("Viewing"), std::string::npos);  // a switch logs nothing
}

// Cancel puts back from memory the names the grid's prompts wrote, in the
// grid's own mode only; whatever else is unsaved (here a report box and a
// failed save of the working file) stays as it is.
TEST_F(MonthGridTest, CancelPutsBackTheNamesItWroteAndNothingElse)
{
    // Both modes run on the same state, so each pass resets the other table, the print box and the
    // save-failure flag at its end.
    for (const int mode : {HOLIDAY_MODE_HOLIDAYS, HOLIDAY_MODE_NOTED_DAYS}) {
        SCOPED_TRACE(mode);
        s.gHolidayFormMode = mode;
        s.gHolidayFlag.Set(1, 1);
        s.gHolidayName.Set(std::string("New Year"), 1);
        s.gNotedDayText.Set(std::string("Audit"), 1);
        ASSERT_TRUE(SaveSchedule(s, ""));
        s.gPrintBoxes[4] = 1;
        s.gWorkingFileSaveFailed = true;
        // KeepDayNames copies the names after the save, and CancelMonthGrid restores only the
        // mode's table from that copy, even removing day 17's new name.
        const DayNamesKept kept = KeepDayNames(s);
        Table1<std::string>& names = mode == HOLIDAY_MODE_HOLIDAYS ? s.gHolidayName : s.gNotedDayText;
        Table1<std::string>& other = mode == HOLIDAY_MODE_HOLIDAYS ? s.gNotedDayText : s.gHolidayName;
        names.Set(std::string("Renamed"), 1);
        names.Set(std::string("Parade"), 17);
        other.Set(std::string("Elsewhere"), 2);  // no prompt of this grid writes it
        CancelMonthGrid(s, kept);
        EXPECT_EQ(names(1), mode == HOLIDAY_MODE_HOLIDAYS ? "New Year" : "Audit");
        EXPECT_TRUE(names(17).empty());
        EXPECT_EQ(other(2), "Elsewhere");
        EXPECT_EQ(s.gPrintBoxes[4], 1);
        EXPECT_TRUE(s.gWorkingFileSaveFailed);
        // Agent display names stay as they were built.
        EXPECT_EQ(s.gAgentDisplayName(2), "Moss");
        other.Set(std::string(), 2);
        s.gPrintBoxes[4] = 0;
        s.gWorkingFileSaveFailed = false;
    }
}

}  // namespace
}  // namespace kesta
