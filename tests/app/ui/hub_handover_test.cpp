// Every window the main window opens takes its place the same way: the hub
// greys before the window fills, so a click that reaches the hub meanwhile
// runs nothing, and the window's own button gives the hub back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include <optional>
#include <string>

#include "app/kesta_program.h"
#include "core/calendar.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/ui/qt_services.h"
#include "tests/support/hub_fixture.h"

namespace kesta {
namespace {

int VisibleWindows(const char* name)
{
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) ++count;
    return count;
}

// The scripted set with a real event pump: the windows let pending events
// through while they fill, as they do for the user.
class HubHandoverTest : public test::HubFixture {
protected:
    HubHandoverTest() : realPump_(WithRealPump()), pumpScope_(realPump_)
    {
        s.gCurrentMonth = 3;
        s.gCurrentYear = 2027;
        ComputeMonthLayout(s);
        test::AddAgents(s, 2);
        program.emplace(s);
    }

private:
    PlatformServices WithRealPump()
    {
        PlatformServices services = Services();
        services.eventPump = &pump_;
        return services;
    }
    QtEventPump pump_;
    PlatformServices realPump_;
    ServicesScope pumpScope_;

protected:
    // The running program, its commands in force.
    std::optional<KestaProgram> program;
};

TEST_F(HubHandoverTest, EachWindowOpensOverAGreyedHubAndGivesItBack)
{
    struct Case {
        const char* button;
        const char* viewEdit;  // the View/edit entry the button opens, if any
        const char* window;
        const char* leave;
    } cases[] = {
        {"cmdViewEdit", "Schedule", "frmWholeCalendar", "cmdOK"},
        {"cmdViewEdit", "Daily shifts & times", "frmViewDay", "cmdCancel"},
        {"cmdViewEdit", "All constraints", "frmBoth", "cmdCancel"},
        {"cmdViewEdit", "Fonts & printer setup", "frmPSetup", "cmdCancel"},
        {"cmdHolidays", "", "frmHolidays", "cmdCancel"},
        {"cmdVacations", "", "frmHolidays", "cmdCancel"},
        {"cmdRestrictions", "", "frmRestrictions", "cmdCancel"},
    };
    frmMain w(s);
    w.ShowHubWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.viewEdit);
        // A window's Cancel may read the working file again: set what the
        // hub offers before each case.
        s.gScheduleExists = 1;
        s.gHasHolidays = 1;
        w.ReturnToHub();
        w.lstAgents->setCurrentRow(0);
        if (*c.viewEdit) {
            const int entry = w.cmbViewEdit->findText(QString::fromUtf8(c.viewEdit));
            ASSERT_GE(entry, 0);
            w.cmbViewEdit->setCurrentIndex(entry);
        }
        auto* button = w.findChild<QPushButton*>(c.button);
        ASSERT_NE(button, nullptr);
        // A second click is already waiting when the first one runs.
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
        button->click();
        QApplication::processEvents();

        EXPECT_EQ(VisibleWindows(c.window), 1);
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(w.IsBusy());
        QWidget* opened = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String(c.window) && top->isVisible()) opened = top;
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->windowTitle(), w.windowTitle());
        EXPECT_FALSE(opened->close());  // left only by its own buttons

        QTest::mouseClick(opened->findChild<QPushButton*>(c.leave), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(VisibleWindows(c.window), 0);
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.IsBusy());
        EXPECT_TRUE(button->isEnabled());
    }
}

}  // namespace
}  // namespace kesta
