/*
 * Tests the file commands (New, Open, Save As, Exit and the main form's closing), the month
 * selector and the configuration dump, using the fixture's platform fakes for message boxes and
 * file dialogs. Before each command a test queues the answers and chosen paths the command will
 * consume in order. It then runs the command on the shared WorkingState s and checks gDirty, the
 * caption in gFileTitle, the working file, the log and whether the hub was left busy. Many checks
 * also require both queues to be empty afterwards, so a command that asks one question more or
 * fewer fails. The hub-menu and scroll-bar tests build a real frmMain over the same s.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QtTest/QTest>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/schedule_file.h"
#include "core/text_file.h"
#include "core/text_utils.h"
#include "mainwindow/config_dump.h"
#include "mainwindow/file_commands.h"
#include "mainwindow/month_selector.h"
#include "mainwindow/ui/frmMain.h"
#include "tests/support/fake_commands.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/hub_fixture.h"

namespace kesta {
namespace {

using test::ReadAll;
using test::WriteAll;

// The fixture schedule for July 2001; tests only read it and write copies into the home folder, so
// edits such as the version change below touch a copy.
const std::string kJuly2001 = std::string(KESTA_FIXTURES) + "/july2001.kst";

// s, home and platform come from test::HubFixture; this fixture adds the month data, the queue
// helpers and the hub and program recorders the tests read.
class FileCommandsTest : public test::HubFixture {
protected:
    // Clearing the schedule folder and filling s here lets a test that never calls SetUpState
    // still start from two agents with month data, as the month-selector tests do.
    FileCommandsTest()
    {
        SetScheduleFolder("");
        Fill();
    }

    // Two agents with a vacation day, a restriction, a holiday, a schedule
    // and titles, in the given unsaved-changes state.
    void SetUpState(DirtyState dirty)
    {
        // Replacing s wholesale first drops whatever an earlier loop case left, and pointing the
        // working and log files into home makes FileExists and Log read this case's files.
        s = WorkingState();
        test::EmptyConfiguration(s);
        s.gIniFile = home.File("Kesta40.ini");
        s.gLogFile = home.File("Kesta40.log");
        Fill();
        // gDirty is set last, after Fill, so the case's starting state is the one the command
        // sees.
        s.gDirty = dirty;
    }

    void Fill()
    {
        // Tests expect these two agents to survive New, Open refusals and month changes, checking
        // gAgentCount against 2.
        test::AddAgents(s, 2);
        s.ResetVacations();
        s.ResetRestrictions();
        // Set takes the value first and the indices after: gVacation.Set(1, 5, 1) makes
        // gVacation(5, 1) read 1, and gRestriction.Set(1, 2, 1, 2) makes gRestriction(2, 1, 2)
        // read 1, the cells DirtyStateMachine checks for erasure.
        s.gVacation.Set(1, 5, 1);
        s.gRestriction.Set(1, 2, 1, 2);
        s.gHolidayFlag.Set(1, 1);
        s.gHolidayName.Set(std::string("New Year"), 1);
        // The Has flags and gScheduleExists mark month data as present; the month-selector tests
        // clear them when a step should ask nothing.
        s.gHasVacations = s.gHasRestrictions = s.gHasHolidays = 1;
        s.gScheduleExists = 1;
        // The schedule cell (4, 1, 0) holds the first agent's name "Agent101", which later tests
        // read back to show the schedule survived a refused open or was erased.
        s.gSchedule.Set(std::string("Agent101"), 4, 1, 0);
        // A non-empty title and notes let the erase checks tell cleared strings from kept ones.
        s.gCalendarTitle = "January";
        s.gCalendarNotes = "notes";
    }

    // Collects the text of every message the fake showed, each CRLF turned into one space, so a
    // wrapped message compares as one line: "Save?\r\nNow" becomes "Save? Now".
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& m : platform.messages.asked) {
            std::string t = m.text;
            // Searching from the start each time is enough because each replacement removes one
            // CRLF; the loop ends when find returns npos.
            for (std::size_t p; (p = t.find("\r\n")) != std::string::npos;) t.replace(p, 2, " ");
            texts.push_back(t);
        }
        return texts;
    }
    std::string Log() const { return ReadAll(s.gLogFile); }
    // Answer queues one message-box answer and Choose one file-dialog result, std::nullopt meaning
    // the dialog was cancelled; the command takes them in the order it asks.
    void Answer(int a) { platform.messages.QueueAnswer(a); }
    void Choose(std::optional<std::string> path) { platform.files.QueuePath(std::move(path)); }

    // Records the calls the file commands make on the hub and whether they left it busy; tests
    // clear calls before a command so the list holds only that command's calls.
    test::RecordingHub hub;
    // The calendar views the file commands opened.
    int CalendarViews() const { return program.Count("OpenCalendar"); }

    // Records program-level commands; CalendarViews counts its "OpenCalendar" calls, and tests
    // clear calls before each run.
    test::FakeCommands program;
};

// New, Open, Save As, Exit and the closing, each from a gDirty state with
// the user's answers and dialogs: what gDirty becomes and whether the
// month's data, the working file and the caption changed.
TEST_F(FileCommandsTest, DirtyStateMachine)
{
    // The Save As target for every case that saves; it is removed before each case so FileExists
    // shows whether this case wrote it.
    const std::string target = home.File("saved.kst");
    // One row per command run: the gDirty before, the queued answers and dialog paths, the command
    // and its expected result, and what must hold after.
    struct Case {
        const char* name;
        DirtyState before;
        std::vector<int> answers;
        std::vector<std::optional<std::string>> dialogs;
        std::function<bool(WorkingState&)> command;  // result: the program may end / the save completed
        bool result;
        DirtyState after;
        bool erased;        // the month's data and constraints are gone
        bool scheduleFile;  // saved.kst was written
        std::vector<std::string> logged;
        std::vector<std::string> notLogged;
    };
    // FileNew returns nothing, so the wrapper returns true to fit the table's signature and the
    // result column says nothing about New.
    auto newCmd = [](WorkingState& st) {
        FileNew(st);
        return true;
    };
    // Reading the rows: None is the state after a start, Clean after an Open or a completed Save
    // As, Dirty with unsaved changes; for example "New, Yes, save cancelled stops" queues Yes and
    // then a cancelled dialog, and expects Dirty with nothing erased.
    const std::vector<Case> cases{
        // Right after a start nothing says the constraints are in a
        // schedule file: New asks before it erases them.
        {"New after a start, Cancel",
         DirtyState::None,
         {ANSWER_CANCEL},
         {},
         newCmd,
         true,
         DirtyState::None,
         false,
         false,
         {},
         {"Erasing"}},
        {"New after a start, No",
         DirtyState::None,
         {ANSWER_NO},
         {},
         newCmd,
         true,
         DirtyState::None,
         true,
         false,
         {},
         {"Erasing"}},
        {"New after an Open or Save As asks nothing",
         DirtyState::Clean,
         {},
         {},
         newCmd,
         true,
         DirtyState::None,
         true,
         false,
         {"Erasing existing schedule"},
         {}},
        {"New, Cancel",
         DirtyState::Dirty,
         {ANSWER_CANCEL},
         {},
         newCmd,
         true,
         DirtyState::Dirty,
         false,
         false,
         {},
         {"Erasing"}},
        {"New, No", DirtyState::Dirty, {ANSWER_NO}, {}, newCmd, true, DirtyState::None, true, false, {}, {"Erasing"}},
        {"New, Yes, saved",
         DirtyState::Dirty,
         {ANSWER_YES},
         {target},
         newCmd,
         true,
         DirtyState::None,
         true,
         true,
         {"Saving kesta schedule", "Erasing existing schedule"},
         {}},
        {"New, Yes, save cancelled stops",
         DirtyState::Dirty,
         {ANSWER_YES},
         {std::nullopt},
         newCmd,
         true,
         DirtyState::Dirty,
         false,
         false,
         {},
         {"Erasing"}},
        {"Save As completed",
         DirtyState::Dirty,
         {},
         {target},
         FileSaveAs,
         true,
         DirtyState::Clean,
         false,
         true,
         {"Saving kesta schedule " + target},
         {}},
        {"Save As cancelled",
         DirtyState::Dirty,
         {},
         {std::nullopt},
         FileSaveAs,
         false,
         DirtyState::Dirty,
         false,
         false,
         {},
         {"Saving"}},
        {"Exit unchanged", DirtyState::Clean, {}, {}, FileExit, true, DirtyState::Clean, false, false, {}, {}},
        {"Exit, No", DirtyState::Dirty, {ANSWER_NO}, {}, FileExit, true, DirtyState::Dirty, false, false, {}, {}},
        {"Exit, Yes, saved",
         DirtyState::Dirty,
         {ANSWER_YES},
         {target},
         FileExit,
         true,
         DirtyState::Clean,
         false,
         true,
         {},
         {}},
        {"Exit, Yes, save cancelled stays",
         DirtyState::Dirty,
         {ANSWER_YES},
         {std::nullopt},
         FileExit,
         false,
         DirtyState::Dirty,
         false,
         false,
         {},
         {}},
        {"Close unchanged",
         DirtyState::None,
         {},
         {},
         MainFormUnload,
         true,
         DirtyState::None,
         false,
         false,
         {"Unloading the main form"},
         {"Cancelling unload"}},
        {"Close, No",
         DirtyState::Dirty,
         {ANSWER_NO},
         {},
         MainFormUnload,
         true,
         DirtyState::Dirty,
         false,
         false,
         {"Unloading the main form"},
         {}},
        {"Close, Cancel",
         DirtyState::Dirty,
         {ANSWER_CANCEL},
         {},
         MainFormUnload,
         false,
         DirtyState::Dirty,
         false,
         false,
         {"Unloading the main form", "Cancelling unload"},
         {}},
        {"Close, Yes, saved",
         DirtyState::Dirty,
         {ANSWER_YES},
         {target},
         MainFormUnload,
         true,
         DirtyState::Clean,
         false,
         true,
         {},
         {}},
        {"Close, Yes, save cancelled stays open",
         DirtyState::Dirty,
         {ANSWER_YES},
         {std::nullopt},
         MainFormUnload,
         false,
         DirtyState::Dirty,
         false,
         false,
         {"Cancelling unload"},
         {}},
    };
    // Each case starts from SetUpState and fresh files, so no file or log line carries from one
    // row to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpState(c.before);
        std::remove(target.c_str());
        std::remove(s.gIniFile.c_str());
        // Emptying the log lets the logged and notLogged lists match only this case's lines.
        WriteAll(s.gLogFile, "");
        // Answers and paths go into separate queues, so queuing all answers before all paths still
        // fits a command that asks first and then opens a dialog.
        for (int a : c.answers) Answer(a);
        for (const auto& d : c.dialogs) Choose(d);

        EXPECT_EQ(c.command(s), c.result);
        EXPECT_EQ(s.gDirty, c.after);
        // Empty queues prove the command consumed exactly the answers and dialogs the row gave it.
        EXPECT_TRUE(platform.messages.answers.empty());
        EXPECT_TRUE(platform.files.paths.empty());
        // All five checks compare with the same erased flag, so New must erase the month's data
        // and constraints together or keep all of them.
        EXPECT_EQ(s.gVacation(5, 1) == 0, c.erased);
        EXPECT_EQ(s.gRestriction(2, 1, 2) == 0, c.erased);
        EXPECT_EQ(s.gHolidayFlag(1) == 0, c.erased);
        EXPECT_EQ(s.gScheduleExists == 0, c.erased);
        EXPECT_EQ(s.gCalendarNotes.empty(), c.erased);
        EXPECT_EQ(s.gAgentCount, 2);  // New keeps the agents
        EXPECT_EQ(FileExists(target), c.scheduleFile);
        // The caption is the saved file's name in brackets after a leading blank, or
        // NOT_SAVED_TITLE when this case wrote no schedule file.
        EXPECT_EQ(s.gFileTitle, c.scheduleFile ? std::string(" [saved.kst]") : std::string(NOT_SAVED_TITLE));
        const std::string log = Log();
        // Lines are matched as substrings anywhere in the log, so "Erasing" in notLogged rules out
        // any erasing line at all.
        for (const auto& line : c.logged) EXPECT_NE(log.find(line), std::string::npos) << line;
        for (const auto& line : c.notLogged) EXPECT_EQ(log.find(line), std::string::npos) << line;
        // Rows that erased also require the hub to be no longer busy afterwards.
        if (c.erased) {
            EXPECT_FALSE(hub.IsBusy());
        }
    }
}

TEST_F(FileCommandsTest, TheWorkingFileIsRewrittenBeforeTheClosingQuestionButNotWhenExitStays)
{
    SetUpState(DirtyState::Dirty);
    Answer(ANSWER_YES);
    Choose(std::nullopt);
    // Exit answered Yes with the Save As cancelled returns false, and the working file is not
    // written.
    EXPECT_FALSE(FileExit(s));
    EXPECT_FALSE(FileExists(s.gIniFile));

    // The closing writes the working file before asking its question, so even Cancel leaves the
    // file on disk.
    Answer(ANSWER_CANCEL);
    EXPECT_FALSE(MainFormUnload(s));
    EXPECT_TRUE(FileExists(s.gIniFile));
    // The cancelled dialog adds no message, so exactly the two questions appear, Exit's first.
    EXPECT_EQ(Messages(), (std::vector<std::string>{EXIT_QUESTION, UNLOAD_QUESTION}));
}

TEST_F(FileCommandsTest, SaveAsNamesTheFileAndTheCaption)
{
    s.gCurrentMonth = 3;
    s.gCurrentYear = 2001;
    // The proposed name is the year, a blank, the month's name and ".kst": March 2001 gives "2001
    // March.kst".
    EXPECT_EQ(ProposedScheduleName(s), "2001 March.kst");

    // Each row is the name typed in the dialog, the file that must appear and the caption: "plan"
    // is written as plan.kst but shown as " [plan]", "plan.KST" is kept as typed, and
    // "week.kst.bak" gets ".kst" appended.
    struct Case {
        const char* typed;
        const char* written;
        const char* title;
    } cases[] = {
        {"plan", "plan.kst", " [plan]"},
        {"plan.KST", "plan.KST", " [plan.KST]"},
        {"week.kst.bak", "week.kst.bak.kst", " [week.kst.bak]"},
        {"my plan.kst", "my plan.kst", " [my plan.kst]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // All four saves run on one s, so each row queues one path and the requests list grows by
        // one.
        Choose(home.File(c.typed));
        ASSERT_TRUE(FileSaveAs(s));
        EXPECT_TRUE(FileExists(home.File(c.written)));
        EXPECT_EQ(s.gFileTitle, c.title);
        // Each written file carries a [Schedule] section, so the month's schedule went into it
        // along with the configuration.
        EXPECT_NE(ReadAll(home.File(c.written)).find("[Schedule]"), std::string::npos);
    }
    // The first request shows the dialog as a fresh Save As opens it, with the proposed name and
    // the schedule filter.
    const FileDialogRequest& r = platform.files.requests.front();
    EXPECT_EQ(r.title, "Save kesta schedule as...");
    EXPECT_EQ(r.fileName, "2001 March.kst");
    EXPECT_EQ(r.filter, SCHEDULE_FILTER);
    // The next dialog starts where the last schedule was saved.
    EXPECT_EQ(platform.files.requests.back().folder, home.path());
    // WithScheduleExtension keeps "a.b" as given and turns "abcd" into "abcd.kst".
    EXPECT_EQ(WithScheduleExtension("a.b"), "a.b");
    EXPECT_EQ(WithScheduleExtension("abcd"), "abcd.kst");
}

TEST_F(FileCommandsTest, SaveAsAskBeforeReplacingTheFileTheExtensionNames)
{
    // The file the added extension names already exists with other contents.
    WriteAll(home.File("plan.kst"), "keep me");
    Choose(home.File("plan"));
    // No to the replace question must leave plan.kst's contents alone and gSaveCompleted at 0.
    Answer(ANSWER_NO);
    EXPECT_FALSE(FileSaveAs(s));
    EXPECT_EQ(ReadAll(home.File("plan.kst")), "keep me");
    EXPECT_EQ(s.gSaveCompleted, 0);
}

// A Save As that cannot write names the reason, in the words of every other
// failed write, and keeps the caption and the unsaved changes as they were.
TEST_F(FileCommandsTest, SaveAsThatCannotWriteSaysWhyAndKeepsCaptionAndDirty)
{
    // Each row names a target that cannot be written, the reason the message and the log must
    // give, and an optional file-size limit in bytes.
    struct Case {
        const char* name;
        std::string target;
        std::string reason;
        rlim_t limit;  // a file-size limit (0: none)
    } cases[] = {
        {"missing folder", home.File("no such folder/plan.kst"),
         "the folder " + home.File("no such folder") + " no longer exists", 0},
        {"read-only file", home.File("kept.kst"), "the file is read-only", 0},
        {"file-size limit", home.File("large.kst"), "the file would be larger than this account may write", 4096},
    };
    // The read-only file is made once before the loop, and the check after the loop reads it back
    // to prove it kept its text.
    WriteAll(home.File("kept.kst"), "the user's");
    ::chmod(home.File("kept.kst").c_str(), 0444);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpState(DirtyState::Dirty);
        // A month whose file is larger than the limit; the log's lines fit.
        s.gCalendarNotes = std::string(3000, 'n');
        s.gGridNotes = std::string(3000, 'g');
        // Clearing earlier messages lets the check below count exactly this save's one message.
        platform.messages.asked.clear();
        Choose(c.target);
        bool saved = true;
        // The limit object lives only in this block, so it is held just around FileSaveAs.
        if (c.limit > 0) {
            const test::FileSizeLimit limit(c.limit);
            // If the limit could not be set the row would test nothing, so the test stops here.
            ASSERT_TRUE(limit.Ok());
            saved = FileSaveAs(s);
        } else {
            saved = FileSaveAs(s);
        }
        EXPECT_FALSE(saved);
        ASSERT_EQ(platform.messages.asked.size(), 1U);
        // The message joins the target and the reason in one sentence and then asks for another
        // folder or name.
        EXPECT_EQ(Messages()[0], "The kesta schedule could not be saved as " + c.target + ": " + c.reason +
                                     ".  Please choose a folder you may write to, or another name.");
        // Masking with 0xF0 compares only the part of the style MSG_CRITICAL belongs to, whatever
        // buttons the box has.
        EXPECT_EQ(platform.messages.asked[0].style & 0xF0, MSG_CRITICAL);
        // The log gives the same target and reason with a shorter lead.
        EXPECT_NE(Log().find("Could not save " + c.target + ": " + c.reason), std::string::npos) << Log();
        EXPECT_EQ(s.gFileTitle, NOT_SAVED_TITLE);
        EXPECT_EQ(s.gDirty, DirtyState::Dirty);
        EXPECT_EQ(s.gSaveCompleted, 0);
        EXPECT_FALSE(hub.IsBusy());
    }
    // After all rows the read-only file still has its contents, the over-limit file was not left
    // behind, and no name holding ".tmp-" remains in home.
    EXPECT_EQ(ReadAll(home.File("kept.kst")), "the user's");
    EXPECT_FALSE(std::filesystem::exists(home.File("large.kst")));
    for (const auto& e : std::filesystem::directory_iterator(home.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST_F(FileCommandsTest, OpenMakesTheFileTheWorkingStateAndShowsItsSchedule)
{
    SetUpState(DirtyState::Dirty);
    // A copy under a name with a blank, which must come through whole in the caption and the log.
    const std::string kst = home.File("july 2001.kst");
    WriteAll(kst, ReadAll(kJuly2001));
    // s is Dirty, so Open asks its save question first; No lets it go on to the dialog.
    Answer(ANSWER_NO);
    Choose(kst);
    FileOpen(s);
    // Only the save question is shown: a good file opens without any other message.
    EXPECT_EQ(Messages(), std::vector<std::string>{OPEN_SCHEDULE_QUESTION});
    EXPECT_EQ(s.gDirty, DirtyState::Clean);
    EXPECT_EQ(s.gFileTitle, " [july 2001.kst]");
    // The month and the agents now come from the file: July, with Adams first.
    EXPECT_EQ(s.gCurrentMonth, 7);
    EXPECT_EQ(s.gAgentLastName(1), "Adams");
    EXPECT_EQ(CalendarViews(), 1);
    // The working file takes the file's agents but no [Schedule] section.
    const std::string ini = ReadAll(s.gIniFile);
    EXPECT_NE(ini.find("1=Adams|Ann|"), std::string::npos);
    EXPECT_EQ(ini.find("[Schedule]"), std::string::npos);
    // The log line names the full path and ends with CRLF.
    EXPECT_NE(Log().find("Opening kesta schedule " + kst + "\r\n"), std::string::npos);
    EXPECT_EQ(platform.files.requests.back().title, "Open kesta schedule...");
}

TEST_F(FileCommandsTest, OpenThatIsRefusedOrCancelledChangesNothing)
{
    // A copy whose version line reads 4.1.0 in place of 4.0.10; 14 is the length of
    // "Version=4.0.10".
    std::string v41 = ReadAll(kJuly2001);
    v41.replace(v41.find("Version=4.0.10"), 14, "Version=4.1.0");
    WriteAll(home.File("v41.kst"), v41);
    // The length argument keeps the leading NUL byte, where a plain C string would end.
    WriteAll(home.File("binary.kst"), std::string("\0\1\2\3garbage", 11));
    // A marker working file: any write by a refused open would show as a change to it.
    WriteAll(s.gIniFile, "[Agents]\r\n1=Keep|Me|\r\n");
    // Four choices: a newer version, a binary file, a missing file and a cancelled dialog.
    for (const std::optional<std::string>& chosen :
         {std::optional<std::string>(home.File("v41.kst")), std::optional<std::string>(home.File("binary.kst")),
          std::optional<std::string>(home.File("missing.kst")), std::optional<std::string>()}) {
        SCOPED_TRACE(chosen.value_or("cancelled"));
        SetUpState(DirtyState::Dirty);
        hub.calls.clear();
        Choose(chosen);
        // The No answers the save question a Dirty state asks before the dialog, so even the
        // cancelled choice consumes it.
        Answer(ANSWER_NO);  // the save question
        FileOpen(s);
        // Each outcome must leave gDirty, the caption, the schedule cell, the agents and the
        // working file as SetUpState and the marker left them.
        EXPECT_EQ(s.gDirty, DirtyState::Dirty);
        EXPECT_EQ(s.gFileTitle, NOT_SAVED_TITLE);
        EXPECT_EQ(s.gSchedule(4, 1, 0), "Agent101");
        EXPECT_EQ(s.gAgentCount, 2);
        EXPECT_EQ(ReadAll(s.gIniFile), "[Agents]\r\n1=Keep|Me|\r\n");
        EXPECT_EQ(CalendarViews(), 0);
        EXPECT_FALSE(hub.IsBusy());
        // Messages and answers are cleared for the next choice, since a refusal adds a message of
        // its own.
        platform.messages.asked.clear();
        platform.messages.answers.clear();
    }
}

// File Open and the command-line open share one opening: from the same
// state and the same file they leave the same state, working file, log, hub
// calls, messages and calendar views; the command line only adds its log line.
// (A path that is no readable file never reaches the opening: see
// APathThatIsNoFileIsSaidAsWhatItIsAndChangesNothing.)
TEST_F(FileCommandsTest, FileOpenAndTheCommandLineOpenTakeTheSameSteps)
{
    // The same two refused files as above, next to a good copy of the fixture.
    std::string v41 = ReadAll(kJuly2001);
    v41.replace(v41.find("Version=4.0.10"), 14, "Version=4.1.0");
    WriteAll(home.File("july 2001.kst"), ReadAll(kJuly2001));
    WriteAll(home.File("v41.kst"), v41);
    WriteAll(home.File("binary.kst"), std::string("\0\1\2\3garbage", 11));
    // The log line only the command line writes; it is cut out before the two logs are compared.
    const std::string commandSwitch = "Program started with command switch";

    // Everything one run leaves behind, compared field by field between the two routes.
    struct Outcome {
        bool opened;
        DirtyState dirty;
        std::string title, ini, log;
        int month, agents, views;
        std::vector<std::string> hubCalls, messages;
        bool busy;
    };
    // Each run starts from an empty configuration and the same marker working file, so no save
    // question comes first and both routes see the same start.
    const auto open = [&](const std::string& path, bool fromCommandLine) {
        // An empty configuration: nothing to save, no question first.
        s = WorkingState();
        test::EmptyConfiguration(s);
        s.gIniFile = home.File("Kesta40.ini");
        s.gLogFile = home.File("Kesta40.log");
        WriteAll(s.gIniFile, "[Agents]\r\n1=Keep|Me|\r\n");
        WriteAll(s.gLogFile, "");
        hub.calls.clear();
        program.calls.clear();
        platform.messages.asked.clear();
        bool opened = false;
        if (fromCommandLine) {
            opened = OpenScheduleFromCommandLine(s, path);
        } else {
            Choose(path);
            FileOpen(s);
            // FileOpen returns nothing, so the menu route counts as opened when gDirty became
            // Clean.
            opened = s.gDirty == DirtyState::Clean;
        }
        return Outcome{opened,    s.gDirty,        s.gFileTitle,          ReadAll(s.gIniFile),
                       Log(),     s.gCurrentMonth, s.gAgentCount,         CalendarViews(),
                       hub.calls, Messages(),      platform.busy.IsBusy()};
    };

    const struct {
        const char* file;
        bool opened;
    } cases[] = {{"july 2001.kst", true}, {"v41.kst", false}, {"binary.kst", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Outcome menu = open(home.File(c.file), false);
        Outcome commandLine = open(home.File(c.file), true);
        EXPECT_EQ(menu.opened, c.opened);
        EXPECT_EQ(commandLine.opened, c.opened);
        // The command line's own line comes first; the rest of the log is the same.
        const std::size_t own = commandLine.log.find(commandSwitch);
        ASSERT_NE(own, std::string::npos);
        // The command line's own line must come before the opening line.
        EXPECT_LT(own, commandLine.log.find("Opening kesta schedule "));
        const std::size_t lineStart = commandLine.log.rfind('[', own);
        commandLine.log.erase(lineStart, commandLine.log.find('\n', own) + 1 - lineStart);
        EXPECT_EQ(commandLine.log, menu.log);
        EXPECT_EQ(commandLine.dirty, menu.dirty);
        EXPECT_EQ(commandLine.title, menu.title);
        EXPECT_EQ(commandLine.ini, menu.ini);
        EXPECT_EQ(commandLine.month, menu.month);
        EXPECT_EQ(commandLine.agents, menu.agents);
        EXPECT_EQ(commandLine.views, menu.views);
        EXPECT_EQ(commandLine.hubCalls, menu.hubCalls);
        EXPECT_EQ(commandLine.messages, menu.messages);
        EXPECT_FALSE(menu.busy);
        EXPECT_FALSE(commandLine.busy);
    }
}

// New right after a start, through the hub's File menu, with the working
// file's restrictions and month marks read as a start reads them: it asks
// before it erases them, and no more once nothing is left to erase.
TEST_F(FileCommandsTest, NewRightAfterAStartAsksBeforeErasingWhatNoScheduleFileHolds)
{
    SetUpState(DirtyState::None);
    // The month's restrictions and marks go to the working file, then a fresh state reads them
    // back as a start does, leaving gDirty at None.
    ASSERT_TRUE(SaveSchedule(s, ""));
    s = WorkingState();
    test::EmptyConfiguration(s);
    s.gIniFile = home.File("Kesta40.ini");
    s.gLogFile = home.File("Kesta40.log");
    ASSERT_TRUE(LoadSchedule(s, ""));
    ASSERT_EQ(s.gDirty, DirtyState::None);
    // A real window; the File menu's New action is found by its object name and triggered as a
    // click would.
    frmMain w(s);
    w.ShowHubWindow();
    QAction* fileNew = w.findChild<QAction*>("mnuFNew");

    // Cancel: the question is asked, and the restriction, the holiday and the working file's
    // [Restrictions] section stay.
    Answer(ANSWER_CANCEL);
    fileNew->trigger();
    EXPECT_EQ(Messages(), std::vector<std::string>{NEW_SCHEDULE_QUESTION});
    EXPECT_EQ(s.gRestriction(2, 1, 2), 1);
    EXPECT_EQ(s.gHolidayFlag(1), 1);
    EXPECT_NE(ReadAll(s.gIniFile).find("[Restrictions]\r\n1=2|2|1"), std::string::npos);

    // No: the restriction, the vacation and the holiday are erased, the two agents stay.
    Answer(ANSWER_NO);
    fileNew->trigger();
    EXPECT_EQ(s.gRestriction(2, 1, 2), 0);
    EXPECT_EQ(s.gVacation(5, 1), 0);
    EXPECT_EQ(s.gHolidayFlag(1), 0);
    EXPECT_EQ(s.gAgentCount, 2);

    fileNew->trigger();  // nothing left that New would erase
    // The third New added no question and consumed no answer, and the window is enabled again
    // afterwards.
    EXPECT_EQ(platform.messages.asked.size(), 2U);
    EXPECT_TRUE(platform.messages.answers.empty());
    EXPECT_TRUE(w.isEnabled());
}

// What opening a schedule file would replace that the file does not hold:
// July 2001 holds Ann Adams and Bob Baker, a Monday shift, a holiday on the
// 4th and Bob's vacation on the 16th.
TEST_F(FileCommandsTest, WhatAnOpenWouldReplace)
{
    const std::string kst = home.File("july 2001.kst");
    WriteAll(kst, ReadAll(kJuly2001));
    // Loads the fixture into a fresh state sharing s's working and log files, giving each row the
    // state right after an Open of july 2001.kst.
    const auto july = [&] {
        WorkingState j;
        test::EmptyConfiguration(j);
        j.gIniFile = s.gIniFile;
        j.gLogFile = s.gLogFile;
        EXPECT_TRUE(LoadSchedule(j, kst));
        return j;
    };
    // Each row changes that state and says whether opening the same file again would replace work
    // the file does not hold.
    const struct {
        const char* name;
        std::function<void(WorkingState&)> change;
        bool replaces;
    } cases[] = {
        {"the same configuration", [](WorkingState&) {}, false},
        {"an empty configuration",
         [](WorkingState& w) {
             // The file paths survive the reset so the empty state still writes where the others
             // do.
             const std::string ini = w.gIniFile, log = w.gLogFile;
             w = WorkingState();
             test::EmptyConfiguration(w);
             w.gIniFile = ini;
             w.gLogFile = log;
         },
         false},
        {"the next month with its marks cleared",
         [](WorkingState& w) {
             // A later month with its day marks and vacations cleared holds nothing the file
             // lacks.
             w.gCurrentMonth = 8;
             w.ClearDayMarks();
             w.ResetVacations();
         },
         false},
        {"fewer agents and shifts",
         [](WorkingState& w) {
             // Fewer agents and shifts than the file, with the marks cleared, replace nothing
             // either.
             w.gAgentCount = 1;
             w.gShiftCount.Set(0, 1);
             w.ClearDayMarks();
             w.ResetVacations();
         },
         false},
        // Which reports and exports are ticked is no work to lose.
        {"other report and export boxes", [](WorkingState& w) { w.gPrintBoxes = {0, 1, 0, 1, 1, 1}; }, false},
        {"another engine", [](WorkingState& w) { w.gSchedulingEngine = ENGINE_SERIAL_MIXED; }, true},
        {"another engine and report boxes",
         [](WorkingState& w) {
             // The report box adds nothing, but the engine change still counts.
             w.gSchedulingEngine = ENGINE_SERIAL_MIXED;
             w.gPrintBoxes[3] = 1;
         },
         true},
        {"report boxes and a restriction",
         [](WorkingState& w) {
             // Likewise the restriction counts even with a report box changed.
             w.gPrintBoxes[4] = 1;
             w.gRestriction.Set(1, 1, 1, 2);
         },
         true},
        {"an agent more",
         [](WorkingState& w) {
             w.gAgentCount = 3;
             w.gAgentLastName.Set(std::string("Zeller"), 3);
             w.gAgentFirstName.Set(std::string("Zoe"), 3);
         },
         true},
        {"a restriction", [](WorkingState& w) { w.gRestriction.Set(1, 1, 1, 2); }, true},
        {"a renamed holiday", [](WorkingState& w) { w.gHolidayName.Set(std::string("Fourth"), 4); }, true},
        {"a vacation day more", [](WorkingState& w) { w.gVacation.Set(1, 17, 2); }, true},
        {"the month's default titles", [](WorkingState& w) { SetDefaultMonthTitles(w); }, false},
        {"a calendar title", [](WorkingState& w) { w.gCalendarTitle = "July"; }, true},
        {"another font", [](WorkingState& w) { w.gCalendarFont = "Arial"; }, true},
        {"the holiday in another month",
         [](WorkingState& w) {
             // With the month moved to August and its layout recomputed, the holiday marks belong
             // to a month the file does not hold.
             w.gCurrentMonth = 8;
             ComputeMonthLayout(w);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from its own fresh load, so no change carries into the next.
        WorkingState working = july();
        c.change(working);
        EXPECT_EQ(OpeningReplacesWork(working, kst), c.replaces);
    }
    // A file Open refuses replaces nothing, and nothing is said here.
    EXPECT_FALSE(OpeningReplacesWork(july(), home.File("missing.kst")));
    // OpeningReplacesWork only compares: no row and no missing file made it ask anything.
    EXPECT_TRUE(platform.messages.asked.empty());
}

// A schedule file named on the command line that would replace work it does
// not hold: File Open's question first, with its answers.
TEST_F(FileCommandsTest, TheCommandLineAsksBeforeReplacingWorkTheFileLacks)
{
    const std::string kst = home.File("july 2001.kst");
    WriteAll(kst, ReadAll(kJuly2001));
    // The Save As target when the answer is Yes.
    const std::string saved = home.File("mine.kst");
    const struct {
        const char* name;
        int answer;
        std::optional<std::string> dialog;  // the Save As dialog, when Yes
        bool opened;
    } cases[] = {
        {"Cancel", ANSWER_CANCEL, std::nullopt, false},
        {"No", ANSWER_NO, std::nullopt, true},
        {"Yes, saved", ANSWER_YES, saved, true},
        {"Yes, save cancelled", ANSWER_YES, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The state is saved to the working file first, so a refused open can be checked byte for
        // byte against it.
        SetUpState(DirtyState::None);
        ASSERT_TRUE(SaveSchedule(s, ""));
        const std::string before = ReadAll(s.gIniFile);
        std::remove(saved.c_str());
        platform.messages.asked.clear();
        hub.calls.clear();
        program.calls.clear();
        Answer(c.answer);
        // Only Yes leads to Save As, so only then is a dialog result queued.
        if (c.answer == ANSWER_YES) Choose(c.dialog);

        EXPECT_EQ(OpenScheduleFromCommandLine(s, kst), c.opened);
        // Yes and then no Save As: the person is told the schedule did not
        // come in, since she asked for it to be opened after the save.
        const bool told = c.answer == ANSWER_YES && !c.opened;
        // Cancel, No and a completed save show only the open question.
        ASSERT_EQ(platform.messages.asked.size(), told ? 2u : 1u);
        EXPECT_EQ(Messages()[0], OPEN_SCHEDULE_QUESTION);
        if (told) {
            EXPECT_EQ(platform.messages.asked[1].text,
                      WrapMessage(CommandLineNotOpenedMessage(kst, "the current configuration was not saved")));
            EXPECT_EQ(platform.messages.asked[1].style, MSG_OK_ONLY | MSG_EXCLAMATION);
        }
        // The open question offers Yes, No and Cancel.
        EXPECT_EQ(platform.messages.asked[0].style, MSG_YES_NO_CANCEL | MSG_QUESTION);
        EXPECT_TRUE(platform.files.paths.empty());
        // The saved file exists only in the row that completed its dialog, and it holds the
        // working agents, not the opened file's.
        EXPECT_EQ(FileExists(saved), c.dialog.has_value());
        if (c.dialog) {
            EXPECT_NE(ReadAll(saved).find("1=Agent101|Pat|"), std::string::npos);
        }
        // An opened file brings Adams and drops the working restriction; a refused one leaves
        // both.
        EXPECT_EQ(s.gAgentLastName(1), c.opened ? "Adams" : "Agent101");
        EXPECT_EQ(s.gRestriction(2, 1, 2), c.opened ? 0 : 1);
        EXPECT_EQ(CalendarViews(), c.opened ? 1 : 0);
        if (!c.opened) {
            EXPECT_EQ(ReadAll(s.gIniFile), before);
            EXPECT_EQ(s.gDirty, DirtyState::None);
            // A refused open hands the hub back: its last call is "enable" and neither busy state
            // is left on.
            EXPECT_EQ(hub.calls.back(), "enable");
            EXPECT_FALSE(hub.IsBusy());
            EXPECT_FALSE(platform.busy.IsBusy());
        }
    }

    // Opening the file the working configuration came from asks nothing,
    // also after two export boxes were ticked: the file's ticks come in.
    ASSERT_TRUE(LoadSchedule(s, kst));
    s.gPrintBoxes[3] = s.gPrintBoxes[5] = 1;
    ASSERT_TRUE(SaveSchedule(s, ""));
    platform.messages.asked.clear();
    EXPECT_TRUE(OpenScheduleFromCommandLine(s, kst));
    EXPECT_TRUE(platform.messages.asked.empty());
    // gPrinterFormat is the opened file's, not the two ticks saved after loading.
    EXPECT_EQ(s.gPrinterFormat, "111000");
}

// A path that names no readable file, named on the command line or chosen
// in File Open: a missing file, a folder, a FIFO (looked at without waiting
// on it), a name a command line split at its blank, an unreadable file. The
// message says what is wrong with the path; nothing is read or changed (the
// state, the caption, gDirty, the working file), nothing else is asked, and
// the hub is given back.
TEST_F(FileCommandsTest, APathThatIsNoFileIsSaidAsWhatItIsAndChangesNothing)
{
    // A good schedule under a name with a blank; the split-path row joins it and another name with
    // a blank.
    WriteAll(home.File("May 2027.kst"), ReadAll(kJuly2001));
    ::mkdir(home.File("a folder.kst").c_str(), 0700);
    // A FIFO named like a schedule; reading it would wait for a writer, so the check must look at
    // it without opening it.
    ASSERT_EQ(::mkfifo(home.File("fifo.kst").c_str(), 0600), 0);
    // A readable copy whose rights are then removed.
    WriteAll(home.File("locked.kst"), ReadAll(kJuly2001));
    ::chmod(home.File("locked.kst").c_str(), 0);
    const bool rootReadsAll = ::geteuid() == 0;  // root reads a file without rights

    // Each row is a path and the reason the message and the log must give; a path through a
    // missing file, as in missing.kst/x.kst, counts as no such file.
    const struct {
        std::string path;
        std::string why;
    } cases[] = {
        {home.File("missing.kst"), "there is no such file"},
        {home.File("a folder.kst"), "it is a folder, not a file"},
        {home.File("fifo.kst"), "it is not a file"},
        {home.File("May 2027.kst") + " " + home.File("June 2027.kst"), "there is no such file"},
        {home.File("May"), "there is no such file"},
        {home.File("missing.kst/x.kst"), "there is no such file"},
        {home.File("locked.kst"), "it cannot be read: Permission denied"},
    };
    // Every row runs twice, once through the command line and once through File Open.
    for (const bool fromCommandLine : {true, false})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(fromCommandLine ? "command line: " : "File Open: ") + c.path);
            // Root reads the locked file anyway, so that row is skipped when running as root.
            if (c.why.find("Permission") != std::string::npos && rootReadsAll) continue;
            SetUpState(DirtyState::Dirty);
            // Saves the Dirty state to the working file so its bytes can be compared afterwards.
            ASSERT_TRUE(SaveSchedule(s, ""));
            WriteAll(s.gLogFile, "");
            const std::string before = ReadAll(s.gIniFile);
            // A copy of the whole state to compare the caption, names and schedule against.
            const WorkingState kept = s;
            platform.messages.asked.clear();
            hub.calls.clear();
            program.calls.clear();

            std::string message;
            if (fromCommandLine) {
                EXPECT_FALSE(OpenScheduleFromCommandLine(s, c.path));
                message = CommandLineNotOpenedMessage(c.path, c.why);
            } else {
                Answer(ANSWER_NO);  // the save question comes before the dialog
                Choose(c.path);
                FileOpen(s);
                // The first message is the save question; removing it leaves only the refusal to
                // check, as on the command line.
                ASSERT_FALSE(platform.messages.asked.empty());
                EXPECT_EQ(platform.messages.asked[0].text, WrapMessage(OPEN_SCHEDULE_QUESTION));
                platform.messages.asked.erase(platform.messages.asked.begin());
                message = ScheduleNotOpenedMessage(c.path, c.why);
            }
            ASSERT_EQ(platform.messages.asked.size(), 1u);
            // Each route shows its own wrapped message for the same reason, with an OK button and
            // the exclamation icon.
            EXPECT_EQ(platform.messages.asked[0].text, WrapMessage(message));
            EXPECT_EQ(platform.messages.asked[0].style, MSG_OK_ONLY | MSG_EXCLAMATION);
            // The log holds the refusal with its reason and no "Opening" line, so nothing was
            // read.
            EXPECT_NE(Log().find("Not opening kesta schedule " + c.path + ": " + c.why), std::string::npos) << Log();
            EXPECT_EQ(Log().find("Opening kesta schedule "), std::string::npos) << Log();
            EXPECT_EQ(ReadAll(s.gIniFile), before);
            EXPECT_EQ(s.gDirty, DirtyState::Dirty);
            EXPECT_EQ(s.gFileTitle, kept.gFileTitle);
            EXPECT_EQ(s.gAgentLastName(1), kept.gAgentLastName(1));
            EXPECT_EQ(s.gSchedule(4, 1, 0), kept.gSchedule(4, 1, 0));
            EXPECT_EQ(CalendarViews(), 0);
            EXPECT_TRUE(platform.files.paths.empty());
            EXPECT_FALSE(hub.IsBusy());
            EXPECT_FALSE(platform.busy.IsBusy());
        }
}

TEST_F(FileCommandsTest, SaveAsIsOfferedOnlyWithSomethingToSave)
{
    // A real window; aboutToShow is emitted by hand so the menu's refresh runs as it would when
    // opened.
    frmMain w(s);
    w.ShowHubWindow();
    QAction* saveAs = w.findChild<QAction*>("mnuFSaveAs");
    for (auto [state, offered] :
         {std::pair{DirtyState::None, false}, std::pair{DirtyState::Clean, true}, std::pair{DirtyState::Dirty, true}}) {
        // None, right after a start, has nothing to save; Clean and Dirty offer Save As.
        s.gDirty = state;
        emit w.mnuFile->aboutToShow();
        EXPECT_EQ(saveAs->isEnabled(), offered);
    }
}

// ---- Month selector ----

class MonthSelectorTest : public FileCommandsTest {
protected:
    // Sets the month and year and recomputes the month's layout, so values such as gDaysInMonth
    // fit the new month.
    void At(int month, int year)
    {
        s.gCurrentMonth = month;
        s.gCurrentYear = year;
        ComputeMonthLayout(s);
    }
};

TEST_F(MonthSelectorTest, OneMonthPerStepAcrossTheYear)
{
    // No vacations, holidays or schedule, so a move asks nothing.
    s.gHasVacations = s.gHasHolidays = 0;
    s.gScheduleExists = 0;
    // The stored scroll value; each event's direction comes from comparing the new value with it.
    s.gDateScrollValue = 1600;
    At(12, 2001);
    EXPECT_TRUE(MonthScroll(s, 1599));  // upper arrow: the month after
    EXPECT_EQ(s.gCurrentMonth, 1);
    EXPECT_EQ(s.gCurrentYear, 2002);
    EXPECT_TRUE(MonthScroll(s, 1600));  // lower arrow: the month before
    EXPECT_EQ(s.gCurrentMonth, 12);
    EXPECT_EQ(s.gCurrentYear, 2001);
    // However far the control jumps in one event, the month moves by one.
    EXPECT_TRUE(MonthScroll(s, 1610));
    EXPECT_EQ(s.gCurrentMonth, 11);
    // From 1610 to 1500 is a drop of 110, still a single month forward, November to December.
    EXPECT_TRUE(MonthScroll(s, 1500));
    EXPECT_EQ(s.gCurrentMonth, 12);
    // The stored value follows the control to 1500.
    EXPECT_EQ(s.gDateScrollValue, 1500);
    EXPECT_TRUE(platform.messages.asked.empty());
    EXPECT_NE(Log().find("Changing the present month to December 2001"), std::string::npos);
    // Each move rewrites the working file with the new month and year.
    EXPECT_NE(ReadAll(s.gIniFile).find("Current Month=12\r\nCurrent Year=2001"), std::string::npos);
    EXPECT_EQ(s.gDaysInMonth(12), 31);
}

TEST_F(MonthSelectorTest, QuestionOnlyWithMonthDataAndWhatIsErased)
{
    // January 2027 with Fill's month data plus grid notes, an Outlook body and four more titles,
    // so the erase can be checked field by field.
    At(1, 2027);
    s.gDateScrollValue = 1600;
    s.gDirty = DirtyState::Dirty;
    s.gGridNotes = "grid notes";
    s.gOutlookBody = "body";
    s.gEmailSubject = s.gEmailBody = s.gOutlookSubject = s.gGridTitle = "x";

    // No: the month, the label and the data stay; the next click asks again.
    Answer(ANSWER_NO);
    // No keeps the month and the data, but the stored value still becomes 1599, so 1598 next reads
    // as another step forward.
    EXPECT_FALSE(MonthScroll(s, 1599));
    EXPECT_EQ(s.gCurrentMonth, 1);
    EXPECT_EQ(s.gVacation(5, 1), 1);
    EXPECT_EQ(s.gDateScrollValue, 1599);
    ASSERT_EQ(platform.messages.asked.size(), 1U);
    // The question defaults to its second button, No.
    EXPECT_EQ(platform.messages.asked[0].style, MSG_YES_NO | MSG_EXCLAMATION | MSG_DEFAULT_BUTTON2);

    // Yes moves January to February and erases the month's data.
    Answer(ANSWER_YES);
    EXPECT_TRUE(MonthScroll(s, 1598));
    EXPECT_EQ(s.gCurrentMonth, 2);
    EXPECT_EQ(platform.messages.asked.size(), 2U);
    // Erased: vacations, holidays, schedule, five titles.
    EXPECT_EQ(s.gVacation(5, 1), 0);
    EXPECT_EQ(s.gHolidayFlag(1), 0);
    EXPECT_EQ(s.gHolidayName(1), "");
    EXPECT_EQ(s.gSchedule(4, 1, 0), "");
    EXPECT_EQ(s.gScheduleExists, 0);
    for (const std::string* t : {&s.gCalendarTitle, &s.gGridTitle, &s.gEmailSubject, &s.gEmailBody, &s.gOutlookSubject})
        EXPECT_TRUE(t->empty());
    // Kept: agents, restrictions, notes, the Outlook body, gDirty.
    EXPECT_EQ(s.gAgentCount, 2);
    EXPECT_EQ(s.gRestriction(2, 1, 2), 1);
    EXPECT_EQ(s.gCalendarNotes, "notes");
    EXPECT_EQ(s.gGridNotes, "grid notes");
    EXPECT_EQ(s.gOutlookBody, "body");
    EXPECT_EQ(s.gDirty, DirtyState::Dirty);

    // Nothing left to lose: no question.
    EXPECT_TRUE(MonthScroll(s, 1597));
    EXPECT_EQ(platform.messages.asked.size(), 2U);
}

TEST_F(MonthSelectorTest, TheScrollBarMovesTheLabel)
{
    // Month data is cleared so the arrows move without asking.
    s.gHasVacations = s.gHasHolidays = 0;
    s.gScheduleExists = 0;
    At(12, 2001);
    frmMain w(s);
    w.ShowHubWindow();
    EXPECT_EQ(w.labDate->text(), QStringLiteral("December 2001"));
    // SingleStepSub lowers the value, which the selector reads as the month after: December 2001
    // becomes January 2002.
    w.vscDate->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(w.labDate->text(), QStringLiteral("January 2002"));
    w.vscDate->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(w.labDate->text(), QStringLiteral("December 2001"));
    // After the moves the focus is on the agent list.
    EXPECT_EQ(w.focusWidget(), static_cast<QWidget*>(w.lstAgents));
}

// A real press and release on the lower arrow while month data is present.
// The person takes longer over the question than the scroll bar waits before
// it repeats (500 ms): the press still asks once and moves at most one month.
TEST_F(MonthSelectorTest, OnePressOfAnArrowAsksOnceAndMovesOneMonthAtMost)
{
    At(1, 2027);
    frmMain w(s);
    w.ShowHubWindow();
    // 1200 ms exceeds the repeat delay, so a repeat would fire while the question is still open.
    platform.messages.waitMs = 1200;
    // Mid width, 3 pixels above the bottom edge: the lower arrow of the vertical bar.
    const QPoint lowerArrow(w.vscDate->width() / 2, w.vscDate->height() - 3);
    auto pressAndRelease = [&] {
        QTest::mousePress(w.vscDate, Qt::LeftButton, {}, lowerArrow);
        QTest::mouseRelease(w.vscDate, Qt::LeftButton, {}, lowerArrow);
    };

    // No: one question, the label and month stay January 2027, the data stays, and the working
    // file is not written.
    Answer(ANSWER_NO);
    pressAndRelease();
    EXPECT_EQ(platform.messages.asked.size(), 1U);
    EXPECT_EQ(w.labDate->text(), QStringLiteral("January 2027"));
    EXPECT_EQ(s.gCurrentMonth, 1);
    EXPECT_EQ(s.gHolidayFlag(1), 1);
    EXPECT_EQ(s.gScheduleExists, 1);
    EXPECT_FALSE(FileExists(s.gIniFile));

    // Yes: the lower arrow moves one month back, to December 2026, and erases the schedule.
    Answer(ANSWER_YES);
    pressAndRelease();
    EXPECT_EQ(platform.messages.asked.size(), 2U);
    EXPECT_EQ(w.labDate->text(), QStringLiteral("December 2026"));
    EXPECT_EQ(s.gCurrentYear, 2026);
    EXPECT_EQ(s.gScheduleExists, 0);
    const std::string log = Log();
    const std::string line = "Changing the present month to";
    EXPECT_NE(log.find(line), std::string::npos);
    // The first and last occurrence being the same means the month changed once.
    EXPECT_EQ(log.find(line), log.rfind(line));
    EXPECT_NE(ReadAll(s.gIniFile).find("Current Month=12\r\nCurrent Year=2026"), std::string::npos);
}

// ---- Configuration dump ----

TEST_F(FileCommandsTest, DumpRoundTripsAndAFileWithoutTheSeparatorIsRefused)
{
    // The dump dialog opens in the desktop folder, set here to home.
    s.gDesktopDir = home.path();
    const std::string working = "[Agents]\r\n1=Adams|Ann|\r\n\r\n[Settings]\r\nVersion=4.0.10\r\n";
    const std::string log = "[09:00:00]     one\r\n[09:00:01]     two\r\n";
    WriteAll(s.gIniFile, working);
    WriteAll(s.gLogFile, log);
    const std::string dump = home.File("saved.dmp");

    Choose(dump);
    DumpCreate(s);
    // The dump is the working file, the separator line with CRLFs around it, then the log.
    EXPECT_EQ(ReadAll(dump), working + "\r\n<SNIP>\r\n\r\n" + log);
    EXPECT_EQ(platform.files.requests.back().folder, home.path());
    EXPECT_EQ(platform.files.requests.back().fileName, "Kesta40.dmp");
    EXPECT_EQ(platform.files.requests.back().title, "Create a configuration dump file...");

    // Both files are changed before reading the dump back, so the restore is visible.
    WriteAll(s.gIniFile, "[Agents]\r\n");
    WriteAll(s.gLogFile, "later\r\n");
    s.gDirty = DirtyState::Clean;
    Choose(dump);
    EXPECT_TRUE(DumpOpen(s));
    // Reading it back gives the missing print settings their defaults, which
    // go into the working file after what the dump held.
    const std::string restored = ReadAll(s.gIniFile);
    // The first bytes are the dump's working part followed by one CRLF.
    EXPECT_EQ(restored.substr(0, working.size() + 2), working + "\r\n");
    EXPECT_NE(restored.find("\r\n[Titles]\r\nCalendar Font=Times New Roman\r\n"), std::string::npos);
    // The log comes back with a leading CRLF.
    EXPECT_EQ(ReadAll(s.gLogFile), "\r\n" + log);
    EXPECT_EQ(s.gAgentCount, 1);
    EXPECT_EQ(s.gAgentLastName(1), "Adams");
    EXPECT_EQ(s.gDirty, DirtyState::Clean);
    // The working file the dump replaced is kept beside it, and the person told where.
    std::vector<std::string> kept;
    // The replaced file's name starts with "Kesta40.replaced-", and exactly one such file holds
    // the old contents.
    for (const auto& e : std::filesystem::directory_iterator(home.path()))
        if (e.path().filename().string().rfind("Kesta40.replaced-", 0) == 0) kept.push_back(e.path().string());
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(ReadAll(kept[0]), "[Agents]\r\n");
    ASSERT_EQ(platform.messages.asked.size(), 1U);
    EXPECT_NE(Messages()[0].find(kept[0]), std::string::npos);
    platform.messages.asked.clear();

    // No separator: refused, both files byte for byte as they were.
    const std::string iniBefore = ReadAll(s.gIniFile);
    const std::string logBefore = ReadAll(s.gLogFile);
    // A dump with no separator line; it is refused with a message naming it.
    WriteAll(home.File("other.dmp"), "[Agents]\r\n1=Other|One|\r\n");
    Choose(home.File("other.dmp"));
    EXPECT_FALSE(DumpOpen(s));
    ASSERT_EQ(platform.messages.asked.size(), 1U);
    EXPECT_NE(Messages()[0].find("other.dmp"), std::string::npos);
    EXPECT_EQ(ReadAll(s.gIniFile), iniBefore);
    EXPECT_EQ(ReadAll(s.gLogFile), logBefore);

    // A log that cannot be replaced leaves the working file as it was too.
    ::chmod(s.gLogFile.c_str(), 0444);
    // The log was made read-only just above, so replacing it fails; the working file stays
    // untouched and one message is shown.
    platform.messages.asked.clear();
    Choose(dump);
    EXPECT_FALSE(DumpOpen(s));
    EXPECT_EQ(ReadAll(s.gIniFile), iniBefore);
    EXPECT_EQ(ReadAll(s.gLogFile), logBefore);
    EXPECT_EQ(platform.messages.asked.size(), 1U);
    ::chmod(s.gLogFile.c_str(), 0644);

    // Cancelled dialogs change nothing.
    Choose(std::nullopt);
    // Cancelled create and open write nothing, and DumpOpen returns false.
    DumpCreate(s);
    Choose(std::nullopt);
    EXPECT_FALSE(DumpOpen(s));
    EXPECT_EQ(ReadAll(s.gIniFile), iniBefore);
}

TEST_F(FileCommandsTest, ADumpThatCannotBeWrittenIsReportedAndAnOlderOneStays)
{
    WriteAll(s.gIniFile, "[Agents]\r\n");
    WriteAll(s.gLogFile, "[09:00:00]     one\r\n");
    // Each row is a dump path that cannot be written and the reason the message and the log give.
    struct Case {
        std::string path;
        const char* why;
    } cases[] = {
        {home.File("kept.dmp"), "the file is read-only"},         // made read-only by the user
        {home.File("missing/x.dmp"), "it could not be written"},  // a folder that is not there
    };
    // An older dump at the first path, made read-only next.
    WriteAll(cases[0].path, "older dump");
    ::chmod(cases[0].path.c_str(), 0444);
    for (const Case& c : cases) {
        platform.messages.asked.clear();
        Choose(c.path);
        DumpCreate(s);
        ASSERT_EQ(platform.messages.asked.size(), 1U) << c.path;
        // The message names the path and the reason and asks for another file.
        EXPECT_EQ(platform.messages.asked[0].text,
                  WrapMessage("The configuration dump " + c.path + " was not created because " + c.why +
                              ".  Please choose another file and retry."));
        EXPECT_EQ(platform.messages.asked[0].style, MSG_OK_ONLY | MSG_CRITICAL);
        EXPECT_NE(ReadAll(s.gLogFile).find("Could not create the configuration dump " + c.path + ": " + c.why),
                  std::string::npos);
    }
    // The read-only dump kept its older contents, and no folder was made for the other path.
    EXPECT_EQ(ReadAll(cases[0].path), "older dump");
    EXPECT_FALSE(FolderExists(home.File("missing")));
}

TEST_F(FileCommandsTest, DumpSplitKeepsEverythingButTheFirstSeparator)
{
    // Each row is a dump text and the two parts SplitDump must return, or nullopt where it must
    // refuse.
    struct Case {
        const char* dump;
        std::optional<std::pair<std::string, std::string>> parts;
    } cases[] = {
        {"a\r\n<SNIP>\r\nb\r\n", std::pair<std::string, std::string>{"a\r\n", "b\r\n"}},
        {"<SNIP>\n<SNIP>\nc", std::pair<std::string, std::string>{"", "<SNIP>\r\nc\r\n"}},
        {"a\r\n <SNIP>\r\n<snip>\r\n", std::nullopt},
        {"", std::nullopt},
    };
    // The second row splits at the first <SNIP> only, keeps the later one in the log and turns
    // bare LF endings into CRLF with a final CRLF added; the third has no line that is exactly
    // <SNIP>, and the empty text has no line at all.
    for (const auto& c : cases) {
        const auto parts = SplitDump(c.dump);
        ASSERT_EQ(parts.has_value(), c.parts.has_value()) << c.dump;
        if (parts) {
            EXPECT_EQ(parts->workingFile, c.parts->first);
            EXPECT_EQ(parts->log, c.parts->second);
        }
    }
    // With both files empty the dump is only the separator line and its CRLFs.
    EXPECT_EQ(BuildDump("", ""), "\r\n<SNIP>\r\n\r\n");
}

}  // namespace
}  // namespace kesta
