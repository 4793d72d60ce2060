/*
 * Checks the wizard's step and weekday-page logic without any window. It covers what the status
 * panel and buttons show at each step, how a page's hand-back moves between Sunday and Saturday,
 * and which shift a page's Next or Back complains about. It also covers when declined time
 * warnings ask to be kept, the texts that name a weekday or shift, and what storing a weekday
 * writes into the working state. Each test feeds a table of cases through one function and
 * compares the results.
 */
#include <gtest/gtest.h>

#include "core/calendar.h"
#include "wizard/weekday_page.h"
#include "wizard/wizard_steps.h"

namespace kesta::wizard {
namespace {

TEST(WizardSteps, StatusPanelAndButtonsPerStep)
{
    struct Case {
        WizardStep step;
        std::array<bool, 4> checks;
        int current;
        bool back;
        const char* next;
    } cases[] = {
        {WizardStep::Agents, {true, false, false, false}, 1, false, "&Next >"},
        {WizardStep::Shifts, {true, true, false, false}, 2, true, "&Next >"},
        // Row 3 carries the marker but never a check mark.
        {WizardStep::Final, {true, true, true, false}, 3, true, "&OK"},
    };
    for (const auto& c : cases) {
        // Across the three cases Back is enabled at every step but Agents, and the Next caption
        // reads &OK only at Final.
        const StepView v = ViewOfStep(c.step);
        EXPECT_EQ(v.checkShown, c.checks);
        EXPECT_EQ(v.currentRow, c.current);
        EXPECT_EQ(v.backEnabled, c.back);
        EXPECT_EQ(v.nextCaption, c.next);
    }
}

TEST(WizardSteps, PagesRunSundayToSaturday)
{
    struct Case {
        int day;
        int handBack;
        int next;
    } cases[] = {
        {0, DAY_PAGE_DONE, 1},
        {5, DAY_PAGE_DONE, 6},
        {6, DAY_PAGE_DONE, PAGES_FINISHED},
        {1, DAY_PAGE_BACK, 0},
        {6, DAY_PAGE_BACK, 5},
        {0, DAY_PAGE_ABORT, PAGES_ABORTED},
        {0, DAY_PAGE_BACK, 0},
        {3, DAY_PAGE_ABORT, PAGES_ABORTED},
    };
    // PageAfter maps the current day and the page's hand-back to the next day or a finishing code.
    // Done on day 6 gives PAGES_FINISHED, Back on day 0 stays at 0, and Abort gives PAGES_ABORTED
    // from any day.
    for (const auto& c : cases) EXPECT_EQ(PageAfter(c.day, c.handBack), c.next) << c.day << " " << c.handBack;
}

TEST(WizardPage, NextFindsTheFirstProblemBackTheLastEmptyShift)
{
    using P = TimeProblem;
    struct Case {
        std::vector<std::string> texts;
        int n;
        P::Kind kind;
        int shift;
        int lastEmpty;
    } cases[] = {
        {{"9am-5pm", "5pm-11pm"}, 2, P::None, 0, 0},
        {{"", "whenever"}, 2, P::Empty, 1, 1},
        {{"whenever", ""}, 2, P::Uninterpretable, 1, 2},
        {{"9am-1pm", "", "1pm-5pm", ""}, 4, P::Empty, 2, 4},
        {{"9am-1pm", "", "1pm-5pm", ""}, 1, P::None, 0, 0},  // only the count's shifts count
        {{"noon-MIDNIGHT"}, 1, P::Uninterpretable, 1, 0},    // ends on the next day
        {{"8am-noon"}, 1, P::None, 0, 0},
        {{}, 3, P::Empty, 1, 3},
    };
    // FirstTimeProblem gives the kind and 1-based shift of the earliest problem among the first n
    // texts, shift 0 when there is none. LastEmptyShift gives the highest empty shift within n, or
    // 0. A texts vector shorter than n counts its missing shifts as empty: {} with n 3 gives Empty
    // at shift 1 and last empty 3.
    for (const auto& c : cases) {
        const P p = FirstTimeProblem(c.texts, c.n);
        EXPECT_EQ(p.kind, c.kind) << testing::PrintToString(c.texts);
        EXPECT_EQ(p.shift, c.shift) << testing::PrintToString(c.texts);
        EXPECT_EQ(LastEmptyShift(c.texts, c.n), c.lastEmpty) << testing::PrintToString(c.texts);
    }
    // The shift whose text holds a character that would break the stored file lines (a bar, or a
    // control byte) comes back 1-based. With n 1 the second shift is not looked at, so the answer
    // is 0.
    EXPECT_EQ(FieldBreakingShift({"9am-5pm", "5pm|11pm"}, 2), 2);
    EXPECT_EQ(FieldBreakingShift({"9am-5pm", "5pm|11pm"}, 1), 0);
    EXPECT_EQ(FieldBreakingShift({"9am-5pm\x1b", "5pm-11pm"}, 2), 1);
}

TEST(WizardPage, DeclinedWarningsAskOnceWhetherToKeepThem)
{
    struct Case {
        int before;
        int after;
        bool ask;
    } cases[] = {{0, 1, false}, {1, 2, true}, {10, 11, false}, {11, 12, false}};
    // Each decline raises the counter by one, but only the step from 1 to 2 asks whether to keep
    // the warnings; from 10 or 11 it counts on silently.
    for (const auto& c : cases) {
        int w = c.before;
        EXPECT_EQ(DeclineTimeCorrection(w), c.ask) << c.before;
        EXPECT_EQ(w, c.after);
    }
    // Of the values shown, only TIME_WARNINGS_OFF silences the warnings; 0 and TIME_WARNINGS_KEPT
    // both still warn.
    EXPECT_FALSE(WarnsAboutTimes(TIME_WARNINGS_OFF));
    EXPECT_TRUE(WarnsAboutTimes(0));
    EXPECT_TRUE(WarnsAboutTimes(TIME_WARNINGS_KEPT));
}

TEST(WizardPage, TextsNameTheWeekdayAndShift)
{
    WorkingState s;
    InitCalendarTables(s);
    // The caption names the day before: day 1 gives Sunday, and day 0, with no day before it,
    // gives an empty caption.
    EXPECT_EQ(UseLastCaption(s, 1), "&Use Sunday");
    EXPECT_EQ(UseLastCaption(s, 0), "");
    EXPECT_EQ(ShiftsPerDayCaption(s, 6), "Number of shifts on Saturday");
    EXPECT_EQ(NoShiftsQuestion(s, 3),
              "If you proceed, no agents will receive shifts on Wednesday.  Are you sure you want to continue?");
    EXPECT_EQ(EmptyTimeMessage(2), "Please fill in the time for the second shift.");
    EXPECT_EQ(UninterpretableTimeText(6).substr(0, 38), "The time for the sixth shift could not");
}

TEST(WizardPage, StoreWritesTheCountsShiftsAndLeavesTheRest)
{
    WorkingState s;
    // Shift 3 of day 2 is seeded beforehand so the test can show that a count of 2 leaves it
    // alone.
    s.gShiftText.Set(std::string("old 3"), 2, 3);
    s.gShiftStaff.Set(2, 2, 3);
    s.gShiftStaff.Set(1, 2, 2);
    // Day 2 with a count of 2: the third text and staff choice lie beyond the count and are
    // ignored, and a staff choice of -1 keeps the value already stored.
    StoreWeekday(s, 2, 2, {"9am-1pm", "1pm-5pm", "ignored"}, {3, -1, 0});
    EXPECT_EQ(s.gShiftText(2, 1), "9am-1pm");
    EXPECT_EQ(s.gShiftText(2, 2), "1pm-5pm");
    EXPECT_EQ(s.gShiftStaff(2, 1), 3);
    EXPECT_EQ(s.gShiftStaff(2, 2), 1);  // no option chosen: unchanged
    EXPECT_EQ(s.gShiftText(2, 3), "old 3");
    EXPECT_EQ(s.gShiftStaff(2, 3), 2);
}

}  // namespace
}  // namespace kesta::wizard
