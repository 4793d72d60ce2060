/*
 * Exercises the shift restriction editor's functions on three agents in March 2027. It checks the
 * agent chooser's order and which weekday boxes show and are ticked. It checks storing the boxes
 * back into gRestriction, and that switching agents or accepting also saves the ini file and
 * writes log lines. gRestriction is indexed by weekday, shift and agent, and the boxes by weekday
 * and a zero-based shift.
 */
#include "editors/shift_restrictions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/display_names.h"
#include "core/schedule_file.h"
#include "platform/scripted_services.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

// Each test gets a fresh state whose ini and log files live in a temporary home, so saves and log
// lines can be read back.
class ShiftRestrictionsTest : public ::testing::Test {
protected:
    // Agents in table order Zed, adams, Moss: the chooser sorts them apart.
    ShiftRestrictionsTest()
    {
        InitCalendarTables(s);
        s.gCurrentMonth = 3;
        s.gCurrentYear = 2027;
        ComputeMonthLayout(s);
        s.gIniFile = home.File("Kesta40.ini");
        s.gLogFile = home.File("Kesta40.log");
        // Index 0 stays empty because agents are numbered from 1; display names come out as first
        // and last name, such as "Al Moss".
        const char* last[] = {"", "Zed", "adams", "Moss"};
        s.gAgentCount = 3;
        s.ResetAgentTables();
        for (int a = 1; a <= 3; ++a) {
            s.gAgentLastName.Set(std::string(last[a]), a);
            s.gAgentFirstName.Set(std::string("Al"), a);
        }
        BuildAgentDisplayNames(s);
        s.ResetVacations();
        s.ResetRestrictions();
        s.gShiftCount.Set(3, 1);  // Monday: three shifts
        // Monday has texts for six shifts while its count stays three, so texts above the count
        // exist and must still stay hidden.
        for (int sh = 1; sh <= 6; ++sh) s.gShiftText.Set("M" + std::to_string(sh), 1, sh);
        s.gShiftCount.Set(1, 6);  // Saturday: one shift
        s.gShiftText.Set(std::string("10am-2pm"), 6, 1);
        s.gRestrictionAgent = 1;
    }

    std::string Log() const { return test::ReadAll(s.gLogFile); }

    ScriptedPlatform platform;
    test::TempHome home;
    WorkingState s;
};

// Sorted without regard to case the order is adams, Moss, Zed, so agent 1 sits at position 2 and
// agent 2 at 0, and agent 4, who does not exist, gives -1.
TEST_F(ShiftRestrictionsTest, TheChooserIsSortedWithoutRegardToCaseAndEveryEntryKeepsItsAgent)
{
    const std::vector<AgentChoice> choices = RestrictionAgentChoices(s);
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[0].name, "adams");
    EXPECT_EQ(choices[0].agent, 2);
    EXPECT_EQ(choices[1].name, "Moss");
    EXPECT_EQ(choices[1].agent, 3);
    EXPECT_EQ(choices[2].name, "Zed");
    EXPECT_EQ(choices[2].agent, 1);
    EXPECT_EQ(ChoicePosition(choices, 1), 2);
    EXPECT_EQ(ChoicePosition(choices, 2), 0);
    EXPECT_EQ(ChoicePosition(choices, 4), -1);
}

