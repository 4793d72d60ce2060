// A month built the way a new user builds it: agents added in the main
// window, a week of two shifts set in the shift editor, Generate, one day
// corrected in the day editor, the program closed; then the working file is
// read back and its month checked.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <set>
#include <string>
#include <vector>

#include "app/kesta_program.h"
#include "core/calendar.h"
#include "core/program_commands.h"
#include "core/schedule_file.h"
#include "generation/calendar_cells.h"
#include "generation/verifier.h"
#include "mainwindow/hub_view.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/scripted_services.h"
#include "tests/generation/sound_month.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

QWidget* Shown(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible()) return w;
    return nullptr;
}

template <class T>
T* Child(QWidget* window, const QString& name)
{
    T* c = window ? window->findChild<T*>(name) : nullptr;
    if (!c) ADD_FAILURE() << "no control " << name.toStdString();
    return c;
}

void Click(QWidget* window, const QString& name)
{
    if (auto* b = Child<QAbstractButton>(window, name)) QTest::mouseClick(b, Qt::LeftButton);
}

void Type(QWidget* window, const QString& box, const QString& text)
{
    if (auto* t = Child<QLineEdit>(window, box)) {
        t->clear();
        QTest::keyClicks(t, text);
    }
}

void Pick(QComboBox* list, const QString& entry)
{
    const int i = list->findText(entry);
    ASSERT_GE(i, 0) << entry.toStdString();
    list->setCurrentIndex(i);
    emit list->activated(i);
}

TEST(OfficeMonth, BuiltGeneratedCorrectedAndSavedThroughTheWindows)
{
    ScriptedPlatform platform;
    test::TempDir dir;
    WorkingState s;
    InitCalendarTables(s);
    s.gLogFile = dir.File("Kesta40.log");
    s.gIniFile = dir.File("Kesta40.ini");
    s.gCurrentMonth = 2;
    s.gCurrentYear = 2027;
    ComputeMonthLayout(s);
    s.gFileTitle = NOT_SAVED_TITLE;
    s.gExeName = "KESTA40";
    s.gVersionMajor = VERSION_MAJOR;
    s.gVersionMinor = VERSION_MINOR;
    s.gVersionRevision = VERSION_REVISION;
    ProgramCommandsScope commands(nullptr);
    frmMain hub(s);
    KestaProgram program(s);
    hub.ShowHubWindow();

    // Three agents.
    const std::vector<std::pair<QString, QString>> people{{"Ann", "Lee"}, {"Bob", "Marsh"}, {"Cy", "Park"}};
    for (const auto& [first, last] : people) {
        QTest::mouseClick(hub.cmdAdd, Qt::LeftButton);
        hub.txtFirstName->setText(first);
        hub.txtLastName->setText(last);
        QTest::mouseClick(hub.cmdOK, Qt::LeftButton);
    }
    ASSERT_EQ(s.gAgentCount, 3);

    // Every weekday: a morning and an afternoon shift of one agent each.
    Pick(hub.cmbViewEdit, VIEW_EDIT_SHIFTS);
    QTest::mouseClick(hub.cmdViewEdit, Qt::LeftButton);
    QWidget* week = Shown("frmViewDay");
    ASSERT_NE(week, nullptr);
    for (int weekday = 0; weekday <= 6; ++weekday) {
        Click(week, QString("cmdChange%1").arg(weekday));
        QWidget* day = Shown("frmDay");
        ASSERT_NE(day, nullptr) << weekday;
        Click(day, "optShifts2");
        Type(day, "txtShift0", "9am-1pm");
        Type(day, "txtShift1", "1pm-5pm");
        Click(day, "cmdOK");
        ASSERT_EQ(Shown("frmDay"), nullptr) << weekday;
    }
    Click(week, "cmdOK");
    ASSERT_TRUE(hub.isVisible());
    EXPECT_TRUE(platform.messages.asked.empty());

    // Generate with the serial engine, which needs no random draws. Three
    // agents for two places a day: the user accepts working adjacent days.
    Pick(hub.cmbGenerate, "Serial (mixed)");
    platform.messages.QueueAnswer(ANSWER_YES);
    QTest::mouseClick(hub.cmdGenerate, Qt::LeftButton);
    ASSERT_EQ(platform.messages.asked.size(), 1u);
    EXPECT_NE(platform.messages.asked[0].text.find("adjacent days"), std::string::npos);
    QWidget* calendar = Shown("frmWholeCalendar");
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(s.gSchedulingEngine, ENGINE_SERIAL_MIXED);

    // On the 10th the morning goes to the agent who has no shift that day.
    const int day = 10;
    std::set<std::string> free{s.gAgentDisplayName(1), s.gAgentDisplayName(2), s.gAgentDisplayName(3)};
    free.erase(s.gSchedule(day, 1, 0));
    free.erase(s.gSchedule(day, 2, 0));
    ASSERT_EQ(free.size(), 1u);
    const std::string chosen = *free.begin();
    QTest::mouseClick(Child<QLabel>(calendar, QString("labDay%1").arg(CalendarCellOfDay(s, day))), Qt::LeftButton);
    QWidget* editor = Shown("frmIndividualDay");
    ASSERT_NE(editor, nullptr);
    Pick(Child<QComboBox>(editor, "cmbShift10"), QString::fromStdString(chosen));
    Click(editor, "cmdOK");
    EXPECT_EQ(s.gSchedule(day, 1, 0), chosen);
    Click(calendar, "cmdOK");
    ASSERT_TRUE(hub.isVisible());

    // File > Save As keeps the month's grid in a schedule file; the working
    // file, written at the closing, keeps the office, the month and the engine.
    const auto month = s.gSchedule;
    const std::string kst = dir.File("February 2027.kst");
    platform.files.QueuePath(kst);
    hub.findChild<QAction*>("mnuFSaveAs")->trigger();
    ASSERT_FALSE(platform.files.requests.empty());
    EXPECT_EQ(platform.files.requests.back().fileName, "2027 February.kst");
    EXPECT_EQ(s.gDirty, DirtyState::Clean);
    EXPECT_TRUE(hub.close());
    EXPECT_EQ(platform.messages.asked.size(), 1u);  // nothing asked at the closing

    WorkingState office;
    InitCalendarTables(office);
    office.gLogFile = s.gLogFile;
    office.gIniFile = s.gIniFile;
    ASSERT_TRUE(LoadSchedule(office, ""));
    EXPECT_EQ(office.gAgentCount, 3);
    EXPECT_EQ(office.gShiftText(3, 2), "1pm-5pm");
    EXPECT_EQ(office.gSavedMonth, "2");
    EXPECT_EQ(office.gSavedYear, "2027");
    EXPECT_EQ(office.gSchedulingEngine, ENGINE_SERIAL_MIXED);

    WorkingState back;
    InitCalendarTables(back);
    back.gLogFile = s.gLogFile;
    ASSERT_TRUE(LoadSchedule(back, kst));
    EXPECT_EQ(back.gCurrentMonth, 2);
    EXPECT_EQ(back.gSchedulingEngine, ENGINE_SERIAL_MIXED);
    EXPECT_EQ(back.gSchedule(day, 1, 0), chosen);
    for (int d = 1; d <= 28; ++d)
        for (int sh = 1; sh <= 2; ++sh) EXPECT_EQ(back.gSchedule(d, sh, 0), month(d, sh, 0)) << d << " " << sh;

    const MonthReport r = VerifyMonth(back);
    test::ExpectSoundMonth(r);
    EXPECT_EQ(r.total[1] + r.total[2] + r.total[3], 56);
}

}  // namespace
}  // namespace kesta
