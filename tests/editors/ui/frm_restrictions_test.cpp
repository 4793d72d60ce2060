/*
 * Drives the shift restrictions window, a grid of check boxes by weekday and shift for one agent
 * at a time. It checks which boxes show and how the sorted agent chooser maps back to agent
 * numbers. It also checks what switching agents, OK and Cancel store in gRestriction and in the
 * working file. The fixture sets March 2027 with five agents and two shifts on every weekday,
 * except Sunday with none and Monday with three, and gives shift texts to all six places of each
 * weekday. The last tests hand the stored restrictions to every engine and the verifier.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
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
#include "editors/ui/frmRestrictions.h"
#include "generation/serial.h"
#include "generation/shuffled.h"
#include "generation/smart_random.h"
#include "generation/verifier.h"
#include "tests/editors/ui/editor_windows.h"
#include "tests/generation/month_fixture.h"
#include "tests/support/hub_fixture.h"

namespace kesta {
namespace {

class FrmRestrictionsTest : public test::HubFixture {
protected:
    // Five agents whose sorted display names are not in agent order:
    // Smith Jones (1), Smith (2), Adams (3), Moss (4), Baker (5).
    FrmRestrictionsTest()
    {
        s.gCurrentMonth = 3;
        s.gCurrentYear = 2027;
        ComputeMonthLayout(s);
        // Index 0 is unused, since agents are numbered from 1.
        const char* last[] = {"", "Smith Jones", "Smith", "Adams", "Moss", "Baker"};
        const char* first[] = {"", "Al", "Bea", "Cy", "Di", "Ed"};
        s.gAgentCount = 5;
        s.ResetAgentTables();
        for (int a = 1; a <= 5; ++a) {
            s.gAgentLastName.Set(std::string(last[a]), a);
            s.gAgentFirstName.Set(std::string(first[a]), a);
        }
        BuildAgentDisplayNames(s);
        s.ResetVacations();
        s.ResetRestrictions();
        testing::SetEveryDay(s, 2, 1);
        s.gShiftCount.Set(0, 0);  // no Sunday shifts
        s.gShiftCount.Set(3, 1);  // three on Monday
        // Shift sh runs from sh + 7 to sh + 8 o'clock, so shift 3 reads "10am-11am".
        for (int w = 0; w <= 6; ++w)
            for (int sh = 1; sh <= 6; ++sh)
                s.gShiftText.Set(std::to_string(sh + 7) + "am-" + std::to_string(sh + 8) + "am", w, sh);
        EXPECT_TRUE(SaveSchedule(s, ""));
    }

    static QCheckBox* Box(QWidget* w, int weekday, int shift)
    {
        // Box names use the weekday and a zero-based shift, so Monday's shift 3 is "chkShift1_2".
        return w->findChild<QCheckBox*>(QString("chkShift%1_%2").arg(weekday).arg(shift - 1));
    }

    frmRestrictions* Open(int agent) { return frmRestrictions::Open(s, agent); }

    std::string Log() const { return test::ReadAll(s.gLogFile); }

    test::RecordingHub hub;
};

TEST_F(FrmRestrictionsTest, OpensForTheHubsAgentWithTheBoxesOfEveryShift)
{
    // gRestriction takes the value, weekday, shift and agent: agent 2 may not work Monday's shift
    // 2.
    s.gRestriction.Set(1, 1, 2, 2);
    platform.busy.SetBusy(true);
    QPointer<frmRestrictions> w = Open(2);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(platform.busy.IsBusy());
    EXPECT_EQ(hub.calls, (std::vector<std::string>{"disable", "hide"}));
    EXPECT_EQ(w->windowTitle().toStdString(), hub.placement.caption);
    EXPECT_NE(Log().find("Viewing shift restrictions for Bea Smith"), std::string::npos);

    auto* agents = w->findChild<QComboBox*>("cmbAgents");
    ASSERT_EQ(agents->count(), 5);
    // Sorted by display name, so Smith (agent 2) is at index 3 and Adams (agent 3) at index 0.
    const QStringList expected{"Adams", "Baker", "Moss", "Smith", "Smith Jones"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(agents->itemText(i), expected[i]);
    EXPECT_EQ(agents->currentText(), "Smith");

    for (int sh = 1; sh <= 6; ++sh) {
        EXPECT_FALSE(Box(w, 0, sh)->isVisible()) << sh;  // Sunday has no shifts
        EXPECT_EQ(Box(w, 1, sh)->isVisible(), sh <= 3) << sh;
        EXPECT_EQ(Box(w, 4, sh)->isVisible(), sh <= 2) << sh;
    }
    EXPECT_TRUE(Box(w, 1, 2)->isChecked());
    EXPECT_FALSE(Box(w, 1, 1)->isChecked());
    // labShift1_2 is Monday's shift 3; its text carries zero-width spaces, which are removed
    // before comparing.
    EXPECT_EQ(w->findChild<QLabel*>("labShift1_2")->text().remove(QChar(0x200B)), "10am-11am");
    // The & marks the shortcut letter of the title.
    EXPECT_EQ(w->findChild<QGroupBox*>("fraDay4")->title(), "Thu&rsday shifts");
    EXPECT_EQ(w->findChild<QLabel*>("labInstructions")->text(),
              "The selected agent will not receive kesta time during the checked shifts.");
    EXPECT_FALSE(w->close());
    test::ClickButton(w, "cmdCancel");
    EXPECT_TRUE(test::Gone(w));
    EXPECT_EQ(hub.calls.back(), "return");
}

// The chooser is sorted, so an entry's position is not its agent's number.
TEST_F(FrmRestrictionsTest, EveryEntryShowsAndStoresItsOwnAgentsRestrictions)
{
    s.gRestriction.Set(1, 2, 1, 1);  // Smith Jones: Tuesday shift 1
    s.gRestriction.Set(1, 5, 2, 3);  // Adams: Friday shift 2
    s.gDirty = DirtyState::Clean;
    frmRestrictions* w = Open(1);
    auto* agents = w->findChild<QComboBox*>("cmbAgents");
    EXPECT_EQ(agents->currentText(), "Smith Jones");
    EXPECT_TRUE(Box(w, 2, 1)->isChecked());

    // Checked for agent 1. The switch to Adams below stores it before Adams's boxes load.
    Box(w, 6, 2)->setChecked(true);  // Smith Jones: Saturday shift 2
    agents->setCurrentIndex(0);      // Adams
    EXPECT_EQ(s.gRestrictionAgent, 3);
    EXPECT_TRUE(Box(w, 5, 2)->isChecked());
    EXPECT_FALSE(Box(w, 2, 1)->isChecked());
    Box(w, 1, 3)->setChecked(true);  // Adams: Monday shift 3
    agents->setCurrentIndex(3);      // Smith
    EXPECT_EQ(s.gRestrictionAgent, 2);
    EXPECT_FALSE(Box(w, 1, 3)->isChecked());
    Box(w, 3, 1)->setChecked(true);  // Smith: dropped by Cancel
    // Cancel drops only the change made to the agent shown, Smith's Wednesday shift 1.
    test::ClickButton(w, "cmdCancel");

    EXPECT_EQ(s.gRestriction(6, 2, 1), 1);
    EXPECT_EQ(s.gRestriction(2, 1, 1), 1);
    EXPECT_EQ(s.gRestriction(1, 3, 3), 1);
    EXPECT_EQ(s.gRestriction(5, 2, 3), 1);
    EXPECT_EQ(s.gRestriction(3, 1, 2), 0);
    // The Saturday box went to agent 1 alone.
    for (int a : {2, 4, 5}) EXPECT_EQ(s.gRestriction(6, 2, a), 0) << a;
    EXPECT_EQ(s.gDirty, DirtyState::Dirty);
    // What the switches saved is in the working file.
    WorkingState reread = s;
    ASSERT_TRUE(LoadSchedule(reread, ""));
    EXPECT_EQ(reread.gRestriction(6, 2, 1), 1);
    EXPECT_EQ(reread.gRestriction(1, 3, 3), 1);
    EXPECT_EQ(reread.gRestriction(3, 1, 2), 0);
    // The log names the agent shown when Cancel is pressed.
    EXPECT_NE(Log().find("Exiting without saving shift restrictions for Bea Smith"), std::string::npos);
}

TEST_F(FrmRestrictionsTest, OKStoresTheShownBoxesAndLeavesShiftsAboveTheCountAlone)
{
    // Thursday has two shifts, so shift 5 has no box and OK leaves its stored value alone.
    s.gRestriction.Set(1, 4, 5, 4);  // Moss: Thursday shift 5, above the count
    s.gDirty = DirtyState::Clean;
    QPointer<frmRestrictions> w = Open(4);
    auto* agents = w->findChild<QComboBox*>("cmbAgents");
    agents->setCurrentIndex(agents->currentIndex());  // the agent shown: nothing happens
    EXPECT_EQ(s.gDirty, DirtyState::Clean);
    Box(w, 1, 1)->setChecked(true);
    // Return acts as OK and stores every shown box, checked or not, which is why Monday's shift 2
    // reads 0.
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_TRUE(test::Gone(w));
    EXPECT_EQ(s.gRestriction(1, 1, 4), 1);
    EXPECT_EQ(s.gRestriction(1, 2, 4), 0);
    EXPECT_EQ(s.gRestriction(4, 5, 4), 1);
    EXPECT_EQ(s.gHasRestrictions, 1);
    EXPECT_EQ(s.gDirty, DirtyState::Dirty);
    EXPECT_NE(Log().find("Saving shift restrictions for Di Moss"), std::string::npos);

    // Escape drops the unchecking, so the stored restriction stays.
    w = Open(4);
    Box(w, 1, 1)->setChecked(false);
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(test::Gone(w));
    EXPECT_EQ(s.gRestriction(1, 1, 4), 1);
}

// A restriction made here is one every engine keeps to.
TEST_F(FrmRestrictionsTest, ARestrictionMadeHereReachesTheEngines)
{
    // Agent 5 is Baker.
    frmRestrictions* w = Open(5);
    Box(w, 1, 1)->setChecked(true);  // Baker: never Monday's first shift
    Box(w, 3, 2)->setChecked(true);  // nor Wednesday's second
    test::ClickButton(w, "cmdOK");

    auto check = [this](const char* engine) {
        const MonthReport report = VerifyMonth(s);
        EXPECT_TRUE(report.restricted.empty()) << engine;
        EXPECT_TRUE(report.unfilled.empty()) << engine;
        // Weekdays 1 and 3 are the Monday and Wednesday restricted above.
        for (int d = 1; d <= s.DaysInWorkingMonth(); ++d) {
            if (s.WeekdayOfDay(d) == 1) {
                EXPECT_NE(testing::AgentAt(s, d, 1, 0), 5) << engine << " day " << d;
            }
            if (s.WeekdayOfDay(d) == 3) {
                EXPECT_NE(testing::AgentAt(s, d, 2, 0), 5) << engine << " day " << d;
            }
        }
    };
    test::RunEveryEngine(s, check);
}

TEST_F(FrmRestrictionsTest, TheProgramsCommandOpensItForTheAgent)
{
    KestaProgram program(s);
    // The command sets gRestrictionAgent, and the chooser shows that agent: Adams for agent 3.
    program.Commands().OpenRestrictions(s, 3);
    frmRestrictions* w = test::ShownWindow<frmRestrictions>();
    ASSERT_TRUE(w);
    EXPECT_EQ(s.gRestrictionAgent, 3);
    EXPECT_EQ(w->findChild<QComboBox*>("cmbAgents")->currentText(), "Adams");
    test::ClickButton(w, "cmdCancel");
}

// A picture for a person to look at (KESTA_SCREENSHOT_DIR).
TEST_F(FrmRestrictionsTest, Screenshot)
{
    const char* shots = std::getenv("KESTA_SCREENSHOT_DIR");
    if (!shots) GTEST_SKIP() << "KESTA_SCREENSHOT_DIR not set";
    // Tuesday gets six shifts, one of them with a long text, for the picture.
    s.gShiftCount.Set(6, 2);
    s.gShiftText.Set(std::string("10:30am-12:30pm"), 2, 4);
    s.gRestriction.Set(1, 1, 2, 3);
    s.gRestriction.Set(1, 2, 4, 3);
    frmRestrictions* w = Open(3);
    w->grab().save(QString::fromUtf8(shots) + "/kesta_restrictions.png");
    test::ClickButton(w, "cmdCancel");
}

}  // namespace
}  // namespace kesta
