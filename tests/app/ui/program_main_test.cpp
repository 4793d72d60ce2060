#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include <memory>
#include <string>
#include <vector>

#include "app/kesta_program.h"
#include "core/calendar.h"
#include "core/log.h"
#include "core/program_commands.h"
#include "core/schedule_file.h"
#include "core/text_utils.h"
#include "generation/ui/frmWholeCalendar.h"
#include "mainwindow/file_commands.h"
#include "mainwindow/ui/frmMain.h"
#include "output/print_setup.h"
#include "platform/recording_print_device.h"
#include "platform/scripted_services.h"
#include "tests/support/fake_commands.h"
#include "tests/support/hub_fixture.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

WorkingState StateIn(const test::TempDir& dir)
{
    WorkingState s;
    InitCalendarTables(s);
    s.gLogFile = dir.File("Kesta40.log");
    s.gIniFile = dir.File("Kesta40.ini");
    s.gCurrentMonth = 7;
    s.gCurrentYear = 2001;
    ComputeMonthLayout(s);
    s.gFileTitle = NOT_SAVED_TITLE;
    s.gExeName = "KESTA40";
    return s;
}

// Start-up installs the one set of the program's commands: the hub offers
// every command its working state allows, those of its own folder included.
TEST(ProgramMain, StartUpInstallsTheProgramsCommands)
{
    ScriptedPlatform platform;
    test::TempDir dir;
    WorkingState s = StateIn(dir);
    ProgramCommandsScope commands(nullptr);
    frmMain hub(s);
    KestaProgram program(s);
    EXPECT_EQ(InstalledProgramCommands(), &program.Commands());
    hub.ShowHubWindow();
    for (const char* name : {"vscDate", "cmdViewEdit", "mnuFNew", "mnuFOpen", "mnuFExit", "mnuEShifts", "mnuEFonts",
                             "mnuGSmartRandom", "mnuHDump"})
        EXPECT_TRUE(test::EnabledByName(&hub, name)) << name;
}

TEST(ProgramMain, ClosingTheMainWindowSavesAndEndsTheLog)
{
    ScriptedPlatform platform;
    platform.clock.now = {2027, 1, 5, 17, 30, 0};
    test::TempDir dir;
    WorkingState s = StateIn(dir);
    ProgramCommandsScope commands(nullptr);
    frmMain hub(s);
    KestaProgram program(s);
    hub.ShowHubWindow();
    EXPECT_TRUE(hub.close());
    const std::string log = test::ReadAll(s.gLogFile);
    const std::string last = "[17:30:00]     Closing Kesta40.log on 01/05/2027\r\n";
    ASSERT_GE(log.size(), last.size());
    EXPECT_EQ(log.substr(log.size() - last.size()), last);
    EXPECT_FALSE(test::ReadAll(s.gIniFile).empty());
}

// The setup program installs a set of its own: the wizard's end (its last
// question, its Cancel) writes no closing line, which belongs to the main
// program's close.
TEST(ProgramMain, TheSetupProgramEndsWithoutTheLogsClosingLine)
{
    ScriptedPlatform platform;
    test::TempDir dir;
    WorkingState s = StateIn(dir);
    s.gExeName = "KESTA40SETUP";
    ProgramCommandsScope commands(nullptr);
    KestaProgram program(s);
    EXPECT_EQ(InstalledProgramCommands(), &program.Commands());
    WriteLog(s, "Cancelling setup");
    const std::string before = test::ReadAll(s.gLogFile);
    Program().EndProgram(s);
    EXPECT_EQ(test::ReadAll(s.gLogFile), before);
}

