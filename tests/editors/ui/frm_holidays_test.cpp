/*
 * Drives the month-grid window through its widgets in its three modes (holidays, vacation days and
 * noted days). It checks what the window shows, how presses mark and name days, and what OK and
 * Cancel leave in the working state, the working file and the log. The fixture sets March 2027
 * with six agents and two shifts on every weekday, then saves so the file exists before any window
 * opens. The fixture's hub records the calls the window makes on it, and the fixture's platform
 * answers its prompts and messages from queued answers. The last tests pass the stored marks to
 * the generation engines, the verifier and the calendar view.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>

#include <cstdlib>
#include <string>

#include "app/kesta_program.h"
#include "core/calendar.h"
#include "core/display_names.h"
#include "core/schedule_file.h"
#include "core/text_utils.h"
#include "editors/month_grid.h"
#include "editors/ui/frmHolidays.h"
#include "generation/calendar_cells.h"
#include "generation/serial.h"
#include "generation/shuffled.h"
#include "generation/smart_random.h"
#include "generation/ui/frmWholeCalendar.h"
#include "generation/verifier.h"
#include "tests/editors/ui/editor_windows.h"
#include "tests/generation/month_fixture.h"
#include "tests/support/hub_fixture.h"

namespace kesta {
namespace {

class FrmHolidaysTest : public test::HubFixture {
protected:
    // Every test starts from March 2027, which begins on a Monday, so day 1 sits in grid cell 1
    // and day 17 in cell 17.
    FrmHolidaysTest()
    {
        SetMonth(2027, 3);
        test::AddAgents(s, 6);
        BuildAgentDisplayNames(s);
        s.ResetVacations();
        s.ResetRestrictions();
        // Two shifts on every weekday, with texts set just below for both of them.
        testing::SetEveryDay(s, 2, 1);
        for (int w = 0; w <= 6; ++w) {
            s.gShiftText.Set(std::string("9am-1pm"), w, 1);
            s.gShiftText.Set(std::string("1pm-5pm"), w, 2);
        }
        // The agent a vacation-mode window opens on, shown as the first entry of the chooser.
        s.gVacationAgent = 1;
        // Writes the working file that File() reads and that OK later updates.
        EXPECT_TRUE(SaveSchedule(s, ""));
    }

    // Changing the month needs the layout recomputed, since MonthGridCell and MonthGridDays read
    // it to place and count the days.
    void SetMonth(int year, int month)
    {
        s.gCurrentYear = year;
        s.gCurrentMonth = month;
        ComputeMonthLayout(s);
    }

    frmHolidays* Open(int mode) { return frmHolidays::Open(s, mode, s.gVacationAgent); }

    // Looks up a box by grid cell, not by day; Press and Marked turn a day into its cell through
    // MonthGridCell.
    static QLabel* Box(QWidget* w, int cell) { return w->findChild<QLabel*>(QString("labDay%1").arg(cell)); }

    // Presses the box of a day of the working month.
    void Press(QWidget* w, int day, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(Box(w, MonthGridCell(s, day)), button);
    }

    bool Marked(QWidget* w, int day) { return Box(w, MonthGridCell(s, day))->property("marked").toBool(); }

    // Both read the whole file afresh on each call, so a find sees everything written so far.
    std::string Log() const { return test::ReadAll(s.gLogFile); }
    std::string File() const { return test::ReadAll(s.gIniFile); }

    test::RecordingHub hub;
};

TEST_F(FrmHolidaysTest, OnlyTheMonthsDaysShowInTheirCells)
{
    // lastCell is where the month's last day lands, and the cells from day 1's cell up to it are
    // the only visible ones. January 2027 begins on a Friday, so its days run from cell 5 to 35.
    // May 2027 begins on a Saturday, so its days run from 6 to 36. February 2026 begins on a
    // Sunday, so its days run from 0 to 27.
    const struct {
        int year, month;
        int lastCell;
    } cases[] = {
        {2026, 2, 27},  // February from a Sunday: five rows
        {2027, 1, 35},  // day 31 in cell 35
        {2027, 5, 36},  // day 31 in cell 36
    };
    for (const auto& c : cases) {
        SetMonth(c.year, c.month);
        // A QPointer, so the checks after Cancel do not touch a deleted window.
        QPointer<frmHolidays> w = Open(HOLIDAY_MODE_HOLIDAYS);
        const int first = MonthGridCell(s, 1);
        for (int cell = 0; cell < MONTH_GRID_CELLS; ++cell)
            EXPECT_EQ(Box(w, cell)->isVisible(), cell >= first && cell <= c.lastCell) << c.month << " " << cell;
        // A box's text is an empty first line followed by the day number.
        EXPECT_EQ(Box(w, first)->text(), "\n1");
        EXPECT_EQ(Box(w, c.lastCell)->text(), QString("\n%1").arg(MonthGridDays(s)));
        EXPECT_EQ(w->findChild<QGroupBox*>("fraMonth")->title().toStdString(), s.gMonthName(c.month) + " holidays");
        EXPECT_EQ(w->findChild<QLabel*>("labMonth")->text().toStdString(),
                  s.gMonthName(c.month) + " " + std::to_string(c.year));
        // The agent chooser belongs to vacation mode only.
        EXPECT_FALSE(w->findChild<QComboBox*>("cmbAgent")->isVisible());
        test::ClickButton(w, "cmdCancel");
        EXPECT_TRUE(test::Gone(w));
    }
}

TEST_F(FrmHolidaysTest, AFiveRowMonthHasAShorterLowerFrameAndHigherButtons)
{
    struct Layout {
        int frameTop, frameHeight, agentTop, okTop, cancelTop;
    };
    // Opens in vacation mode so the agent chooser is placed, and closes each window before the
    // next month is measured.
    auto layoutOf = [this](int year, int month) {
        SetMonth(year, month);
        frmHolidays* w = Open(HOLIDAY_MODE_VACATIONS);
        const auto* frame = w->findChild<QGroupBox*>("fraMonth");
        const Layout l{frame->y(), frame->height(), w->findChild<QComboBox*>("cmbAgent")->y(),
                       w->findChild<QPushButton*>("cmdOK")->y(), w->findChild<QPushButton*>("cmdCancel")->y()};
        test::ClickButton(w, "cmdCancel");
        return l;
    };
    const Layout six = layoutOf(2027, 1);
    const Layout five = layoutOf(2026, 2);
    // The frame moves down 20 and loses 41 in height, so its bottom rises 41 - 20 = 21. That is
    // the same 21 the chooser and both buttons move up.
    EXPECT_EQ(five.frameTop - six.frameTop, 20);
    EXPECT_EQ(six.frameHeight - five.frameHeight, 41);
    EXPECT_EQ(six.agentTop - five.agentTop, 21);
    EXPECT_EQ(six.okTop - five.okTop, 21);
    EXPECT_EQ(six.cancelTop - five.cancelTop, 21);
}

TEST_F(FrmHolidaysTest, OpensOverTheHubWithItsLogLine)
{
    platform.busy.SetBusy(true);  // the hub's button set the hourglass
    QPointer<frmHolidays> w = Open(HOLIDAY_MODE_NOTED_DAYS);
    EXPECT_TRUE(w->isVisible());
    // Opening clears the busy state and asks the hub to disable itself and then hide; the window
    // takes the hub's caption.
    EXPECT_FALSE(platform.busy.IsBusy());
    EXPECT_EQ(hub.calls, (std::vector<std::string>{"disable", "hide"}));
    EXPECT_EQ(w->windowTitle().toStdString(), hub.placement.caption);
    EXPECT_EQ(w->findChild<QGroupBox*>("fraMonth")->title(), "March noted days");
    // The opening log line names the mode and the month.
    EXPECT_NE(Log().find("Viewing noted days in March"), std::string::npos);
    EXPECT_FALSE(w->close());  // only its own buttons close it
    test::ClickButton(w, "cmdOK");
    EXPECT_TRUE(test::Gone(w));
    // OK hands control back to the hub.
    EXPECT_EQ(hub.calls.back(), "return");
}

TEST_F(FrmHolidaysTest, APromptAnsweredWithCancelLeavesTheDayUnmarkedAndANameMarksIt)
{
    frmHolidays* w = Open(HOLIDAY_MODE_HOLIDAYS);
    // This queued answer stands for the prompt closed with Cancel. The press is still logged as a
    // selection, but the day stays unmarked.
    platform.inputs.QueueAnswer("");
    Press(w, 17);
    EXPECT_FALSE(Marked(w, 17));
    EXPECT_NE(Log().find("Selected March 17 as a holiday"), std::string::npos);

    // A named answer marks the day and stores the name in gHolidayName at once, while gHolidayFlag
    // waits for OK.
    platform.inputs.QueueAnswer("Parade");
    Press(w, 17, Qt::RightButton);  // any button
    EXPECT_TRUE(Marked(w, 17));
    EXPECT_EQ(s.gHolidayName(17), "Parade");
    EXPECT_EQ(platform.inputs.prompts.back(), "Enter the name of the holiday on March 17.");
    EXPECT_EQ(s.gHolidayFlag(17), 0);  // not before OK

    // OK copies the marks into gHolidayFlag, sets gHasHolidays and the dirty state, writes the day
    // with its name to the file and logs the save.
    test::ClickButton(w, "cmdOK");
    EXPECT_EQ(s.gHolidayFlag(17), 1);
    EXPECT_EQ(s.gHasHolidays, 1);
    EXPECT_EQ(s.gDirty, DirtyState::Dirty);
    EXPECT_NE(File().find("17=Parade"), std::string::npos);
    EXPECT_NE(Log().find("Saving holidays for March"), std::string::npos);
}

// A double-click reaches a box as press, release, double-click, release: the
// press marks or unmarks the box, the double-click must not undo it.
TEST_F(FrmHolidaysTest, ADoubleClickIsOnePress)
{
    // prompts is 0 for vacation days, which ask for no name, and 1 for the two modes that do.
    const struct {
        int mode;
        const char* kind;
        int prompts;  // name questions when the day is marked
    } cases[] = {
        {HOLIDAY_MODE_VACATIONS, " as a vacation day", 0},
        {HOLIDAY_MODE_HOLIDAYS, " as a holiday", 1},
        {HOLIDAY_MODE_NOTED_DAYS, " as a noted day", 1},
    };
    // Counts every place the line appears in the log, so a second Selected or Deselected entry for
    // the same day would show up.
    auto count = [this](const std::string& line) {
        const std::string log = Log();
        int n = 0;
        for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
        return n;
    };
    // Through the window, as the system delivers a double-click.
    auto doubleClick = [](QWidget* w, QLabel* box) {
        // Sends the double-click to the window at the box's centre, so Qt delivers press, release,
        // double-click and release to the box as it would for a real one.
        QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {}, box->mapTo(w, box->rect().center()));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        frmHolidays* w = Open(c.mode);
        QLabel* box = Box(w, MonthGridCell(s, 12));
        // Cleared so the size check counts only this case's prompts.
        platform.inputs.prompts.clear();
        if (c.prompts) platform.inputs.QueueAnswer("Fair");
        doubleClick(w, box);
        EXPECT_TRUE(Marked(w, 12));
        EXPECT_EQ(static_cast<int>(platform.inputs.prompts.size()), c.prompts);
        EXPECT_EQ(count(std::string("Selected March 12") + c.kind), 1);
        EXPECT_EQ(count(std::string("Deselected March 12") + c.kind), 0);

        doubleClick(w, box);
        EXPECT_FALSE(Marked(w, 12));
        EXPECT_EQ(count(std::string("Deselected March 12") + c.kind), 1);
        test::ClickButton(w, "cmdOK");
        // Marked and then unmarked, the day is stored unmarked after OK.
        EXPECT_FALSE(StoredDayMarks(s)[12]);
    }

    // Event by event: only the press changes the box.
    frmHolidays* w = Open(HOLIDAY_MODE_VACATIONS);
    QLabel* box = Box(w, MonthGridCell(s, 5));
    QTest::mousePress(box, Qt::LeftButton);
    EXPECT_TRUE(Marked(w, 5));
    QTest::mouseRelease(box, Qt::LeftButton);
    QTest::mouseEvent(QTest::MouseDClick, box, Qt::LeftButton, {}, QPoint());
    QTest::mouseRelease(box, Qt::LeftButton);
    EXPECT_TRUE(Marked(w, 5));
    // A double-click whose press went elsewhere still counts once.
    QTest::mouseDClick(Box(w, MonthGridCell(s, 6)), Qt::LeftButton);
    EXPECT_TRUE(Marked(w, 6));
    test::ClickButton(w, "cmdCancel");
}

TEST_F(FrmHolidaysTest, DeselectingANamedHolidayDropsItFromTheFileAtOK)
{
    // Day 1 starts as a named holiday saved in the file, and it is the month's only holiday.
    s.gHolidayFlag.Set(1, 1);
    s.gHolidayName.Set(std::string("New Year"), 1);
    ASSERT_TRUE(SaveSchedule(s, ""));
    frmHolidays* w = Open(HOLIDAY_MODE_HOLIDAYS);
    EXPECT_TRUE(Marked(w, 1));
    Press(w, 1);
    EXPECT_FALSE(Marked(w, 1));
    // Unmarking asks for nothing.
    EXPECT_TRUE(platform.inputs.prompts.empty());
    test::ClickButton(w, "cmdOK");
    EXPECT_EQ(s.gHolidayFlag(1), 0);
    EXPECT_EQ(File().find("New Year"), std::string::npos);
    // With no holiday left, gHasHolidays drops to 0 and the name leaves the file.
    EXPECT_EQ(s.gHasHolidays, 0);
}

TEST_F(FrmHolidaysTest, CancelDropsMarksAndNamesNotSaved)
{
    // Starting clean shows that Cancel leaves the dirty state as it was.
    s.gDirty = DirtyState::Clean;
    frmHolidays* w = Open(HOLIDAY_MODE_NOTED_DAYS);
    platform.inputs.QueueAnswer("Audit");
    Press(w, 14);
    // The name reaches the working state at the press, so Cancel has to take it back out.
    EXPECT_EQ(s.gNotedDayText(14), "Audit");
    test::ClickButton(w, "cmdCancel");
    EXPECT_TRUE(s.gNotedDayText(14).empty());
    EXPECT_EQ(s.gNotedDayFlag(14), 0);
    EXPECT_EQ(s.gDirty, DirtyState::Clean);
    EXPECT_EQ(hub.calls.back(), "return");
}

TEST_F(FrmHolidaysTest, VacationDaysOfTheFirstAgentSurviveSwitchingAndCancel)
{
    // Agent 2 has day 20 stored; gVacation takes the value, then the day, then the agent.
    s.gVacationAgent = 1;
    s.gVacation.Set(1, 20, 2);
    ASSERT_TRUE(SaveSchedule(s, ""));
    s.gDirty = DirtyState::Clean;
    frmHolidays* w = Open(HOLIDAY_MODE_VACATIONS);
    auto* agents = w->findChild<QComboBox*>("cmbAgent");
    ASSERT_TRUE(agents->isVisible());
    // One entry per agent, with agent 1 at index 0.
    ASSERT_EQ(agents->count(), 6);
    EXPECT_EQ(agents->currentIndex(), 0);
    EXPECT_EQ(w->findChild<QGroupBox*>("fraMonth")->title(), "Vacation days for Pat Agent101");

    Press(w, 3);
    Press(w, 4);
    EXPECT_TRUE(Marked(w, 3));
    EXPECT_TRUE(platform.inputs.prompts.empty());
    agents->setCurrentIndex(0);  // the same agent: nothing happens
    EXPECT_EQ(s.gDirty, DirtyState::Clean);

    // Index 1 is agent 2. The switch stores agent 1's days 3 and 4 and marks the state dirty
    // before agent 2's days load, so Cancel afterwards drops only the press on day 5.
    agents->setCurrentIndex(1);
    EXPECT_EQ(s.gVacationAgent, 2);
    EXPECT_EQ(s.gDirty, DirtyState::Dirty);
    EXPECT_EQ(w->findChild<QGroupBox*>("fraMonth")->title(), "Vacation days for Pat Agent102");
    EXPECT_FALSE(Marked(w, 3));
    EXPECT_TRUE(Marked(w, 20));  // agent 2's stored day
    Press(w, 5);
    test::ClickButton(w, "cmdCancel");

    EXPECT_EQ(s.gVacation(3, 1), 1);
    EXPECT_EQ(s.gVacation(4, 1), 1);
    EXPECT_EQ(s.gVacation(5, 2), 0);
    EXPECT_EQ(s.gVacation(20, 2), 1);
    EXPECT_EQ(s.gDirty, DirtyState::Dirty);
    // The switch stores days without writing a Saving line to the log.
    EXPECT_EQ(Log().find("Saving"), std::string::npos);
}

TEST_F(FrmHolidaysTest, OKInVacationModeStoresTheShownAgentAndLogsNothingOfItsOwn)
{
    // Agent 3 opens preselected at index 2.
    s.gVacationAgent = 3;
    frmHolidays* w = Open(HOLIDAY_MODE_VACATIONS);
    EXPECT_EQ(w->findChild<QComboBox*>("cmbAgent")->currentIndex(), 2);
    Press(w, 31);
    const std::size_t before = Log().size();
    test::ClickButton(w, "cmdOK");
    EXPECT_EQ(s.gVacation(31, 3), 1);
    EXPECT_EQ(s.gHasVacations, 1);
    // OK stores the shown agent's day and sets gHasVacations, but adds nothing to the log in this
    // mode.
    EXPECT_EQ(Log().size(), before);
}

TEST_F(FrmHolidaysTest, EnterPressesOKAndEscapeCancel)
{
    // Escape acts as Cancel and Return as OK; the QPointer is reused for the second window.
    QPointer<frmHolidays> w = Open(HOLIDAY_MODE_VACATIONS);
    Press(w, 2);
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(test::Gone(w));
    EXPECT_EQ(s.gVacation(2, 1), 0);

    w = Open(HOLIDAY_MODE_VACATIONS);
    Press(w, 2);
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_TRUE(test::Gone(w));
    EXPECT_EQ(s.gVacation(2, 1), 1);
}

// Holidays and vacation days marked in the grid are what every engine works from.
TEST_F(FrmHolidaysTest, MarksMadeHereReachTheEngines)
{
    frmHolidays* w = Open(HOLIDAY_MODE_HOLIDAYS);
    // Names are answered in press order: day 10, then day 17.
    platform.inputs.QueueAnswer("Office Holiday");
    platform.inputs.QueueAnswer("St. Patrick's Day");
    Press(w, 10);
    Press(w, 17);
    test::ClickButton(w, "cmdOK");

    s.gVacationAgent = 2;
    w = Open(HOLIDAY_MODE_VACATIONS);
    for (int d = 3; d <= 9; ++d) Press(w, d);
    // Index 3 is agent 4. Switching stores agent 2's days 3 to 9 before agent 4 gets days 22 and
    // 23.
    w->findChild<QComboBox*>("cmbAgent")->setCurrentIndex(3);
    Press(w, 22);
    Press(w, 23);
    test::ClickButton(w, "cmdOK");
    ASSERT_EQ(s.gVacation(5, 2), 1);
    ASSERT_EQ(s.gVacation(23, 4), 1);
    ASSERT_EQ(s.gHolidayFlag(17), 1);

    // Takes the engine's name for its messages. It expects nobody on vacation at work, no filled
    // holiday, no unfilled shift, agent 2 off days 3 to 9 and both holidays empty.
    auto check = [this](const char* engine) {
        const MonthReport report = VerifyMonth(s);
        EXPECT_TRUE(report.onVacation.empty()) << engine;
        EXPECT_TRUE(report.filledHolidays.empty()) << engine;
        EXPECT_TRUE(report.unfilled.empty()) << engine;
        for (int d = 3; d <= 9; ++d)
            for (int sh = 1; sh <= 2; ++sh) EXPECT_NE(testing::AgentAt(s, d, sh, 0), 2) << engine << " day " << d;
        for (int sh = 1; sh <= 2; ++sh) {
            EXPECT_TRUE(s.gSchedule(10, sh, 0).empty()) << engine;
            EXPECT_TRUE(s.gSchedule(17, sh, 0).empty()) << engine;
        }
    };
    test::RunEveryEngine(s, check);
}

// A holiday marked after generating: OK names the days that hold agents and
// offers to clear their shifts. No keeps the agents, and the calendar shows
// them beside the holiday as the reports and the mail send them; Yes empties
// the day. A day that was a holiday already is not asked about again.
TEST_F(FrmHolidaysTest, AHolidayMarkedAfterGeneratingOffersToClearItsShifts)
{
    // A fixed seed makes the generated month the same on every run, so day 17's first shift has an
    // agent to keep.
    testing::SeededRandom random(3);
    SilentObserver observer;
    GenerateSmartRandom(s, random, observer);
    // Marks the month as generated, which is what makes OK ask about holidays that hold agents.
    s.gScheduleExists = 1;
    const std::string kept = s.gSchedule(17, 1, 0);
    ASSERT_FALSE(kept.empty());

    frmHolidays* w = Open(HOLIDAY_MODE_HOLIDAYS);
    platform.inputs.QueueAnswer("Office Holiday");
    platform.inputs.QueueAnswer("St. Patrick's Day");
    Press(w, 10);
    Press(w, 17);
    // No keeps the agents assigned on both days.
    platform.messages.QueueAnswer(ANSWER_NO);
    test::ClickButton(w, "cmdOK");
    ASSERT_EQ(platform.messages.asked.size(), 1u);
    // Both new holidays go in one question, their days joined as "10 and 17".
    EXPECT_EQ(platform.messages.asked[0].text,
              WrapMessage("March 10 and 17 are now holidays, but agents are assigned to them in the current schedule. "
                          " Do you want to clear their shifts on those days?"));
    // The second button, No, is the default.
    EXPECT_EQ(platform.messages.asked[0].style, MSG_YES_NO | MSG_QUESTION | MSG_DEFAULT_BUTTON2);
    EXPECT_EQ(s.gHolidayFlag(17), 1);
    EXPECT_EQ(s.gSchedule(17, 1, 0), kept);
    // The calendar cell lists the kept agent and shows the holiday's name as its text.
    const CellContent cell = CalendarCellContent(s, 17);
    ASSERT_FALSE(cell.nameLines.empty());
    EXPECT_EQ(cell.nameLines[0], kept);
    EXPECT_EQ(cell.text, "St. Patrick's Day");

    // Day 17 is a holiday already, so only day 24 is asked about, in the singular form, and Yes
    // empties both of its shifts.
    w = Open(HOLIDAY_MODE_HOLIDAYS);
    platform.inputs.QueueAnswer("Audit");
    Press(w, 24);
    platform.messages.QueueAnswer(ANSWER_YES);
    test::ClickButton(w, "cmdOK");
    ASSERT_EQ(platform.messages.asked.size(), 2u);
    EXPECT_EQ(platform.messages.asked[1].text.rfind("March 24 is now a holiday,", 0), 0u);
    for (int sh = 1; sh <= 2; ++sh) EXPECT_TRUE(s.gSchedule(24, sh, 0).empty()) << sh;
    EXPECT_EQ(s.gSchedule(17, 1, 0), kept);
    EXPECT_EQ(CalendarCellText(s, 24), "\r\r\r\r\rAudit");
}

// The hub's buttons open the grid through the program's command, which sets
// the mode and, for vacation days, the agent the grid loads.
TEST_F(FrmHolidaysTest, TheProgramsCommandOpensItInTheModeForTheAgent)
{
    KestaProgram program(s);
    // In holiday mode the agent argument 0 leaves gVacationAgent at the fixture's 1.
    program.Commands().OpenMonthGrid(s, HOLIDAY_MODE_HOLIDAYS, 0);
    frmHolidays* w = test::ShownWindow<frmHolidays>();
    ASSERT_TRUE(w);
    EXPECT_EQ(s.gHolidayFormMode, HOLIDAY_MODE_HOLIDAYS);
    EXPECT_EQ(s.gVacationAgent, 1);
    test::ClickButton(w, "cmdCancel");

    // In vacation mode the command sets gVacationAgent to the agent passed.
    program.Commands().OpenMonthGrid(s, HOLIDAY_MODE_VACATIONS, 2);
    w = test::ShownWindow<frmHolidays>();
    ASSERT_TRUE(w);
    EXPECT_EQ(s.gHolidayFormMode, HOLIDAY_MODE_VACATIONS);
    EXPECT_EQ(s.gVacationAgent, 2);
    test::ClickButton(w, "cmdCancel");
}

// Pictures of the three modes for a person to look at (KESTA_SCREENSHOT_DIR).
TEST_F(FrmHolidaysTest, Screenshots)
{
    const char* shots = std::getenv("KESTA_SCREENSHOT_DIR");
    if (!shots) GTEST_SKIP() << "KESTA_SCREENSHOT_DIR not set";
    s.gHolidayFlag.Set(1, 17);
    s.gHolidayName.Set(std::string("St. Patrick's Day"), 17);
    s.gNotedDayFlag.Set(1, 9);
    s.gVacation.Set(1, 3, 1);
    s.gVacation.Set(1, 4, 1);
    SaveSchedule(s, "");
    const char* names[] = {"kesta_holidays.png", "kesta_vacations.png", "kesta_noted_days.png"};
    // File names are picked by mode number, 0 to 2.
    for (int mode = 0; mode <= 2; ++mode) {
        frmHolidays* w = Open(mode);
        w->grab().save(QString::fromUtf8(shots) + "/" + names[mode]);
        test::ClickButton(w, "cmdCancel");
    }
    // The calendar view: the 17th a holiday before generating, the 24th one
    // made after generating that kept its agents.
    testing::SeededRandom random(3);
    SilentObserver observer;
    GenerateSmartRandom(s, random, observer);
    s.gScheduleExists = 1;
    // Day 24 becomes a holiday after generating, so its agents stay in the calendar picture.
    s.gHolidayFlag.Set(1, 24);
    s.gHolidayName.Set(std::string("Audit"), 24);
    frmWholeCalendar* calendar = frmWholeCalendar::Open(s);
    calendar->grab().save(QString::fromUtf8(shots) + "/kesta_calendar_kept_holiday.png");
    calendar->cmdOK_Click();

    // February 2026 gives the shorter five-row layout.
    SetMonth(2026, 2);
    frmHolidays* w = Open(HOLIDAY_MODE_HOLIDAYS);
    w->grab().save(QString::fromUtf8(shots) + "/kesta_holidays_five_rows.png");
    test::ClickButton(w, "cmdCancel");
}

}  // namespace
}  // namespace kesta
