/*
 * Tests frmDay, the window for one weekday's shifts, in which a radio button for the count of
 * shifts shows that many of six frames, each with a time box and agent options. It opens with the
 * geometry of a given widget and logs the weekday it shows. Entries in frames hidden by a lower
 * count come back when the count is raised. OK stores the count, texts and agents in the state and
 * the ini file, while Escape closes without storing; in both cases the close callback runs.
 */
#include <gtest/gtest.h>

#include "editors/ui/frmDay.h"
#include "tests/editors/ui/shift_window_fixture.h"

namespace kesta {
namespace {

constexpr int MONDAY = 1;

class FrmDayTest : public test::ShiftWindowFixture {
protected:
    FrmDayTest()
    {
        over.setGeometry(120, 80, 601, 425);
        test::SetWeekday(s, MONDAY, {{"8am-noon", 2}, {"noon-4pm", 4}, {"4pm-8pm", 3}});
    }

    frmDay* OpenOn(int weekday)
    {
        s.gSelectedDay = weekday;
        // The close callback only counts how often the window reports closing.
        return frmDay::Open(s, &over, [this] { ++closings; });
    }

    static QRadioButton* Agents(QWidget* w, int shift, int option)
    {
        // Shifts are numbered from 1 here but frames and text boxes from 0, so Agents(w, 1, ...)
        // belongs to Box(w, 0).
        return Child<QRadioButton>(w, "optAgents" + std::to_string(shift) + "_" + std::to_string(option));
    }
    static bool FrameShown(QWidget* w, int i)
    {
        return !Child<QGroupBox>(w, "fraShift" + std::to_string(i))->isHidden();
    }
    static QLineEdit* Box(QWidget* w, int i) { return Child<QLineEdit>(w, "txtShift" + std::to_string(i)); }