// Each program object is a program of its own: the printer one chose and its
// page set-up are not the next one's, and when it goes the commands that were
// in force before it are again. Nothing of it outlives it.
TEST(ProgramMain, EachProgramObjectOwnsItsPartsAndGivesBackTheCommandsItReplaced)
{
    ScriptedPlatform platform;
    test::TempDir dir;
    WorkingState s = StateIn(dir);
    test::FakeCommands before;
    const std::vector<std::string> fonts{"Arial"};
    {
        KestaProgram first(s);
        EXPECT_EQ(InstalledProgramCommands(), &first.Commands());
        first.Printers().Install({std::make_shared<RecordingPrintDevice>("Front desk", fonts),
                                  std::make_shared<RecordingPrintDevice>("Annex", fonts)},
                                 0);
        ChoosePrinter(first.Printers(), "Annex");
        first.ThePrinter().SetOrientation(ORIENTATION_LANDSCAPE);
        EXPECT_EQ(first.ThePrinter().DeviceName(), "Annex");
    }
    EXPECT_EQ(InstalledProgramCommands(), &before);

    KestaProgram second(s);
    EXPECT_EQ(InstalledProgramCommands(), &second.Commands());
    EXPECT_EQ(second.ThePrinter().Orientation(), ORIENTATION_PORTRAIT);
    second.Printers().Install({std::make_shared<RecordingPrintDevice>("Front desk", fonts)}, 0);
    EXPECT_EQ(second.ThePrinter().DeviceName(), "Front desk");
}

TEST(ProgramMain, RefusedScheduleGivesTheMainWindowBackUnchanged)
{
    ScriptedPlatform platform;
    test::TempDir dir;
    WorkingState s = StateIn(dir);
    ProgramCommandsScope commands(nullptr);
    frmMain hub(s);
    KestaProgram program(s);
    hub.ShowHubWindow();
    test::WriteAll(dir.File("other.kst"), "[Settings]\r\nVersion=4.1.0\r\nCurrent Month=3\r\nCurrent Year=2005\r\n");

    for (const std::string& path :
         std::vector<std::string>{dir.File("other.kst"), dir.File("missing.kst"), dir.path()}) {
        EXPECT_FALSE(OpenScheduleFromCommandLine(s, path)) << path;
        EXPECT_FALSE(hub.IsBusy()) << path;
        EXPECT_TRUE(hub.isVisible()) << path;
        EXPECT_EQ(s.gFileTitle, NOT_SAVED_TITLE);
        EXPECT_EQ(s.gDirty, DirtyState::None);
        EXPECT_EQ(s.gCurrentMonth, 7);
        EXPECT_FALSE(platform.busy.IsBusy());
    }
    // None is passed over in silence: the file of another version gets File
    // Open's message, a path that is no file is told as what it is.
    ASSERT_EQ(platform.messages.asked.size(), 3u);
    EXPECT_EQ(platform.messages.asked[0].text, WrapMessage(SCHEDULE_FILE_REFUSED_MESSAGE));
    EXPECT_EQ(platform.messages.asked[0].style, MSG_OK_ONLY | MSG_CRITICAL);
    EXPECT_EQ(platform.messages.asked[1].text,
              WrapMessage(CommandLineNotOpenedMessage(dir.File("missing.kst"), "there is no such file")));
    EXPECT_EQ(platform.messages.asked[2].text,
              WrapMessage(CommandLineNotOpenedMessage(dir.path(), "it is a folder, not a file")));
    EXPECT_EQ(platform.messages.asked[2].style, MSG_OK_ONLY | MSG_EXCLAMATION);
    EXPECT_FALSE(test::ReadAll(dir.File("Kesta40.log")).empty());
    EXPECT_TRUE(test::ReadAll(s.gIniFile).empty());  // the working file was not rewritten
}

