#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

#include "core/calendar.h"
#include "generation/calendar_cells.h"
#include "generation/serial.h"
#include "generation/shuffled.h"
#include "generation/ui/frmWholeCalendar.h"
#include "tests/generation/month_fixture.h"
#include "tests/support/hub_fixture.h"

namespace kesta {
namespace {

class FrmWholeCalendarTest : public test::HubFixture {
protected:
    FrmWholeCalendarTest()
    {
        s.gCurrentMonth = 3;
        s.gCurrentYear = 2027;
        ComputeMonthLayout(s);
        test::AddAgents(s, 4);
        for (int a = 1; a <= 4; ++a) s.gAgentDisplayName.Set("Agent" + std::to_string(100 + a), a);
        s.ResetVacations();
        s.ResetRestrictions();
        testing::SetEveryDay(s, 2, 1);
        for (int w = 0; w <= 6; ++w)
            for (int sh = 1; sh <= 2; ++sh) s.gShiftText.Set(std::string(sh == 1 ? "9am-1pm" : "1pm-5pm"), w, sh);
        s.gHolidayFlag.Set(1, 10);
        s.gHolidayName.Set(std::string("Spring Day"), 10);
    }

    // The grid of every non-holiday day as one text, to compare runs.
    std::string Grid() const
    {
        std::string all;
        for (int d = 1; d <= s.DaysInWorkingMonth(); ++d)
            for (int sh = 1; sh <= 6; ++sh)
                for (int k = 0; k <= 3; ++k) all += s.gSchedule(d, sh, k) + "|";
        return all;
    }

    test::RecordingHub hub;
};

TEST_F(FrmWholeCalendarTest, ChoosingAnotherStartingAgentReRunsTheSerialEngineFromThere)
{
    s.gSchedulingEngine = ENGINE_SERIAL_HORIZONTAL;
    int start = 0;
    GenerateSerialHorizontal(s, start);
    frmWholeCalendar* w = frmWholeCalendar::Open(s);
    auto* agents = w->findChild<QComboBox*>("cmbAgents");
    ASSERT_TRUE(agents->isVisible());
    ASSERT_EQ(agents->count(), 4);

    WorkingState expected = s;
    int from = 2;
    GenerateSerialHorizontal(expected, from);
    agents->setCurrentIndex(2);
    EXPECT_EQ(s.gCalendarAgentIndex, 2);
    const std::string shown = Grid();
    std::swap(s, expected);
    EXPECT_EQ(shown, Grid());
    std::swap(s, expected);
    // Day 1's cell shows the re-run's first agent.
    const int cell = CalendarCellOfDay(s, 1);
    const auto* day = w->findChild<QLabel*>(QString("labDay%1").arg(cell));
    EXPECT_TRUE(day->text().contains(QString::fromStdString(s.gSchedule(1, 1, 0))));
    EXPECT_TRUE(s.gSchedule(10, 1, 0).empty());

    QTest::mouseClick(w->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    EXPECT_EQ(hub.calls.back(), "return");
}

TEST_F(FrmWholeCalendarTest, RescheduleRunsShuffledAgainWithTheSameDraws)
{
    s.gSchedulingEngine = ENGINE_SHUFFLED;
    testing::SeededRandom first(7);
    int counter = 0;
    GenerateShuffled(s, counter, first);
    frmWholeCalendar* w = frmWholeCalendar::Open(s);
    auto* reschedule = w->findChild<QPushButton*>("cmdReschedule");
    ASSERT_TRUE(reschedule->isVisible());
    EXPECT_FALSE(w->findChild<QComboBox*>("cmbAgents")->isVisible());

    platform.random.sequence = {0.91, 0.13, 0.55, 0.37, 0.72, 0.05, 0.66, 0.29};
    WorkingState expected = s;
    ScriptedRandom replay(platform.random.sequence);
    int expectedCounter = 0;
    GenerateShuffled(expected, expectedCounter, replay);

    QTest::mouseClick(reschedule, Qt::LeftButton);
    const std::string shown = Grid();
    std::swap(s, expected);
    EXPECT_EQ(shown, Grid());
    std::swap(s, expected);
    EXPECT_TRUE(s.gSchedule(10, 1, 0).empty());
    for (int d = 1; d <= s.DaysInWorkingMonth(); ++d)
        if (d != 10) {
            EXPECT_FALSE(s.gSchedule(d, 1, 0).empty()) << d;
        }

    QTest::mouseClick(w->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    EXPECT_EQ(hub.calls.back(), "return");
}

}  // namespace
}  // namespace kesta
