// The engine on screen is the one in the main window's engine list: a load
// shows the loaded engine there, whatever was picked before; the calendar
// view and Generate both go by the list; Cancel in the month grid puts the
// list back to the saved engine.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QtTest/QTest>

#include <optional>
#include <string>

#include "app/kesta_program.h"
#include "core/calendar.h"
#include "core/schedule_file.h"
#include "generation/generate_command.h"
#include "generation/ui/frmWholeCalendar.h"
#include "mainwindow/ui/frmMain.h"
#include "tests/support/hub_fixture.h"

namespace kesta {
namespace {

// The visible top-level window of the given name, or null.
QWidget* OpenWindow(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
    return nullptr;
}

class EngineChoiceTest : public test::HubFixture {
protected:
    EngineChoiceTest()
    {
        s.gCurrentMonth = 7;
        s.gCurrentYear = 2001;
        ComputeMonthLayout(s);
        program.emplace(s);
    }

    // The user's own pick in the engine list, by the keyboard.
    void PickInList(frmMain& w, int engine)
    {
        ASSERT_TRUE(w.cmbGenerate->isEnabled());
        w.cmbGenerate->setFocus();
        for (int step = 0; step < 4 && w.cmbGenerate->currentIndex() != engine; ++step)
            QTest::keyClick(w.cmbGenerate, w.cmbGenerate->currentIndex() < engine ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(w.cmbGenerate->currentIndex(), engine);
    }

    // The running program, its commands in force.
    std::optional<KestaProgram> program;
};

TEST_F(EngineChoiceTest, AnOpenedFileShowsItsEngineInTheListTheViewAndGenerate)
{
    struct Case {
        int picked;      // in the list before the file is opened
        int fileEngine;  // "Scheduling Engine" of the file
    } cases[] = {
        {ENGINE_SERIAL_MIXED, ENGINE_SMART_RANDOM},
        {ENGINE_SHUFFLED, ENGINE_SERIAL_MIXED},
        {ENGINE_SMART_RANDOM, ENGINE_SHUFFLED},
    };
    const std::string july = test::ReadAll(std::string(KESTA_FIXTURES) + "/july2001.kst");
    const std::string engineLine = "Scheduling Engine=0";
    ASSERT_NE(july.find(engineLine), std::string::npos);
    test::AddAgents(s, 2);
    frmMain w(s);
    w.ShowHubWindow();

    for (const Case& c : cases) {
        SCOPED_TRACE("picked " + std::to_string(c.picked) + ", file " + std::to_string(c.fileEngine));
        std::string text = july;
        text.replace(text.find(engineLine), engineLine.size(), "Scheduling Engine=" + std::to_string(c.fileEngine));
        const std::string kst = home.File("july " + std::to_string(c.fileEngine) + ".kst");
        test::WriteAll(kst, text);
        s.gDirty = DirtyState::None;
        PickInList(w, c.picked);

        platform.files.QueuePath(kst);
        w.findChild<QAction*>("mnuFOpen")->trigger();
        EXPECT_EQ(w.cmbGenerate->currentIndex(), c.fileEngine);
        QWidget* view = OpenWindow("frmWholeCalendar");
        ASSERT_NE(view, nullptr);
        const bool serial = c.fileEngine == ENGINE_SERIAL_HORIZONTAL || c.fileEngine == ENGINE_SERIAL_MIXED;
        EXPECT_EQ(view->findChild<QComboBox*>("cmbAgents")->isVisible(), serial);
        EXPECT_EQ(view->findChild<QPushButton*>("cmdReschedule")->isVisible(), c.fileEngine == ENGINE_SHUFFLED);
        QTest::mouseClick(view->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        ASSERT_TRUE(w.isVisible());
        EXPECT_EQ(w.cmbGenerate->currentIndex(), c.fileEngine);

        // Generate runs the engine the list shows (Yes: erase the month).
        platform.messages.answers.assign(3, ANSWER_YES);
        test::WriteAll(s.gLogFile, "");
        QTest::mouseClick(w.cmdGenerate, Qt::LeftButton);
        platform.messages.answers.clear();
        EXPECT_EQ(s.gSchedulingEngine, c.fileEngine);
        EXPECT_NE(test::ReadAll(s.gLogFile).find(EngineLogLine(c.fileEngine)), std::string::npos);
        view = OpenWindow("frmWholeCalendar");
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->findChild<QComboBox*>("cmbAgents")->isVisible(), serial);
        QTest::mouseClick(view->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    }
}

// The month grid's Cancel undoes only what the grid did: the engine picked
// in the list before it opened stays picked.
TEST_F(EngineChoiceTest, CancelInTheMonthGridLeavesThePickedEngine)
{
    test::AddAgents(s, 2);
    s.gSchedulingEngine = ENGINE_SHUFFLED;
    ASSERT_TRUE(SaveSchedule(s, ""));
    frmMain w(s);
    w.ShowHubWindow();
    ASSERT_EQ(w.cmbGenerate->currentIndex(), ENGINE_SHUFFLED);

    for (const char* button : {"cmdHolidays", "cmdVacations", "cmdNotes"}) {
        SCOPED_TRACE(button);
        PickInList(w, ENGINE_SERIAL_HORIZONTAL);
        const int picked = s.gSchedulingEngine;
        QTest::mouseClick(w.findChild<QPushButton*>(button), Qt::LeftButton);
        QWidget* grid = OpenWindow("frmHolidays");
        ASSERT_NE(grid, nullptr);
        QTest::mouseClick(grid->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
        ASSERT_TRUE(w.isVisible());
        EXPECT_EQ(w.cmbGenerate->currentIndex(), ENGINE_SERIAL_HORIZONTAL);
        EXPECT_EQ(s.gSchedulingEngine, picked);
    }
}

}  // namespace
}  // namespace kesta