TEST(ProgramMain, OpenedScheduleShowsItsMonthInTheCalendarView)
{
    ScriptedPlatform platform;
    test::TempDir dir;
    WorkingState s = StateIn(dir);
    s.gCurrentMonth = 1;
    s.gCurrentYear = 2027;
    ComputeMonthLayout(s);
    ProgramCommandsScope commands(nullptr);
    frmMain hub(s);
    KestaProgram program(s);
    hub.ShowHubWindow();
    const std::string kst = dir.File("july 2001.kst");
    test::WriteAll(kst, test::ReadAll(std::string(KESTA_FIXTURES) + "/july2001.kst"));

    ASSERT_TRUE(OpenScheduleFromCommandLine(s, kst));
    EXPECT_EQ(s.gCurrentMonth, 7);
    EXPECT_EQ(s.gFileTitle, " [july 2001.kst]");
    EXPECT_EQ(s.gDirty, DirtyState::Clean);
    EXPECT_EQ(s.gScheduleExists, 1);
    // The file's empty report titles get their defaults.
    EXPECT_EQ(s.gCalendarTitle, "July 2001 Kesta Schedule");
    EXPECT_EQ(s.gGridTitle, "July 2001 Kesta Schedule");
    EXPECT_FALSE(hub.isVisible());
    frmWholeCalendar* calendar = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<frmWholeCalendar*>(w); c && c->isVisible()) calendar = c;
    ASSERT_NE(calendar, nullptr);
    // July 2001 starts on a Sunday: day 4 is in cell 3, and it is the holiday.
    auto* day4 = calendar->findChild<QLabel*>("labDay3");
    ASSERT_NE(day4, nullptr);
    EXPECT_TRUE(day4->isVisible());
    // The cell breaks a long name at its blank.
    EXPECT_TRUE(day4->text().replace('\n', ' ').endsWith("Independence Day"));
    calendar->labDay_MouseDown(3);
    ASSERT_EQ(platform.messages.asked.size(), 1u);
    EXPECT_EQ(platform.messages.asked[0].text, "July 4 is Independence Day.");
    EXPECT_EQ(platform.messages.asked[0].style, MSG_INFORMATION);

    calendar->cmdOK_Click();
    QApplication::processEvents();
    EXPECT_TRUE(hub.isVisible());
    EXPECT_FALSE(hub.IsBusy());
    EXPECT_NE(hub.windowTitle().toStdString().find("[july 2001.kst]"), std::string::npos);
}

// Paths are shown as they are, in the captions and the log: on a
// case-sensitive system another case names another file. The calendar view
// names the file whose month it shows, not the one the hub named before.
TEST(ProgramMain, CaptionsAndLogNameTheOpenedFileAsItIs)
{
    ScriptedPlatform platform;
    test::TempDir dir;
    WorkingState s = StateIn(dir);
    ProgramCommandsScope commands(nullptr);
    frmMain hub(s);
    KestaProgram program(s);
    hub.ShowHubWindow();
    const std::string fixture = test::ReadAll(std::string(KESTA_FIXTURES) + "/july2001.kst");
    const std::string first = dir.File("july 2001.kst"), second = dir.File("ann's plan.KST");
    test::WriteAll(first, fixture);
    test::WriteAll(second, fixture);
    const auto calendarCaption = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<frmWholeCalendar*>(w); c && c->isVisible()) {
                const std::string caption = c->windowTitle().toStdString();
                c->cmdOK_Click();
                QApplication::processEvents();
                return caption;
            }
        return std::string("no calendar view");
    };

    // From the command line, then through File Open.
    ASSERT_TRUE(OpenScheduleFromCommandLine(s, first));
    EXPECT_EQ(calendarCaption(), "Kesta for Windows rev 4.0  [july 2001.kst]");
    EXPECT_EQ(hub.windowTitle(), "Kesta for Windows rev 4.0  [july 2001.kst]");
    platform.files.QueuePath(second);
    FileOpen(s);
    EXPECT_EQ(calendarCaption(), "Kesta for Windows rev 4.0  [ann's plan.KST]");
    EXPECT_EQ(hub.windowTitle(), "Kesta for Windows rev 4.0  [ann's plan.KST]");

    const std::string log = test::ReadAll(s.gLogFile);
    EXPECT_NE(log.find("Opening kesta schedule " + first + "\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Opening kesta schedule " + second + "\r\n"), std::string::npos) << log;
}

}  // namespace
}  // namespace kesta
