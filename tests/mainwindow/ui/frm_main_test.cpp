/*
 * Tests the main hub window, frmMain, against the fixture's working state `s` and its scripted
 * platform services: `platform.messages` records each question asked and hands back queued
 * answers, and `platform.busy` stands for the hourglass. A test that builds a test::FakeCommands
 * has the program's commands. That object records each command as a string in `calls` and runs
 * `onCall` if it is set. A test without one runs with the commands missing. Each test builds a
 * frmMain over `s`, calls ShowHubWindow, then changes `s` and calls ReturnToHub, DisableMainWindow
 * or EnableMainWindow to check what the hub shows. DisableMainWindow greys the hub (IsBusy) until
 * ReturnToHub or EnableMainWindow hands it back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include <cstdlib>
#include <memory>

#include "core/hub_window.h"
#include "core/text_file.h"
#include "core/text_utils.h"
#include "mainwindow/file_commands.h"
#include "mainwindow/hub_view.h"
#include "mainwindow/ui/frmAbout.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/scripted_services.h"
#include "platform/ui/window_kit.h"
#include "tests/support/fake_commands.h"
#include "tests/support/hub_fixture.h"

namespace kesta {
namespace {

using test::EnabledByName;

// Collects a combo box's item texts in order, so a whole list can be compared in one expectation;
// an empty box gives an empty list.
QStringList Entries(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

using FrmMainTest = test::HubFixture;

TEST_F(FrmMainTest, FirstShowWithAnEmptyConfiguration)
{
    frmMain w(s);
    EXPECT_FALSE(w.isVisible());  // hidden until start-up shows it
    // The fixture's Hub() already answers with this window, so building a frmMain is enough to
    // make it the hub that ShowStatus and the other shared calls reach.
    EXPECT_EQ(&Hub(), static_cast<HubWindow*>(&w));
    w.ShowHubWindow();

    // With nothing saved yet the caption ends in "[not saved]"; compare the bare caption expected
    // when gExeName is "KESTA" further down.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kesta for Windows rev 4.0  [not saved]"));
    EXPECT_EQ(Entries(w.cmbGenerate),
              QStringList({"SmartRandom", "Shuffled", "Serial (horizontal)", "Serial (mixed)"}));
    EXPECT_EQ(w.cmbGenerate->currentText(), QStringLiteral("SmartRandom"));
    EXPECT_EQ(Entries(w.cmbViewEdit), QStringList({"Daily shifts & times", "Fonts & printer setup"}));
    EXPECT_EQ(w.cmbViewEdit->currentIndex(), 0);
    EXPECT_EQ(w.fraAgents->title(), QStringLiteral("Agent list (no agents)"));
    EXPECT_EQ(w.labDate->text(), QStringLiteral("January 2027"));
    EXPECT_EQ(w.lstAgents->count(), 0);
    EXPECT_FALSE(w.cmdPrint->isEnabled());
    EXPECT_FALSE(w.cmdExport->isEnabled());
    const Qt::CheckState expected[6] = {Qt::Checked,   Qt::Checked,   Qt::Checked,
                                        Qt::Unchecked, Qt::Unchecked, Qt::Unchecked};
    // Without stored choices the first three print boxes start checked and the last three
    // unchecked.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(w.chkPrint[static_cast<std::size_t>(i)]->checkState(), expected[i]) << i;
    EXPECT_FALSE(w.fraStatus->isVisible());
    EXPECT_TRUE(w.fraDate->isVisible());
    EXPECT_FALSE(w.findChild<QAction*>("mnuHOpenDump")->isVisible());
    EXPECT_EQ(s.gDateScrollValue, 1600);

    // Fixed size: the design's area under the menu bar, 9015 x 6060 twips.
    EXPECT_EQ(w.centralWidget()->size(), QSize(601, 404));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_EQ(w.findChild<QPushButton*>("cmdAdd")->geometry(), QRect(169, 24, 89, 25));
    EXPECT_EQ(w.findChild<QGroupBox*>("fraExport")->geometry(), QRect(451, 219, 137, 173));
    EXPECT_EQ(w.findChild<QCheckBox*>("chkPrint4")->text(), QStringLiteral("Outlook calendar"));
}

TEST_F(FrmMainTest, StoredChoicesShowInTheEngineListAndBoxes)
{
    s.gSchedulingEngine = ENGINE_SERIAL_MIXED;
    // Stored values 0, 1 and 2 show as Unchecked, Checked and PartiallyChecked, as the expected
    // states below trace box by box.
    s.gPrintBoxes = {0, 1, 2, 1, 0, 1};
    frmMain w(s);
    w.ShowHubWindow();
    EXPECT_EQ(w.cmbGenerate->currentText(), QStringLiteral("Serial (mixed)"));
    const Qt::CheckState expected[6] = {Qt::Unchecked, Qt::Checked,   Qt::PartiallyChecked,
                                        Qt::Checked,   Qt::Unchecked, Qt::Checked};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(w.chkPrint[static_cast<std::size_t>(i)]->checkState(), expected[i]) << i;

    // The user's choices go to the working state.
    s.gScheduleExists = 1;
    test::AddAgents(s, 2);
    w.ReturnToHub();
    // A click on the partially checked box gives Checked and writes 1 to gPrintBoxes[2]; a second
    // click gives Unchecked and writes 0, so the partial state cannot be reached again by
    // clicking.
    QTest::mouseClick(w.chkPrint[2], Qt::LeftButton);
    EXPECT_EQ(s.gPrintBoxes[2], 1);
    EXPECT_EQ(w.chkPrint[2]->checkState(), Qt::Checked);
    QTest::mouseClick(w.chkPrint[2], Qt::LeftButton);
    EXPECT_EQ(s.gPrintBoxes[2], 0);
    // A pick in the engine list is only a choice until Generate runs it, and
    // it stays through a return to the hub.
    w.cmbGenerate->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, so the test emits it as a user's pick would.
    emit w.cmbGenerate->activated(1);
    // The pick changes only what EngineChoice reports; gSchedulingEngine keeps the engine last
    // stored.
    EXPECT_EQ(s.gSchedulingEngine, ENGINE_SERIAL_MIXED);
    EXPECT_EQ(w.EngineChoice(), ENGINE_SHUFFLED);
    w.ReturnToHub();
    EXPECT_EQ(w.EngineChoice(), ENGINE_SHUFFLED);
    // A new engine from a file or a run shows again.
    s.gSchedulingEngine = ENGINE_SERIAL_HORIZONTAL;
    // The box follows gSchedulingEngine again only because the stored engine changed; the
    // unchanged one at the earlier return left the user's pick alone.
    w.ReturnToHub();
    EXPECT_EQ(w.cmbGenerate->currentText(), QStringLiteral("Serial (horizontal)"));
}

// Agents {0, 1, 12} x schedule yes/no x constraints yes/no, with the
// program's commands.
TEST_F(FrmMainTest, EnabledStatesAndCaptionsAfterEveryReturn)
{
    // Runs the twelve combinations on one window, so every return must reset what the previous
    // pass left behind.
    test::FakeCommands program;
    frmMain w(s);
    w.ShowHubWindow();
    for (int agents : {0, 1, 12}) {
        for (bool schedule : {false, true}) {
            for (bool constraints : {false, true}) {
                SCOPED_TRACE(std::to_string(agents) + " agents, schedule " + std::to_string(schedule) +
                             ", constraints " + std::to_string(constraints));
                // The count check below relies on AddAgents leaving exactly `agents` agents, not
                // adding to the earlier passes.
                test::AddAgents(s, agents);
                s.gScheduleExists = schedule ? 1 : 0;
                s.gHasHolidays = constraints ? 1 : 0;
                // Greying first and then handing back is the path the hub takes after real work,
                // so the refresh is checked from the busy state.
                w.DisableMainWindow();
                w.ReturnToHub();

                // Zero agents gives "no agents", one the singular, more the count with a plural.
                const QString frame = agents == 0   ? QStringLiteral("Agent list (no agents)")
                                      : agents == 1 ? QStringLiteral("Agent list (1 agent)")
                                                    : QStringLiteral("Agent list (12 agents)");
                EXPECT_EQ(w.fraAgents->title(), frame);
                EXPECT_EQ(w.lstAgents->count(), agents);
                // Schedule leads the view list only when a schedule exists, and "All constraints"
                // appears only with gHasHolidays set; the index goes back to 0 on each return.
                QStringList entries;
                if (schedule) entries << "Schedule";
                entries << "Daily shifts & times";
                if (constraints) entries << "All constraints";
                entries << "Fonts & printer setup";
                EXPECT_EQ(Entries(w.cmbViewEdit), entries);
                EXPECT_EQ(w.cmbViewEdit->currentIndex(), 0);

                for (const char* name :
                     {"fraAgents", "lstAgents", "cmdAdd", "vscDate", "labDate", "cmbViewEdit", "cmdViewEdit", "mnuFile",
                      "mnuEdit", "mnuGenerate", "mnuHelp", "mnuEShifts", "mnuEFonts", "mnuHAbout", "mnuHHelp"})
                    EXPECT_TRUE(EnabledByName(&w, name)) << name;
                for (const char* name : {"cmdChange", "cmdDelete", "cmdVacations", "cmdRestrictions", "cmdHolidays",
                                         "cmdNotes", "cmdGenerate", "cmbGenerate"})
                    EXPECT_EQ(EnabledByName(&w, name), agents > 0) << name;
                for (const char* name : {"chkPrint0", "chkPrint3", "chkPrint5", "fraPrint", "fraExport", "cmdPrint",
                                         "cmdExport", "mnuFPrint", "mnuFExport", "mnuESchedule"})
                    EXPECT_EQ(EnabledByName(&w, name), schedule) << name;
                EXPECT_EQ(EnabledByName(&w, "mnuEConstraints"), constraints);
            }
        }
    }
    // Refreshing the hub twelve times must not run any program command.
    EXPECT_TRUE(program.calls.empty());
}

// The window enables and greys its controls by the names the hub view, the
// busy state and Delete give: a name that matches no control would leave that
// control as it was without a word.
TEST_F(FrmMainTest, EveryNameTheWindowSwitchesIsOneOfItsControls)
{
    test::AddAgents(s, 2);
    frmMain w(s);
    // Gathers every name the window switches by: the busy set, the names ComputeHubView enables
    // for this state, and those that depend on the agent count.
    std::vector<std::string> names = BusyControls();
    for (const auto& [name, on] : ComputeHubView(s, true).enabled) names.push_back(name);
    names.insert(names.end(), AgentCountControls().begin(), AgentCountControls().end());
    for (const std::string& name : names) EXPECT_TRUE(w.Switches(name)) << name;
    // A made-up name must fail, so a Switches that always answered true would not pass.
    EXPECT_FALSE(w.Switches("cmdNoSuchButton"));
}

// No FakeCommands here, so the command controls stay grey even with agents and a schedule.
TEST_F(FrmMainTest, WithoutTheProgramsCommandsEveryCommandIsGreyed)
{
    test::AddAgents(s, 3);
    s.gScheduleExists = 1;
    frmMain w(s);
    w.ShowHubWindow();
    for (const char* name :
         {"cmdVacations", "cmdRestrictions", "cmdHolidays",    "cmdNotes",        "cmdGenerate", "cmdViewEdit",
          "cmdPrint",     "cmdExport",       "vscDate",        "mnuFNew",         "mnuFOpen",    "mnuFSaveAs",
          "mnuFExit",     "mnuFPCalendar",   "mnuFPGrid",      "mnuFPTearsheet",  "mnuFEEmail",  "mnuFEOutlook",
          "mnuFECreator", "mnuESchedule",    "mnuEShifts",     "mnuEConstraints", "mnuEFonts",   "mnuGSmartRandom",
          "mnuGShuffled", "mnuGMixed",       "mnuGHorizontal", "mnuHDump",        "mnuHOpenDump"})
        EXPECT_FALSE(EnabledByName(&w, name)) << name;
    // The agent frame's own buttons work without them.
    for (const char* name :
         {"lstAgents", "cmdAdd", "cmdChange", "cmdDelete", "cmbGenerate", "chkPrint0", "mnuHHelp", "mnuHAbout"})
        EXPECT_TRUE(EnabledByName(&w, name)) << name;
}

TEST_F(FrmMainTest, AMessageBoxClosingOverTheBusyHubLeavesItBusy)
{
    test::FakeCommands program;
    test::AddAgents(s, 2);
    frmMain w(s);
    w.ShowHubWindow();
    w.activateWindow();
    // Long work: the status panel, then the grey hub.
    w.ShowStatus("Generating a schedule . . .");
    w.DisableMainWindow();

    // exec runs a nested event loop; the 20 ms timer accepts the box, so the test goes on without
    // a user.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Kesta"), QStringLiteral("Working"), QMessageBox::Ok, &w);
    QTimer::singleShot(20, &box, [&box] { box.accept(); });
    box.exec();
    // Activating the window again after the box closes is the moment that must not undo the busy
    // state.
    w.activateWindow();
    QApplication::processEvents();

    EXPECT_TRUE(w.IsBusy());
    for (const std::string& name : BusyControls()) EXPECT_FALSE(EnabledByName(&w, name)) << name;

    // A close request from the window manager is refused while work runs:
    // not even the closing question is asked.
    s.gDirty = DirtyState::Dirty;
    // close() returns false when the close event is refused.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(platform.messages.asked.empty());
    EXPECT_TRUE(w.isVisible());

    // Only the explicit hand-back brings the working state back.
    w.ReturnToHub();
    EXPECT_FALSE(w.IsBusy());
    EXPECT_TRUE(w.cmdAdd->isEnabled());
    // Once the hub is idle, closing asks the question; the queued Cancel makes the answer refuse
    // the close.
    platform.messages.QueueAnswer(ANSWER_CANCEL);
    EXPECT_FALSE(w.close());  // now the closing question decides
    EXPECT_EQ(platform.messages.asked.size(), 1U);
    EXPECT_TRUE(w.isVisible());
    // No exit or other command ran after the refused closes.
    EXPECT_TRUE(program.calls.empty());  // the program goes on
}

// The close box while the window is grey. With the agent panel or the about
// box open it runs the closing question as always (Cancel keeps everything as
// it was); during long work it is refused and the status panel says so.
TEST_F(FrmMainTest, TheCloseBoxAsksOverAnOpenPanelOrAboutBoxAndWaitsForLongWork)
{
    test::FakeCommands program;
    test::AddAgents(s, 2);
    s.gDirty = DirtyState::Dirty;
    frmMain w(s);
    w.ShowHubWindow();
    // The exact text of the closing question, used to check both questions asked below.
    const std::string question = WrapMessage(UNLOAD_QUESTION);

    // Add opens the agent panel inside the window and leaves the hub busy, yet closing still asks
    // rather than being refused.
    QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
    ASSERT_TRUE(w.fraEditAgent->isVisible());
    ASSERT_TRUE(w.IsBusy());
    platform.messages.QueueAnswer(ANSWER_CANCEL);
    EXPECT_FALSE(w.close());
    ASSERT_EQ(platform.messages.asked.size(), 1U);
    EXPECT_EQ(platform.messages.asked[0].text, question);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.fraEditAgent->isVisible());
    // Closing the panel so the about box can be opened from an idle hub.
    QTest::mouseClick(w.cmdCancel, Qt::LeftButton);

    // The about box belongs to the main window: it stays in front of it.
    w.findChild<QAction*>("mnuHAbout")->trigger();
    // QPointer becomes null when the about box is deleted, which is what QTRY_VERIFY waits for
    // after Escape.
    QPointer<frmAbout> about = w.findChild<frmAbout*>();
    ASSERT_TRUE(about);
    EXPECT_TRUE(about->isWindow());
    EXPECT_TRUE(about->isVisible());
    ASSERT_NE(about->windowHandle(), nullptr);
    // The about box is a separate top-level window whose transient parent is the hub's window, so
    // the window system keeps it above the hub.
    EXPECT_EQ(about->windowHandle()->transientParent(), w.windowHandle());
    platform.messages.QueueAnswer(ANSWER_CANCEL);
    EXPECT_FALSE(w.close());
    ASSERT_EQ(platform.messages.asked.size(), 2U);
    EXPECT_EQ(platform.messages.asked[1].text, question);
    EXPECT_TRUE(about->isVisible());
    QTest::keyClick(about, Qt::Key_Escape);
    QTRY_VERIFY(about.isNull());
    EXPECT_FALSE(w.IsBusy());

    // Long work: the close box is refused while it runs, and said so.
    bool closedDuringWork = true;
    QString statusDuringWork;
    // Stands in for long work inside the Print command: it greys the hub with a status message,
    // tries a close in the middle, records the panel title and hands the hub back.
    program.onCall = [&](const std::string& call) {
        if (call != "Print") return;
        Hub().ShowStatus("Printing the schedule . . .");
        Hub().DisableMainWindow();
        closedDuringWork = w.close();
        statusDuringWork = w.fraStatus->title();
        // A screenshot of the refused close is saved only when KESTA_SCREENSHOT_DIR is set.
        if (const char* dir = std::getenv("KESTA_SCREENSHOT_DIR"))
            w.grab().save(QString::fromUtf8(dir) + "/kesta_close_refused.png");
        Hub().EnableMainWindow();
    };
    s.gScheduleExists = 1;
    w.ReturnToHub();
    QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
    EXPECT_FALSE(closedDuringWork);
    // During the work the panel title leaves "Status" and mentions the close, and no third
    // question is asked.
    EXPECT_NE(statusDuringWork, QStringLiteral("Status"));
    EXPECT_TRUE(statusDuringWork.contains(QStringLiteral("close")));
    EXPECT_EQ(platform.messages.asked.size(), 2U);
    // The refusal is also written to the log file.
    EXPECT_NE(test::ReadAll(s.gLogFile).find("Close request refused"), std::string::npos);
    // Handing back the hub puts the panel title back to "Status".
    EXPECT_EQ(w.fraStatus->title(), QStringLiteral("Status"));
}

TEST_F(FrmMainTest, StatusPanelProtocol)
{
    frmMain w(s);
    w.ShowHubWindow();
    w.DisableMainWindow();
    // ShowStatus swaps the date frame for the status frame and puts the text in labStatus.
    Hub().ShowStatus("Generating a schedule . . .");
    EXPECT_FALSE(w.fraDate->isVisible());
    EXPECT_TRUE(w.fraStatus->isVisible());
    EXPECT_EQ(w.labStatus->text(), QStringLiteral("Generating a schedule . . ."));

    // ShowProgress moves the text to labStatusHigh, clears labStatus and shows the bar.
    Hub().ShowProgress("Generating a schedule . . .");
    EXPECT_TRUE(w.labStatus->text().isEmpty());
    EXPECT_EQ(w.labStatusHigh->text(), QStringLiteral("Generating a schedule . . ."));
    EXPECT_TRUE(w.picStatus->isVisible());
    Hub().SetProgress(0.5);
    EXPECT_EQ(w.shpStatus->width(), 126);  // half of 3780 twips
    Hub().SetProgress(1.0);
    EXPECT_EQ(w.shpStatus->width(), 252);
    // Values above 1.0 are capped: 7.0 gives the same 252 px as 1.0, the full 3780 twips at 15
    // twips a pixel.
    Hub().SetProgress(7.0);
    EXPECT_EQ(w.shpStatus->width(), 252);

    // Handing back hides the panel and clears both labels but leaves the bar for HideProgress.
    w.EnableMainWindow();
    EXPECT_FALSE(w.fraStatus->isVisible());
    EXPECT_TRUE(w.fraDate->isVisible());
    EXPECT_TRUE(w.labStatus->text().isEmpty());
    EXPECT_TRUE(w.labStatusHigh->text().isEmpty());
    // isVisibleTo is needed because the status frame is hidden, so isVisible would be false either
    // way.
    EXPECT_TRUE(w.picStatus->isVisibleTo(w.fraStatus));  // the caller hides the bar itself
    Hub().HideProgress();
    EXPECT_FALSE(w.picStatus->isVisibleTo(w.fraStatus));
}

TEST_F(FrmMainTest, WindowHandOverCopiesThePlaceAndGivesTheHubBack)
{
    frmMain w(s);
    w.ShowHubWindow();
    w.move(40, 30);
    QWidget editor;
    bool greyedWhileLoading = false;
    // OpenOverHub greys the hub while the loader callback runs, then shows the editor in the hub's
    // place and hides the hub.
    OpenOverHub(&editor, [&] { greyedWhileLoading = w.IsBusy() && !w.cmdAdd->isEnabled(); });
    EXPECT_TRUE(greyedWhileLoading);
    EXPECT_EQ(editor.geometry(), w.geometry());
    EXPECT_EQ(editor.windowTitle(), w.windowTitle());
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(w.isVisible());

    // Changes made while the editor is open show as soon as the hub is back.
    test::AddAgents(s, 1);
    s.gHasRestrictions = 1;
    // Index 0 selects the one new agent, whose name comes from AddAgents.
    s.gAgentListIndex = 0;
    CloseToHub(&editor);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.IsBusy());
    EXPECT_EQ(w.fraAgents->title(), QStringLiteral("Agent list (1 agent)"));
    EXPECT_EQ(w.lstAgents->currentItem()->text(), QStringLiteral("Agent101, Pat"));
    EXPECT_EQ(Entries(w.cmbViewEdit),
              QStringList({"Daily shifts & times", "All constraints", "Fonts & printer setup"}));

    // DisableMainWindow brings back a hub that an editor hid.
    w.HideHub();
    w.DisableMainWindow();
    EXPECT_TRUE(w.isVisible());
}

TEST_F(FrmMainTest, CaptionWithoutFileTitleUnderAnotherName)
{
    // With this program name the caption has no file part, only a trailing space.
    s.gExeName = "KESTA";
    frmMain w(s);
    w.ShowHubWindow();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kesta for Windows rev 4.0 "));
}

TEST_F(FrmMainTest, AgentListKeepsItsSelection)
{
    test::AddAgents(s, 3);
    s.gAgentListIndex = 2;
    frmMain w(s);
    w.ShowHubWindow();
    EXPECT_EQ(w.lstAgents->currentRow(), 2);
    EXPECT_EQ(w.lstAgents->item(0)->text(), QStringLiteral("Agent101, Pat"));
    // Selection goes both ways: a row change writes gAgentListIndex.
    w.lstAgents->setCurrentRow(1);  // the user's click
    EXPECT_EQ(s.gAgentListIndex, 1);
    // With three rows, index 9 falls back to row 0 and 0 is written back to gAgentListIndex.
    s.gAgentListIndex = 9;  // no such row: the first
    w.ReturnToHub();
    EXPECT_EQ(w.lstAgents->currentRow(), 0);
    EXPECT_EQ(s.gAgentListIndex, 0);
}

TEST_F(FrmMainTest, AgentButtonsNeedASelectedAgent)
{
    test::FakeCommands program;
    test::AddAgents(s, 3);
    frmMain w(s);
    w.ShowHubWindow();

    // Clearing both the current row and the selection leaves no agent for the agent commands.
    w.lstAgents->setCurrentRow(-1);
    w.lstAgents->clearSelection();
    QTest::mouseClick(w.cmdNotes, Qt::LeftButton);
    ASSERT_EQ(platform.messages.asked.size(), 1u);
    EXPECT_EQ(platform.messages.asked[0].text, "Please select an agent from the agent list.");
    // The reminder is an OK-only exclamation box, and no command runs.
    EXPECT_EQ(platform.messages.asked[0].style, MSG_OK_ONLY | MSG_EXCLAMATION);
    EXPECT_TRUE(program.calls.empty());

    // The selected agent goes with the command; holidays and noted days
    // are no agent's.
    w.lstAgents->setCurrentRow(1);
    QTest::mouseClick(w.cmdVacations, Qt::LeftButton);
    QTest::mouseClick(w.cmdRestrictions, Qt::LeftButton);
    QTest::mouseClick(w.cmdHolidays, Qt::LeftButton);
    QTest::mouseClick(w.cmdNotes, Qt::LeftButton);
    EXPECT_EQ(program.calls, (std::vector<std::string>{"OpenMonthGrid(Vacations, 2)", "OpenRestrictions(2)",
                                                       "OpenMonthGrid(Holidays, 0)", "OpenMonthGrid(Notes, 0)"}));
    // The fakes open nothing, so the hub stays idle after the clicks.
    EXPECT_FALSE(w.IsBusy());  // the opened window greys the hub itself
}

TEST_F(FrmMainTest, EditMenuAndViewEditOpenTheirWindowsOverAGreyedHub)
{
    // Stand-ins open through the kit, as the real windows do.
    std::vector<std::string> opened;
    std::vector<std::unique_ptr<QWidget>> windows;
    test::FakeCommands program;
    program.onCall = [&](const std::string& call) {
        windows.push_back(std::make_unique<QWidget>());
        OpenOverHub(windows.back().get(), [&opened, call, this] {
            opened.push_back(call + (Hub().IsBusy() ? " busy" : " idle") +
                             (platform.busy.IsBusy() ? " hourglass" : ""));
        });
    };
    s.gScheduleExists = 1;
    frmMain w(s);
    w.ShowHubWindow();

    w.findChild<QAction*>("mnuEFonts")->trigger();
    // The hourglass is off again once the window has opened.
    EXPECT_FALSE(platform.busy.IsBusy());
    w.ReturnToHub();
    // Index 1 is Daily shifts because Schedule takes index 0 while a schedule exists.
    w.cmbViewEdit->setCurrentIndex(1);  // Daily shifts & times
    QTest::mouseClick(w.cmdViewEdit, Qt::LeftButton);
    w.ReturnToHub();
    // The return to the hub reset the view list to index 0, so the same button now opens the
    // calendar.
    QTest::mouseClick(w.cmdViewEdit, Qt::LeftButton);  // back on Schedule
    EXPECT_EQ(opened, (std::vector<std::string>{"OpenPrintSetup busy hourglass", "OpenDailyShifts busy hourglass",
                                                "OpenCalendar busy hourglass"}));
}

TEST_F(FrmMainTest, OneFormatItemsRunWithOneBoxAndRestoreTheRest)
{
    std::vector<std::string> runs;
    test::FakeCommands program;
    // PrintBoxDigits writes the six boxes as digits, so each run records which boxes were set
    // while it ran.
    program.onCall = [&](const std::string& call) { runs.push_back(call + " " + PrintBoxDigits(s.gPrintBoxes)); };
    s.gScheduleExists = 1;
    s.gPrintBoxes = {1, 1, 1, 1, 1, 1};
    frmMain w(s);
    w.ShowHubWindow();
    w.findChild<QAction*>("mnuFPGrid")->trigger();
    // The grid item runs Print and then Export with only box 1 set; afterwards every box shows
    // checked again.
    EXPECT_EQ(runs, (std::vector<std::string>{"Print 010000", "Export 010000"}));
    for (QCheckBox* box : w.chkPrint) EXPECT_EQ(box->checkState(), Qt::Checked);
}

}  // namespace
}  // namespace kesta

namespace kesta {
namespace {

using FrmMainFocusTest = test::HubFixture;

TEST_F(FrmMainFocusTest, FocusRequestIsHonouredOnceOrDropped)
{
    frmMain w(s);
    w.ShowHubWindow();
    // Add cannot take the focus (without the program's commands): the
    // request is dropped.
    s.gFocusPending = 1;
    // The pending request is cleared even though Add could not take the focus.
    w.EnableMainWindow();
    EXPECT_EQ(s.gFocusPending, 0);

    // With the program's commands Add is enabled, so the second request lands on it.
    test::FakeCommands program;
    s.gFocusPending = 1;
    w.EnableMainWindow();
    EXPECT_EQ(s.gFocusPending, 0);
    EXPECT_EQ(w.focusWidget(), static_cast<QWidget*>(w.cmdAdd));
}

TEST_F(FrmMainFocusTest, TheWindowsOwnFocusRestoresPointerAndSelectionButNotTheWorkingState)
{
    test::AddAgents(s, 3);
    s.gAgentListIndex = 2;
    frmMain w(s);
    w.ShowHubWindow();
    w.DisableMainWindow();
    platform.busy.SetBusy(true);
    // Moving the row writes 0 to gAgentListIndex, so the index is set back to 2 for the focus
    // handler to restore.
    w.lstAgents->setCurrentRow(0);
    s.gAgentListIndex = 2;
    // Gaining focus turns off the hourglass and reselects the stored row, but leaves the hub
    // greyed and busy.
    w.Form_GotFocus();
    EXPECT_FALSE(platform.busy.IsBusy());
    EXPECT_EQ(w.lstAgents->currentRow(), 2);
    EXPECT_TRUE(w.IsBusy());
    EXPECT_FALSE(w.lstAgents->isEnabled());
}

}  // namespace
}  // namespace kesta
