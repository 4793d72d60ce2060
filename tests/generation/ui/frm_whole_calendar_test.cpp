#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

#include <cstdlib>

#include "core/calendar.h"
#include "core/display_names.h"
#include "generation/calendar_cells.h"
#include "generation/serial.h"
#include "generation/shuffled.h"
#include "generation/smart_random.h"
#include "generation/ui/frmWholeCalendar.h"
#include "platform/ui/window_kit.h"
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
    hub.ChooseEngine(ENGINE_SERIAL_HORIZONTAL);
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
    hub.ChooseEngine(ENGINE_SHUFFLED);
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

// The view takes its controls, and its re-run, from the engine the hub's list
// shows, not from the engine that produced the grid.
TEST_F(FrmWholeCalendarTest, TheEngineOnScreenIsTheOneInTheEngineList)
{
    int start = 0;
    GenerateSerialHorizontal(s, start);
    s.gSchedulingEngine = ENGINE_SMART_RANDOM;
    struct Case {
        int listed;
        bool agents;
        bool reschedule;
        bool okUnderWednesday;
    } cases[] = {
        {-1, false, false, true},
        {ENGINE_SMART_RANDOM, false, false, true},
        {ENGINE_SHUFFLED, false, true, false},
        {ENGINE_SERIAL_HORIZONTAL, true, false, false},
        {ENGINE_SERIAL_MIXED, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed);
        hub.ChooseEngine(c.listed);
        frmWholeCalendar* w = frmWholeCalendar::Open(s);
        EXPECT_EQ(w->findChild<QComboBox*>("cmbAgents")->isVisible(), c.agents);
        EXPECT_EQ(w->findChild<QPushButton*>("cmdReschedule")->isVisible(), c.reschedule);
        auto* ok = w->findChild<QPushButton*>("cmdOK");
        EXPECT_EQ(ok->x() == Px(3817.5), c.okUnderWednesday);
        QTest::mouseClick(ok, Qt::LeftButton);
    }

    // A grid of the horizontal engine, the list on mixed: the re-run is mixed.
    hub.ChooseEngine(ENGINE_SERIAL_MIXED);
    frmWholeCalendar* w = frmWholeCalendar::Open(s);
    WorkingState expected = s;
    int from = 2;
    GenerateSerialMixed(expected, from);
    w->findChild<QComboBox*>("cmbAgents")->setCurrentIndex(2);
    const std::string shown = Grid();
    std::swap(s, expected);
    EXPECT_EQ(shown, Grid());
    std::swap(s, expected);
    QTest::mouseClick(w->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
}

// The text a cell shows, one line per visual line.
QString Shown(QWidget* w, int cell)
{
    return w->findChild<QLabel*>(QString("labDay%1").arg(cell))->text();
}

// A 31-day month that starts on a Saturday fills cells 6 to 36. A crowded day
// shrinks its font and, past the smallest size, ends with an ellipsis; every
// cell carries its whole text as the tool tip.
TEST_F(FrmWholeCalendarTest, CellsOfTheMonthShrinkToShowEveryNameAndSayWhenTheyCannot)
{
    s.gCurrentMonth = 1;
    s.gCurrentYear = 2028;  // 1 January 2028 is a Saturday
    ComputeMonthLayout(s);
    ASSERT_EQ(s.gFirstWeekday, 6);
    testing::SetEveryDay(s, 2, 2);
    s.gHolidayFlag.Set(0, 10);
    s.gHolidayFlag.Set(1, 3);
    s.gHolidayName.Set(std::string("Founders Day"), 3);
    for (int d = 1; d <= 31; ++d)
        for (int sh = 1; sh <= 2; ++sh)
            for (int k = 0; k <= 1; ++k)
                if (d != 3)  // the holiday is left empty, as generating leaves it
                    s.gSchedule.Set(s.gAgentDisplayName(1 + (d + sh + k) % 4), d, sh, k);
    // Tuesdays: six shifts of four.
    s.gShiftCount.Set(6, 2);
    for (int sh = 1; sh <= 6; ++sh) {
        s.gShiftStaff.Set(3, 2, sh);
        for (int k = 0; k <= 3; ++k) s.gSchedule.Set(s.gAgentDisplayName(1 + k), 4, sh, k);
    }
    s.gNotedDayFlag.Set(1, 5);
    s.gNotedDayText.Set(std::string("Inventory count"), 5);

    frmWholeCalendar* w = frmWholeCalendar::Open(s);
    for (int c = 0; c < 37; ++c) {
        EXPECT_EQ(w->findChild<QLabel*>(QString("labDay%1").arg(c))->isVisible(), c >= 6) << c;
        EXPECT_EQ(w->findChild<QLabel*>(QString("labNumber%1").arg(c))->isVisible(), c >= 6) << c;
    }
    EXPECT_EQ(w->findChild<QLabel*>("labNumber6")->text(), "1");
    EXPECT_EQ(w->findChild<QLabel*>("labNumber36")->text(), "31");

    // An ordinary day: both shifts, names broken only after their slash.
    EXPECT_EQ(Shown(w, 6).remove('\n'), "Agent103/Agent104Agent104/Agent101");
    // The holiday's name and the note are shown, the note under the names.
    EXPECT_EQ(Shown(w, CalendarCellOfDay(s, 3)).replace('\n', ' '), "Founders Day");
    EXPECT_TRUE(Shown(w, CalendarCellOfDay(s, 5)).replace('\n', ' ').endsWith("Agent101 Inventory count"));
    // Twelve lines of names cannot fit: the smallest size and an ellipsis.
    auto* crowded = w->findChild<QLabel*>(QString("labDay%1").arg(CalendarCellOfDay(s, 4)));
    EXPECT_EQ(crowded->font().pointSizeF(), CELL_FONT_FLOOR_POINTS);
    EXPECT_TRUE(crowded->text().endsWith(QString::fromUtf8(ELLIPSIS)));
    EXPECT_EQ(crowded->toolTip().count('\n'), 11);
    for (const QString& line : crowded->text().split('\n')) EXPECT_FALSE(line.isEmpty()) << line.toStdString();
    QTest::mouseClick(w->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
}

// What a new user sees: December with twelve agents (two of them namesakes)
// on three shifts of two, a holiday and a noted day. Every name of every day
// is in its cell, no name is broken across lines, nothing is cut.
TEST_F(FrmWholeCalendarTest, AGeneratedMonthOfTwelveAgentsIsReadableInEveryCell)
{
    const char* last[] = {"Smith",  "Smith",  "Johnson", "Williams",  "Brown",    "Jones",
                          "Garcia", "Miller", "Davis",   "Rodriguez", "Martinez", "Hernandez"};
    const char* first[] = {"John", "Paula", "Anne", "Bob", "Carl", "Dana", "Eve", "Fred", "Gina", "Hal", "Ida", "Joe"};
    test::AddAgents(s, 12);
    for (int a = 1; a <= 12; ++a) {
        s.gAgentLastName.Set(std::string(last[a - 1]), a);
        s.gAgentFirstName.Set(std::string(first[a - 1]), a);
    }
    BuildAgentDisplayNames(s);
    s.ResetVacations();
    s.ResetRestrictions();
    testing::SetEveryDay(s, 3, 2);
    s.gCurrentMonth = 12;
    s.gCurrentYear = 2026;
    ComputeMonthLayout(s);
    s.ClearDayMarks();
    s.gHolidayFlag.Set(1, 25);
    s.gHolidayName.Set(std::string("Christmas Day"), 25);
    s.gNotedDayFlag.Set(1, 10);
    s.gNotedDayText.Set(std::string("Fire drill at 10am"), 10);
    testing::SeededRandom random(3);
    s.gSchedule.Reset();
    SilentObserver quiet;
    GenerateSmartRandom(s, random, quiet);
    s.gSchedulingEngine = ENGINE_SMART_RANDOM;

    frmWholeCalendar* w = frmWholeCalendar::Open(s);
    for (int d = 1; d <= 31; ++d) {
        const QString shown = Shown(w, CalendarCellOfDay(s, d));
        EXPECT_FALSE(shown.contains(QString::fromUtf8(ELLIPSIS))) << d;
        const QStringList lines = shown.split('\n');
        for (int sh = 1; sh <= 3 && d != 25; ++sh)
            for (int k = 0; k <= 1; ++k) {
                const QString name = QString::fromStdString(s.gSchedule(d, sh, k));
                bool whole = false;
                for (const QString& line : lines) whole = whole || line.contains(name);
                EXPECT_TRUE(whole) << d << " " << name.toStdString();
            }
    }
    EXPECT_TRUE(Shown(w, CalendarCellOfDay(s, 10)).replace('\n', ' ').endsWith("Fire drill at 10am"));
    EXPECT_EQ(Shown(w, CalendarCellOfDay(s, 25)).replace('\n', ' '), "Christmas Day");
    if (const char* dir = std::getenv("KESTA_SCREENSHOT_DIR"))
        w->grab().save(QString::fromUtf8(dir) + "/kesta_calendar.png");
    QTest::mouseClick(w->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
}

}  // namespace
}  // namespace kesta
