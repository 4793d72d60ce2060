#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>

#include "core/calendar.h"
#include "generation/calendar_cells.h"
#include "generation/ui/frmWholeCalendar.h"
#include "tests/support/hub_fixture.h"

namespace kesta {
namespace {

// March 2027 starts on a Monday. Mondays have shifts of 2, 1 and 4 agents,
// Tuesdays none, the other days one shift of 1; the 10th is a holiday.
class FrmIndividualDayTest : public test::HubFixture {
protected:
    FrmIndividualDayTest()
    {
        s.gCurrentMonth = 3;
        s.gCurrentYear = 2027;
        ComputeMonthLayout(s);
        test::AddAgents(s, 4);
        for (int a = 1; a <= 4; ++a) s.gAgentDisplayName.Set("Agent" + std::to_string(100 + a), a);
        s.ResetVacations();
        s.ResetRestrictions();
        for (int w = 0; w <= 6; ++w) {
            s.gShiftCount.Set(w == 1 ? 3 : w == 2 ? 0 : 1, w);
            s.gShiftText.Set(std::string("9am-1pm"), w, 1);
        }
        s.gShiftStaff.Set(1, 1, 1);
        s.gShiftStaff.Set(0, 1, 2);
        s.gShiftStaff.Set(3, 1, 3);
        s.gShiftText.Set(std::string("1pm-2pm"), 1, 2);
        s.gShiftText.Set(std::string("2pm-6pm"), 1, 3);
        s.gHolidayFlag.Set(1, 10);
        s.gHolidayName.Set(std::string("Spring Day"), 10);
        // Monday the 1st.
        const char* names[] = {"Agent101", "Agent102", "Agent103", "Agent104", "Agent101", "Agent102", "Agent103"};
        int i = 0;
        s.gSchedule.Set(std::string(names[i++]), 1, 1, 0);
        s.gSchedule.Set(std::string(names[i++]), 1, 1, 1);
        s.gSchedule.Set(std::string(names[i++]), 1, 2, 0);
        for (int k = 0; k <= 3; ++k) s.gSchedule.Set(std::string(names[i++]), 1, 3, k);
        view = frmWholeCalendar::Open(s);
    }
    ~FrmIndividualDayTest() override { delete view.data(); }

    void ClickDay(int day)
    {
        QTest::mouseClick(view->findChild<QLabel*>(QString("labDay%1").arg(CalendarCellOfDay(s, day))), Qt::LeftButton);
    }

    static QWidget* Editor()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmIndividualDay") return w;
        return nullptr;
    }

    static QComboBox* List(QWidget* editor, int shift, int slot)
    {
        return editor->findChild<QComboBox*>(QString("cmbShift%1%2").arg(shift).arg(slot));
    }

