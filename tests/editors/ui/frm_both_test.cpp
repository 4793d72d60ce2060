/*
 * Drives the frmBoth window, which shows the schedule's vacation days, shift restrictions,
 * holidays and noted days in four lists, each with its own Clear All button. A confirmed clear
 * empties its list on screen and logs it at once. The stored data and the ini file change only
 * when OK is pressed; Cancel or Escape leaves both as they were. Opening and closing the window
 * make calls on the hub, which the recording hub keeps in order.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/kesta_program.h"
#include "core/calendar.h"
#include "core/display_names.h"
#include "core/schedule_file.h"
#include "editors/constraints_list.h"
#include "editors/ui/frmBoth.h"
#include "tests/editors/ui/editor_windows.h"
#include "tests/support/fake_commands.h"
#include "tests/support/hub_fixture.h"

namespace kesta {
namespace {

// The fixture saves a schedule with entries in every list and then marks it Clean, so any later
// dirtiness or change to the file comes from the window.
class FrmBothTest : public test::HubFixture {
protected:
    FrmBothTest()
    {
        s.gCurrentMonth = 3;
        s.gCurrentYear = 2027;
        ComputeMonthLayout(s);
        test::AddAgents(s, 2);
        BuildAgentDisplayNames(s);
        s.ResetVacations();
        s.ResetRestrictions();
        s.gShiftCount.Set(2, 1);
        s.gShiftText.Set(std::string("9am-1pm"), 1, 1);
        s.gShiftText.Set(std::string("1pm-5pm"), 1, 2);
        // Agent 1's days 3, 4 and 5 run together and list as one range, March 3-5, apart from the
        // single days 9 and 31.
        for (int d : {3, 4, 5, 9, 31}) s.gVacation.Set(1, d, 1);
        // Agent 2 may not work Monday's second shift, which lists with its text, 1pm-5pm.
        s.gRestriction.Set(1, 1, 2, 2);
        s.gRestriction.Set(1, 1, 5, 2);  // above Monday's count of shifts
        s.gHolidayFlag.Set(1, 17);
        s.gHolidayName.Set(std::string("St. Patrick's Day"), 17);
        s.gNotedDayFlag.Set(1, 14);
        s.gNotedDayText.Set(std::string("Staff meeting"), 14);
        EXPECT_TRUE(SaveSchedule(s, ""));
        s.gDirty = DirtyState::Clean;
    }

    // The lists are lstDays0 to lstDays3, holding in turn vacations, restrictions, holidays and
    // noted days.
    static std::vector<std::string> Lines(QWidget* w, int list)
    {
        std::vector<std::string> lines;
        const auto* l = w->findChild<QListWidget*>(QString("lstDays%1").arg(list));
        for (int i = 0; i < l->count(); ++i) lines.push_back(l->item(i)->text().toStdString());
        return lines;
    }

    static QPushButton* Button(QWidget* w, const QString& name) { return w->findChild<QPushButton*>(name); }
    static void ClearAll(QWidget* w, int list) { test::ClickButton(w, QString("cmdClear%1").arg(list)); }

    std::string Log() const { return test::ReadAll(s.gLogFile); }
    std::string File() const { return test::ReadAll(s.gIniFile); }

    test::RecordingHub hub;
};

TEST_F(FrmBothTest, ShowsTheFourListsOverTheHub)
{
    platform.busy.SetBusy(true);
    QPointer<frmBoth> w = frmBoth::Open(s);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(platform.busy.IsBusy());
    // Opening disables and hides the hub; closing later adds a "return" call.
    EXPECT_EQ(hub.calls, (std::vector<std::string>{"disable", "hide"}));
    EXPECT_NE(Log().find("Viewing all constraints"), std::string::npos);
    using L = std::vector<std::string>;
    EXPECT_EQ(Lines(w, 0), (L{"Pat Agent101", "    March 3-5", "    March 9", "    March 31"}));
    // The restriction above Monday's two shifts still lists, with nothing after the comma because
    // that shift has no text.
    EXPECT_EQ(Lines(w, 1), (L{"Pat Agent102", "    Monday, 1pm-5pm", "    Monday, "}));
    EXPECT_EQ(Lines(w, 2), (L{"St. Patrick's Day, March 17"}));
    EXPECT_EQ(Lines(w, 3), (L{"Staff meeting, March 14"}));
    // The constraints page is not there yet.
    EXPECT_FALSE(Button(w, "cmdPrint")->isEnabled());
    // The window refuses a plain close, so only its buttons or Escape end it.
    EXPECT_FALSE(w->close());
    test::ClickButton(w, "cmdCancel");
    EXPECT_TRUE(test::Gone(w));
    EXPECT_EQ(hub.calls.back(), "return");
}

TEST_F(FrmBothTest, ClearAllAnsweredNoChangesNothingButTheUnsavedState)
{
    frmBoth* w = frmBoth::Open(s);
    platform.messages.QueueAnswer(ANSWER_NO);
    ClearAll(w, 2);
    ASSERT_EQ(platform.messages.asked.size(), 1u);
    EXPECT_EQ(platform.messages.asked[0].text, "Are you sure you want to erase all holidays?");
    // The question offers Yes and No, with the second button, No, as the default.
    EXPECT_EQ(platform.messages.asked[0].style, MSG_YES_NO | MSG_QUESTION | MSG_DEFAULT_BUTTON2);
    EXPECT_EQ(Lines(w, 2).size(), 1u);
    // Even the declined clear leaves the state Dirty, and OK afterwards keeps the holiday both in
    // memory and in the file.
    EXPECT_EQ(s.gDirty, DirtyState::Dirty);
    EXPECT_EQ(Log().find("Erasing"), std::string::npos);
    test::ClickButton(w, "cmdOK");
    EXPECT_EQ(s.gHolidayFlag(17), 1);
    EXPECT_NE(File().find("St. Patrick's Day"), std::string::npos);
}

TEST_F(FrmBothTest, ClearingAllFourListsGreysPrintAndOKErasesEverything)
{
    std::vector<ConstraintLists> printed;
    test::FakeCommands services;
    // The fake page disables the window while it prints and enables it again, which the enabled OK
    // button checks afterwards.
    services.printConstraints = [&printed](const ConstraintLists& shown, const EnableWindowFn& enable) {
        enable(false);
        printed.push_back(shown);
        enable(true);
    };
    frmBoth* w = frmBoth::Open(s);
    auto* print = Button(w, "cmdPrint");
    EXPECT_TRUE(print->isEnabled());
    for (int list = 0; list < 4; ++list) {
        platform.messages.QueueAnswer(ANSWER_YES);
        ClearAll(w, list);
        EXPECT_TRUE(Lines(w, list).empty());
        // Print stays enabled while any list still has lines and greys only once the fourth list
        // is empty.
        EXPECT_EQ(print->isEnabled(), list < 3) << list;
        if (list == 1) {
            // The page gets the lists as they stand, cleared ones empty.
            test::ClickButton(w, "cmdPrint");
            ASSERT_EQ(printed.size(), 1u);
            EXPECT_TRUE(printed[0][CONSTRAINTS_VACATION_DAYS].empty());
            EXPECT_EQ(printed[0][CONSTRAINTS_HOLIDAYS], (std::vector<std::string>{"St. Patrick's Day, March 17"}));
            EXPECT_TRUE(Button(w, "cmdOK")->isEnabled());
        }
    }
    for (const char* line : {"Erasing all vacation days", "Erasing all shift restrictions", "Erasing all holidays",
                             "Erasing all noted days"})
        EXPECT_NE(Log().find(line), std::string::npos) << line;
    // Clear All only empties the list and logs; vacation day 3 is still stored until OK.
    EXPECT_EQ(s.gVacation(3, 1), 1);  // nothing erased before OK

    test::ClickButton(w, "cmdOK");
    EXPECT_EQ(s.gVacation(3, 1), 0);
    EXPECT_EQ(s.gRestriction(1, 5, 2), 0);
    EXPECT_EQ(s.gHolidayFlag(17), 0);
    EXPECT_TRUE(s.gHolidayName(17).empty());
    EXPECT_EQ(s.gNotedDayFlag(14), 0);
    // OK also sets to 0 every flag that says a kind of data is present.
    EXPECT_EQ(s.gHasVacations + s.gHasRestrictions + s.gHasHolidays + s.gHasNotedDays, 0);
    const std::string file = File();
    // These fragments were in the file after the fixture's save; OK must save without any of them.
    for (const char* gone : {"St. Patrick's Day", "Staff meeting", "1=1|3", "1=2|1|2"})
        EXPECT_EQ(file.find(gone), std::string::npos) << gone;
}

TEST_F(FrmBothTest, ClearingOneListKeepsPrintAndOKErasesOnlyThatOne)
{
    test::FakeCommands services;
    frmBoth* w = frmBoth::Open(s);
    platform.messages.QueueAnswer(ANSWER_YES);
    ClearAll(w, 1);
    EXPECT_TRUE(Button(w, "cmdPrint")->isEnabled());
    test::ClickButton(w, "cmdOK");
    EXPECT_EQ(s.gRestriction(1, 2, 2), 0);
    EXPECT_EQ(s.gVacation(31, 1), 1);
    EXPECT_EQ(s.gHolidayFlag(17), 1);
    EXPECT_EQ(s.gNotedDayFlag(14), 1);
    // Clearing only the restrictions list resets only its flag.
    EXPECT_EQ(s.gHasRestrictions, 0);
}

TEST_F(FrmBothTest, CancelAfterClearAllErasesNothing)
{
    QPointer<frmBoth> w = frmBoth::Open(s);
    platform.messages.QueueAnswer(ANSWER_YES);
    ClearAll(w, 0);
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(test::Gone(w));
    EXPECT_EQ(s.gVacation(9, 1), 1);
    EXPECT_EQ(s.gDirty, DirtyState::Dirty);
    // The copy keeps the file paths, so loading it reads what is on disk, which still holds day 9.
    WorkingState reread = s;
    ASSERT_TRUE(LoadSchedule(reread, ""));
    EXPECT_EQ(reread.gVacation(9, 1), 1);
}

TEST_F(FrmBothTest, TheProgramsCommandOpensIt)
{
    KestaProgram program(s);
    program.Commands().OpenConstraints(s);
    // The command shows the window itself, so the test looks for it among the visible top-level
    // windows.
    frmBoth* w = test::ShownWindow<frmBoth>();
    ASSERT_TRUE(w);
    test::ClickButton(w, "cmdCancel");
}

// A picture for a person to look at (KESTA_SCREENSHOT_DIR).
TEST_F(FrmBothTest, Screenshot)
{
    const char* shots = std::getenv("KESTA_SCREENSHOT_DIR");
    // Without the variable the test is skipped, so ordinary runs write no picture.
    if (!shots) GTEST_SKIP() << "KESTA_SCREENSHOT_DIR not set";
    frmBoth* w = frmBoth::Open(s);
    w->grab().save(QString::fromUtf8(shots) + "/kesta_constraints.png");
    test::ClickButton(w, "cmdCancel");
}

}  // namespace
}  // namespace kesta