    QWidget over;
    int closings = 0;
};

TEST_F(FrmDayTest, OpeningShowsTheStoredShiftsWithTheFirstTextSelected)
{
    frmDay* w = OpenOn(MONDAY);
    EXPECT_EQ(w->geometry(), over.geometry());
    EXPECT_EQ(w->windowTitle().toStdString(), hub.placement.caption);
    EXPECT_EQ(Child<QGroupBox>(w, "fraShiftsPerDay")->title(), "Number of shifts on Monday");
    EXPECT_TRUE(Child<QRadioButton>(w, "optShifts3")->isChecked());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(FrameShown(w, i), i < 3) << i;
    EXPECT_EQ(Box(w, 1)->text(), "noon-4pm");
    // SetWeekday stores agents minus one, so 2, 4 and 3 agents check options 1, 3 and 2.
    EXPECT_TRUE(Agents(w, 1, 1)->isChecked());
    EXPECT_TRUE(Agents(w, 2, 3)->isChecked());
    EXPECT_TRUE(Agents(w, 3, 2)->isChecked());
    EXPECT_EQ(w->focusWidget(), Box(w, 0));
    EXPECT_EQ(Box(w, 0)->selectedText(), "8am-noon");
    EXPECT_EQ(Log(), std::vector<std::string>{"Viewing shifts and times for Monday"});
    EXPECT_FALSE(platform.busy.IsBusy());
}

TEST_F(FrmDayTest, AWeekdayWithoutShiftsShowsNoFrames)
{
    // The fixture gives weekday 0 no shifts, so its count is 0.
    frmDay* w = OpenOn(0);
    EXPECT_TRUE(Child<QRadioButton>(w, "optShifts0")->isChecked());
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(FrameShown(w, i)) << i;
}

TEST_F(FrmDayTest, ALargerCountShowsEmptyShiftsOfOneAgentAndFocusesTheLastEmptyBox)
{
    frmDay* w = OpenOn(MONDAY);
    Click(w, "optShifts5");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(FrameShown(w, i), i < 5) << i;
    EXPECT_EQ(Box(w, 3)->text(), "");
    EXPECT_EQ(Box(w, 4)->text(), "");
    // New shifts start with option 0, one agent, and the focus goes to the last empty box, Box 4.
    EXPECT_TRUE(Agents(w, 4, 0)->isChecked());
    EXPECT_TRUE(Agents(w, 5, 0)->isChecked());
    EXPECT_EQ(w->focusWidget(), Box(w, 4));
}

TEST_F(FrmDayTest, EntriesOfHiddenShiftsComeBackWithTheirFrames)
{
    frmDay* w = OpenOn(MONDAY);
    Click(w, "optShifts5");
    Type(w, 2, "1pm-3pm");
    Type(w, 3, "3pm-5pm");
    Type(w, 4, "5pm-7pm");
    Agents(w, 4, 2)->click();
    Click(w, "optShifts2");
    EXPECT_FALSE(FrameShown(w, 2));
    Click(w, "optShifts5");
    EXPECT_EQ(Box(w, 2)->text(), "1pm-3pm");
    EXPECT_EQ(Box(w, 4)->text(), "5pm-7pm");
    EXPECT_TRUE(Agents(w, 4, 2)->isChecked());
    // With no empty box shown the focus stays where it was.
    EXPECT_EQ(w->focusWidget(), Box(w, 4));
}

TEST_F(FrmDayTest, FewerShiftsAreStoredAndTheOnesAboveReopenEmpty)
{
    test::SetWeekday(s, MONDAY, {{"8am-noon", 1}, {"noon-4pm", 2}, {"4pm-8pm", 3}, {"8pm-11pm", 4}});
    frmDay* w = OpenOn(MONDAY);
    Click(w, "optShifts2");
    Click(w, "cmdOK");
    EXPECT_EQ(closings, 1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(s.gShiftCount(MONDAY), 2);
    // Only the two shown shifts reach the file, each as text and agent count, while the text of
    // shift 4 stays in memory.
    EXPECT_EQ(test::FileShifts(s.gIniFile, "Monday"), (std::vector<std::string>{"8am-noon|1", "noon-4pm|2"}));
    EXPECT_EQ(s.gShiftText(MONDAY, 4), "8pm-11pm");

    w = OpenOn(MONDAY);
    Click(w, "optShifts4");
    // Raised again, shifts 3 and 4 show empty with one agent, even though gShiftText still holds
    // shift 4's old text.
    EXPECT_EQ(Box(w, 2)->text(), "");
    EXPECT_EQ(Box(w, 3)->text(), "");
    EXPECT_TRUE(Agents(w, 3, 0)->isChecked());
    EXPECT_TRUE(Agents(w, 4, 0)->isChecked());
}

TEST_F(FrmDayTest, AStoppedOkPutsTheFocusOnTheShiftItNames)
{
    frmDay* w = OpenOn(MONDAY);
    // An empty text stops OK with one message and puts the focus on that box.
    Type(w, 1, "");
    Click(w, "cmdOK");
    ASSERT_EQ(platform.messages.asked.size(), 1u);
    EXPECT_EQ(w->focusWidget(), Box(w, 1));

    Type(w, 1, "noon-4");
    platform.messages.QueueAnswer(ANSWER_YES);
    // Even with the question answered Yes the window stays open, the text is selected and nothing
    // is stored.
    Click(w, "cmdOK");
    ASSERT_EQ(platform.messages.asked.size(), 2u);
    EXPECT_EQ(w->focusWidget(), Box(w, 1));
    EXPECT_EQ(Box(w, 1)->selectedText(), "noon-4");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(closings, 0);
    EXPECT_EQ(s.gShiftText(MONDAY, 2), "noon-4pm");
}

TEST_F(FrmDayTest, EnterDoesNothingEscCancelsAndCloseIsRefused)
{
    frmDay* w = OpenOn(MONDAY);
    Type(w, 0, "9am-1pm");
    QTest::keyClick(Box(w, 0), Qt::Key_Return);
    QTest::keyClick(Box(w, 0), Qt::Key_Enter);
    // Return and Enter in a text box neither ask anything nor close the window.
    EXPECT_TRUE(platform.messages.asked.empty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(closings, 0);

    QTest::keyClick(Box(w, 0), Qt::Key_Escape);
    // Escape hides the window and runs the callback once, storing, saving and logging nothing, so
    // the state stays None.
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(s.gShiftText(MONDAY, 1), "8am-noon");
    EXPECT_EQ(Log(), std::vector<std::string>{"Viewing shifts and times for Monday"});
    EXPECT_EQ(s.gDirty, DirtyState::None);
    EXPECT_TRUE(test::ReadAll(s.gIniFile).empty());
}

}  // namespace
}  // namespace kesta