TEST_F(ShiftRestrictionsTest, OnlyTheShiftsOfEachWeekdayShowAndAreStored)
{
    s.gRestriction.Set(1, 1, 2, 1);  // Monday shift 2
    s.gRestriction.Set(1, 1, 5, 1);  // Monday shift 5, above the count
    s.gRestriction.Set(1, 3, 1, 1);  // Wednesday, which has no shifts
    // The shown counts follow gShiftCount: Monday 3, Saturday 1, all other weekdays 0; text[1][2]
    // is Monday's third shift, M3.
    RestrictionBoxes boxes = ShownRestrictions(s, 1);
    EXPECT_EQ(boxes.shown, (std::array<int, 7>{0, 3, 0, 0, 0, 0, 1}));
    EXPECT_EQ(boxes.text[1][2], "M3");
    EXPECT_EQ(boxes.text[6][0], "10am-2pm");
    EXPECT_TRUE(boxes.ticked[1][1]);
    EXPECT_FALSE(boxes.ticked[1][4]);  // not shown, so not ticked
    EXPECT_FALSE(boxes.ticked[3][0]);

    boxes.ticked[1][1] = false;
    boxes.ticked[1][0] = true;
    boxes.ticked[6][0] = true;
    boxes.ticked[3][0] = true;  // a box that does not show stores nothing
    // Only shown boxes are written, a clear one as 0, so Monday shift 5 and Wednesday keep their
    // old ticks.
    StoreRestrictions(s, 1, boxes);
    EXPECT_EQ(s.gRestriction(1, 1, 1), 1);
    EXPECT_EQ(s.gRestriction(1, 2, 1), 0);
    EXPECT_EQ(s.gRestriction(1, 3, 1), 0);
    EXPECT_EQ(s.gRestriction(1, 5, 1), 1);  // left alone
    EXPECT_EQ(s.gRestriction(6, 1, 1), 1);
    EXPECT_EQ(s.gRestriction(3, 1, 1), 1);  // left alone
    EXPECT_EQ(s.gRestriction(1, 1, 2), 0);  // other agents untouched
}

TEST_F(ShiftRestrictionsTest, ChoosingAnotherAgentStoresAndSavesTheShownOneFirst)
{
    s.gDirty = DirtyState::Clean;
    RestrictionBoxes shown = ShownRestrictions(s, 1);
    shown.ticked[6][0] = true;
    // Choosing the agent already shown returns false, and it neither stores the ticked Saturday
    // box nor saves nor marks the state dirty.
    EXPECT_FALSE(ChooseRestrictionAgent(s, shown, 1));  // the agent shown
    EXPECT_EQ(s.gDirty, DirtyState::Clean);
    EXPECT_EQ(s.gRestriction(6, 1, 1), 0);
    EXPECT_TRUE(test::ReadAll(s.gIniFile).empty());

    // For another agent, agent 1's boxes are stored and the file saved first; then agent 3 becomes
    // the shown one, as the log line names.
    EXPECT_TRUE(ChooseRestrictionAgent(s, shown, 3));
    EXPECT_EQ(s.gRestrictionAgent, 3);
    EXPECT_EQ(s.gDirty, DirtyState::Dirty);
    EXPECT_EQ(s.gRestriction(6, 1, 1), 1);
    EXPECT_NE(test::ReadAll(s.gIniFile).find("1=1|6|1"), std::string::npos);
    EXPECT_NE(Log().find("Viewing shift restrictions for Al Moss"), std::string::npos);
}

TEST_F(ShiftRestrictionsTest, OKStoresSavesAndSetsTheStateEvenWithoutAChange)
{
    s.gRestrictionAgent = 2;
    s.gDirty = DirtyState::Clean;
    // Unchanged boxes still go through storing and saving, and the state turns from Clean to
    // Dirty.
    AcceptRestrictions(s, ShownRestrictions(s, 2));
    EXPECT_EQ(s.gDirty, DirtyState::Dirty);
    EXPECT_EQ(s.gRestriction(1, 1, 2), 0);  // a clear box writes 0
    EXPECT_NE(test::ReadAll(s.gIniFile).find("[Restrictions]"), std::string::npos);
    EXPECT_NE(Log().find("Saving shift restrictions for Al adams"), std::string::npos);
    // The exit line names the agent passed in, Moss, not the one shown.
    EXPECT_EQ(ExitingRestrictionsLogLine(s, 3), "Exiting without saving shift restrictions for Al Moss");
}

}  // namespace
}  // namespace kesta