    static void PressOK(QWidget* editor)
    {
        QTest::mouseClick(editor->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    }

    test::RecordingHub hub;
    QPointer<frmWholeCalendar> view;
};

TEST_F(FrmIndividualDayTest, AHolidayOnlyNamesItself)
{
    ClickDay(10);
    ASSERT_EQ(platform.messages.asked.size(), 1u);
    EXPECT_EQ(platform.messages.asked[0].text, "March 10 is Spring Day.");
    EXPECT_EQ(platform.messages.asked[0].style, MSG_INFORMATION);
    EXPECT_TRUE(view->isVisible());
    QWidget* editor = Editor();
    EXPECT_TRUE(editor == nullptr || !editor->isVisible());
}

TEST_F(FrmIndividualDayTest, ADayShowsItsShiftsPreselectedAndOkWritesTheChoices)
{
    ClickDay(1);
    QWidget* editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(editor->pos(), view->pos());

    const char* captions[] = {"First shift: 9am-1pm", "Second shift: 1pm-2pm", "Third shift: 2pm-6pm"};
    const int lists[] = {2, 1, 4};
    for (int f = 0; f < 6; ++f) {
        auto* frame = editor->findChild<QGroupBox*>(QString("fraShift%1").arg(f));
        EXPECT_EQ(frame->isVisible(), f < 3) << f;
        if (f < 3) {
            EXPECT_EQ(frame->title(), QString::fromUtf8(captions[f]));
        }
        for (int k = 0; k < 4; ++k) {
            QComboBox* list = List(editor, f + 1, k);
            EXPECT_EQ(list->isVisible(), f < 3 && k < lists[f]) << f << k;
        }
    }
    QComboBox* first = List(editor, 1, 0);
    ASSERT_EQ(first->count(), 5);
    EXPECT_EQ(first->itemText(0), "Agent101");
    EXPECT_EQ(first->itemText(4), "Leave empty");
    EXPECT_EQ(first->currentText(), "Agent101");
    EXPECT_EQ(List(editor, 3, 3)->currentText(), "Agent103");

    s.gDirty = DirtyState::Clean;
    List(editor, 1, 1)->setCurrentIndex(4);
    List(editor, 2, 0)->setCurrentIndex(3);
    PressOK(editor);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(s.gSchedule(1, 1, 1), LEAVE_EMPTY);
    EXPECT_EQ(s.gSchedule(1, 2, 0), "Agent104");
    EXPECT_EQ(s.gSchedule(1, 1, 0), "Agent101");
    EXPECT_EQ(s.gDirty, DirtyState::Dirty);
    const auto* cell = view->findChild<QLabel*>(QString("labDay%1").arg(CalendarCellOfDay(s, 1)));
    EXPECT_TRUE(cell->toolTip().contains("Agent101/Leave empty")) << cell->toolTip().toStdString();
    for (int f = 0; f < 6; ++f) EXPECT_FALSE(editor->findChild<QGroupBox*>(QString("fraShift%1").arg(f))->isVisible());
}

// The editor is made once and kept; the calendar view's load refills its
// lists, so an agent added while the view was closed is offered next time.
TEST_F(FrmIndividualDayTest, TheViewsLoadRefillsTheKeptEditorsLists)
{
    ClickDay(1);
    QWidget* editor = Editor();
    ASSERT_NE(editor, nullptr);
    PressOK(editor);
    ASSERT_EQ(List(editor, 1, 0)->count(), 5);
    view->cmdOK_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    test::AddAgents(s, 5);
    for (int a = 1; a <= 5; ++a) s.gAgentDisplayName.Set("Agent" + std::to_string(100 + a), a);
    view = frmWholeCalendar::Open(s);
    EXPECT_EQ(Editor(), editor);
    QComboBox* first = List(editor, 1, 0);
    ASSERT_EQ(first->count(), 6);
    EXPECT_EQ(first->itemText(4), "Agent105");
    EXPECT_EQ(first->itemText(5), "Leave empty");
}

// A cell that matches no entry shows its text unselected, and OK keeps it:
// nothing the user did not choose is written, not even what the list
// showed for the day opened before.
TEST_F(FrmIndividualDayTest, CellsMatchingNoEntryAreKeptWhenLeftAlone)
{
    ClickDay(1);
    PressOK(Editor());  // every list of Monday now has a selection

    s.gSchedule.Set(std::string("Smith (J.)"), 8, 1, 0);  // renamed since
    s.gSchedule.Set(std::string(), 8, 1, 1);
    s.gSchedule.Set(std::string("Agent102"), 8, 3, 0);
    ClickDay(8);
    QWidget* editor = Editor();
    QComboBox* renamed = List(editor, 1, 0);
    EXPECT_EQ(renamed->currentIndex(), -1);
    EXPECT_EQ(renamed->placeholderText(), "Smith (J.)");
    EXPECT_EQ(List(editor, 1, 1)->currentIndex(), -1);
    EXPECT_EQ(List(editor, 3, 0)->currentText(), "Agent102");
    PressOK(editor);
    EXPECT_EQ(s.gSchedule(8, 1, 0), "Smith (J.)");
    EXPECT_EQ(s.gSchedule(8, 1, 1), "");
    EXPECT_EQ(s.gSchedule(8, 3, 0), "Agent102");
    EXPECT_EQ(s.gSchedule(8, 2, 0), "");

    // A day without shifts shows only OK, which still marks the month changed.
    s.gDirty = DirtyState::Clean;
    ClickDay(2);
    for (int f = 0; f < 6; ++f) EXPECT_FALSE(editor->findChild<QGroupBox*>(QString("fraShift%1").arg(f))->isVisible());
    PressOK(editor);
    EXPECT_EQ(s.gDirty, DirtyState::Dirty);
    EXPECT_TRUE(view->isVisible());
}

// A person who works from the keyboard: Tab to a list, an arrow key to choose
// an agent (the list closed or opened with Alt+Down and closed with Enter),
// then Enter to finish. The Enter a closed list does not use presses OK.
TEST_F(FrmIndividualDayTest, EnterAfterChoosingFromTheKeyboardPressesOk)
{
    for (const bool throughTheOpenList : {false, true}) {
        SCOPED_TRACE(throughTheOpenList ? "list opened" : "list closed");
        ClickDay(1);
        QWidget* editor = Editor();
        ASSERT_NE(editor, nullptr);
        QApplication::setActiveWindow(editor);
        QComboBox* list = List(editor, 2, 0);
        list->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), list);
        const QString before = list->currentText();
        if (throughTheOpenList) {
            QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
            ASSERT_TRUE(list->view()->isVisible());
            QTest::keyClick(list->view(), Qt::Key_Down);
            QTest::keyClick(list->view(), Qt::Key_Return);
            ASSERT_FALSE(list->view()->isVisible());
        } else {
            QTest::keyClick(list, Qt::Key_Down);
        }
        const std::string chosen = list->currentText().toStdString();
        ASSERT_NE(list->currentText(), before);
        EXPECT_TRUE(editor->isVisible());  // choosing alone does not leave

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(editor->isVisible());
        EXPECT_TRUE(view->isVisible());
        EXPECT_EQ(s.gSchedule(1, 2, 0), chosen);
    }
}

}  // namespace
}  // namespace kesta
