/*
 * Drives the wizard's main window and its weekday pages through Qt as a user would, clicking
 * buttons and typing into boxes found by object name. It checks the working state, the saved ini
 * file, the desktop registration files and the messages the scripted platform recorded. WizardTest
 * builds the window on the hub fixture's state for February 2027, with the XDG data and config
 * folders pointed into a temporary folder, and records the program's end as EndProgram calls. Any
 * question is answered by queuing its answer before the click that asks it, and WizardPageTest
 * starts each test on Sunday's page with one agent.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

#include <cstdlib>
#include <memory>

#include "core/paths.h"
#include "core/registry.h"
#include "core/schedule_file.h"
#include "core/startup.h"
#include "core/text_utils.h"
#include "platform/program_launcher.h"
#include "platform/services.h"
#include "tests/support/fake_commands.h"
#include "tests/support/hub_fixture.h"
#include "wizard/ui/frmDay.h"
#include "wizard/ui/frmMain.h"
#include "wizard/weekday_page.h"
#include "wizard/wizard_steps.h"

namespace kesta::wizard {
namespace {

using test::ReadAll;

class WizardTest : public test::HubFixture {
protected:
    WizardTest()
    {
        s.gExeName = "KESTA40SETUP";
        s.gCurrentMonth = 2;
        s.gCurrentYear = 2027;
        // The window is made and shown in the constructor, so every test begins at the agent step
        // with loading already done.
        w = std::make_unique<frmMain>(s);
        w->ShowHubWindow();
    }
    ~WizardTest() override
    {
        // The window goes first and deferred deletions are flushed, so widgets queued for deletion
        // are destroyed while the fixture's folders and environment still exist.
        w.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <class T = QPushButton>
    T* On(QWidget* window, const char* name)
    {
        // A missing child records a failure naming the widget and returns null; callers use the
        // result directly.
        T* c = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    void Click(QWidget* window, const char* name) { On(window, name)->click(); }
    void Type(QWidget* window, const char* name, const std::string& text)
    {
        On<QLineEdit>(window, name)->setText(QString::fromStdString(text));
    }

    void AddAgent(const std::string& first, const std::string& last, const std::string& email = "")
    {
        // All three boxes are typed every time, so an empty e-mail is typed as well when none is
        // given.
        Click(w.get(), "cmdAdd");
        Type(w.get(), "txtFirstName", first);
        Type(w.get(), "txtLastName", last);
        Type(w.get(), "txtEmail", email);
        Click(w.get(), "cmdOK");
    }

    frmDay* Page() { return w->Page(); }
    // Chooses the page's number of shifts and types their times, one agent each
    // unless told otherwise.
    void FillPage(int n, const std::vector<std::string>& times, const std::vector<int>& staff = {})
    {
        // Clicking optShiftsN first sets how many shift frames the page shows, and times go into
        // txtShift0 upwards. staff[i] picks optAgents followed by i+1 and the figure: staff {0, 2}
        // clicks optAgents10 and optAgents22.
        On<QRadioButton>(Page(), ("optShifts" + std::to_string(n)).c_str())->click();
        for (std::size_t i = 0; i < times.size(); ++i) Type(Page(), ("txtShift" + std::to_string(i)).c_str(), times[i]);
        for (std::size_t i = 0; i < staff.size(); ++i)
            On<QRadioButton>(Page(), ("optAgents" + std::to_string(i + 1) + std::to_string(staff[i])).c_str())->click();
    }
    std::string Asked(std::size_t back = 1) const
    {
        const auto& asked = platform.messages.asked;
        // back counts from the end, so 1 is the newest message and 2 the one before it. With fewer
        // recorded messages than back, the result is an empty string.
        return asked.size() >= back ? asked[asked.size() - back].text : std::string();
    }
    std::string Ini() const { return ReadAll(s.gIniFile); }
    // Visibility relative to the window, so the answer does not depend on whether the top-level
    // window is on screen.
    bool Shown(const char* name) { return On<QWidget>(w.get(), name)->isVisibleTo(w.get()); }

    // Members are initialised before the constructor's body runs, so these variables already point
    // into the temporary folder when frmMain is built and its load writes the registration files.
    test::TempDir xdg;
    test::ScopedEnv dataHome{"XDG_DATA_HOME", xdg.File("data")};
    test::ScopedEnv configHome{"XDG_CONFIG_HOME", xdg.File("config")};
    // The wizard's ends are the program's: recorded as "EndProgram".
    test::FakeCommands program;
    std::unique_ptr<frmMain> w;
    // How many times the wizard ended the program; tests that clear program.calls count again from
    // zero.
    int Ended() const { return program.Count("EndProgram"); }
};

TEST_F(WizardTest, LoadsInTheAgentStepAndRegistersTheScheduleFileType)
{
    EXPECT_EQ(w->Step(), WizardStep::Agents);
    EXPECT_TRUE(Shown("fraSetupAgents"));
    EXPECT_FALSE(Shown("fraSetupShifts"));
    EXPECT_FALSE(Shown("fraEditAgent"));
    EXPECT_FALSE(On(w.get(), "cmdBack")->isEnabled());
    EXPECT_TRUE(On<QLabel>(w.get(), "labSetupAgents")->text().startsWith("Welcome to the Kesta for Windows"));
    // Activation put the hub's caption and the two-blank frame caption.
    EXPECT_EQ(w->windowTitle(), "Kesta for Windows rev 4.0 ");
    EXPECT_EQ(On<QGroupBox>(w.get(), "fraAgents")->title(), "Agent list  (no agents)");
    EXPECT_TRUE(Shown("labCheck0"));
    EXPECT_FALSE(Shown("labCheck1"));
    EXPECT_TRUE(Shown("labNow1"));
    EXPECT_FALSE(On(w.get(), "cmdChange")->isEnabled());

    // Loading alone has written the desktop entry, the mime package with its *.kst pattern and the
    // default-application line into the fixture's XDG folders, and the extension key into the
    // settings store.
    EXPECT_NE(ReadAll(xdg.File("data/applications/kesta40.desktop")).find("MimeType=application/x-kesta40-schedule;"),
              std::string::npos);
    EXPECT_NE(ReadAll(xdg.File("data/mime/packages/kesta40.xml")).find("*.kst"), std::string::npos);
    EXPECT_NE(ReadAll(xdg.File("config/mimeapps.list")).find("kesta40.desktop"), std::string::npos);
    EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, ".KST", ""), "Kesta for Windows rev 4.0");
}

TEST_F(WizardTest, ThroughTheStepsToTheStartOfKesta40)
{
    // No agent: the step stays.
    Click(w.get(), "cmdNext");
    // Next with no agent shows an OK-only exclamation message and leaves the step unchanged.
    EXPECT_EQ(Asked(), NO_AGENT_MESSAGE);
    EXPECT_EQ(platform.messages.asked.back().style, MSG_OK_ONLY + MSG_EXCLAMATION);
    EXPECT_EQ(w->Step(), WizardStep::Agents);

    AddAgent("Ann", "Adams", "ann@example.org");
    // Adding saves at once: the ini file already holds the agent as number 1, with last name,
    // first name and e-mail joined by bars.
    EXPECT_NE(Ini().find("1=Adams|Ann|ann@example.org"), std::string::npos) << Ini();
    Click(w.get(), "cmdNext");
    EXPECT_EQ(w->Step(), WizardStep::Shifts);
    EXPECT_TRUE(Shown("fraSetupShifts"));
    EXPECT_FALSE(On<QListWidget>(w.get(), "lstAgents")->isEnabled());
    EXPECT_TRUE(Shown("labCheck1"));
    EXPECT_TRUE(Shown("labNow2"));

    // Back to the agents and on again.
    Click(w.get(), "cmdBack");
    EXPECT_EQ(w->Step(), WizardStep::Agents);
    EXPECT_TRUE(On<QListWidget>(w.get(), "lstAgents")->isEnabled());
    Click(w.get(), "cmdNext");

    // Sunday's page, over the wizard window.
    Click(w.get(), "cmdNext");
    ASSERT_TRUE(Page());
    EXPECT_EQ(Page()->Day(), 0);
    EXPECT_EQ(s.gSelectedDay, 0);
    // While the pages run, the wizard's Cancel caption is emptied and its agent frame hidden.
    // Sunday has no day to copy, so its Use-last button is disabled and reads &Cancel.
    EXPECT_EQ(On(w.get(), "cmdCancelSetup")->text(), "");
    EXPECT_FALSE(Shown("fraAgents"));
    EXPECT_FALSE(On(Page(), "cmdUseLast")->isEnabled());
    EXPECT_EQ(On(Page(), "cmdUseLast")->text(), "&Cancel");
    EXPECT_EQ(On<QGroupBox>(Page(), "fraShiftsPerDay")->title(), "Number of shifts on Sunday");
    EXPECT_EQ(Page()->windowTitle(), w->windowTitle());
    // The wizard's own Next and Back do nothing while the pages run.
    w->cmdNext_Click();
    w->cmdBack_Click();
    EXPECT_EQ(Page()->Day(), 0);

    // Two shifts: staff {0, 2} clicks option 0 for shift 1 and option 2 for shift 2. The state
    // then holds 2 for shift 2, and its ini line reads 5pm-11pm|3.
    FillPage(2, {"9am-5pm", "5pm-11pm"}, {0, 2});
    Click(Page(), "cmdOK");
    ASSERT_TRUE(Page());
    EXPECT_EQ(Page()->Day(), 1);
    EXPECT_EQ(s.gShiftCount(0), 2);
    EXPECT_EQ(s.gShiftStaff(0, 2), 2);
    EXPECT_NE(Ini().find("5pm-11pm|3"), std::string::npos) << Ini();

    // Monday copies Sunday, then Back stores Monday and shows Sunday again.
    EXPECT_EQ(On(Page(), "cmdUseLast")->text(), "&Use Sunday");
    Click(Page(), "cmdUseLast");
    EXPECT_EQ(On<QLineEdit>(Page(), "txtShift1")->text(), "5pm-11pm");
    EXPECT_TRUE(On<QRadioButton>(Page(), "optAgents22")->isChecked());
    // Back from Monday first stores Monday's page, so the times copied from Sunday are in day 1
    // before Sunday shows again.
    Click(Page(), "cmdBack");
    ASSERT_TRUE(Page());
    EXPECT_EQ(Page()->Day(), 0);
    EXPECT_EQ(s.gShiftText(1, 2), "5pm-11pm");
    EXPECT_EQ(s.gShiftCount(1), 2);

    // Back on Sunday: the shift step again, the Cancel caption restored.
    Click(Page(), "cmdBack");
    // Back on Sunday closes the pages with gSelectedDay set to DAY_PAGE_ABORT and returns to the
    // shift step, with the list still disabled.
    EXPECT_FALSE(Page());
    EXPECT_EQ(s.gSelectedDay, DAY_PAGE_ABORT);
    EXPECT_EQ(w->Step(), WizardStep::Shifts);
    EXPECT_EQ(On(w.get(), "cmdCancelSetup")->text(), "&Cancel");
    EXPECT_TRUE(Shown("fraSetupShifts"));
    EXPECT_TRUE(Shown("fraAgents"));
    EXPECT_FALSE(On<QListWidget>(w.get(), "lstAgents")->isEnabled());

    // The next Next starts again at Sunday; Sunday to Saturday in order.
    Click(w.get(), "cmdNext");
    std::vector<int> days;
    // Each page from Monday on copies the day before, so Sunday's first shift reaches Saturday:
    // day 6, shift 1 ends up as 9am-5pm.
    while (Page()) {
        days.push_back(Page()->Day());
        if (Page()->Day() > 0) Click(Page(), "cmdUseLast");
        Click(Page(), "cmdOK");
    }
    EXPECT_EQ(days, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(s.gSelectedDay, DAY_PAGE_DONE);
    EXPECT_EQ(s.gShiftText(6, 1), "9am-5pm");

    // The final step.
    EXPECT_EQ(w->Step(), WizardStep::Final);
    EXPECT_TRUE(Shown("fraSetupComplete"));
    EXPECT_EQ(On(w.get(), "cmdNext")->text(), "&OK");
    EXPECT_TRUE(Shown("labNow3"));
    EXPECT_FALSE(Shown("labCheck3"));
    EXPECT_TRUE(Shown("labCheck2"));
    EXPECT_TRUE(On<QListWidget>(w.get(), "lstAgents")->isEnabled());
    // The page sends the user to where the registration put Kesta40: the
    // desktop entry's name among the Office programs of the application menu.
    auto* complete = On<QLabel>(w.get(), "labSetupComplete");
    const std::string entry = ReadAll(xdg.File("data/applications/kesta40.desktop"));
    EXPECT_NE(entry.find("\nName=Kesta for Windows rev 4.0\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nCategories=Office;\n"), std::string::npos) << entry;
    EXPECT_EQ(complete->text(),
              "Congratulations, Kesta for Windows Configuration is complete!  To run the software, "
              "open your desktop's application menu and click on Kesta for Windows rev 4.0 among "
              "the Office programs.");
    // The label's height at its own width is enough for its wrapped text, so no line of the
    // message is cut off.
    EXPECT_LE(complete->heightForWidth(complete->width()), complete->height());

    // Back to the shift step and forward again is possible; here: OK, Yes.
    const std::string before = Ini();
    platform.messages.QueueAnswer(ANSWER_YES);
    Click(w.get(), "cmdNext");
    EXPECT_EQ(Asked(), WrapMessage(RUN_QUESTION));
    EXPECT_EQ(platform.messages.asked.back().style, MSG_YES_NO + MSG_QUESTION);
    ASSERT_EQ(platform.launcher.started.size(), 1u);
    // Kesta40 is started from the program folder with no arguments, and the wizard then ends the
    // program once.
    EXPECT_EQ(platform.launcher.started[0].path, ProgramFolder() + "/Kesta40");
    EXPECT_TRUE(platform.launcher.started[0].args.empty());
    EXPECT_EQ(Ended(), 1);
    // Finishing writes nothing more, because every change was saved when it was made.
    EXPECT_EQ(Ini(), before);  // nothing saved at the end
}

// Kesta40 started at the end works on the wizard's data folder, which one
// program at a time may hold: the wizard gives the folder's lock up before it
// starts Kesta40, or Kesta40 would be refused as a second program.
TEST_F(WizardTest, Kesta40StartedAtTheEndGetsTheDataFolder)
{
    // Takes the folder's lock the moment it is asked to start Kesta40, as
    // Kesta40's start-up does.
    struct Kesta40Starter : IProgramLauncher {
        LaunchResult Start(const std::string&, const std::vector<std::string>&) override
        {
            // The lock is taken and released inside Start; each entry in got records whether it
            // could be had at that moment.
            const InstanceLock kesta40(DataFolder());
            got.push_back(kesta40.Held());
            return {true, {}};
        }
        std::string Find(const std::string&) override { return {}; }
        std::vector<bool> got;
    } starter;
    PlatformServices services = Services();
    services.launcher = &starter;
    const ServicesScope scope(services);
    // The test holds the lock here as the running wizard would. got being {true} shows the folder
    // was free again by the time Kesta40 was started.
    const InstanceLock wizard(DataFolder());
    ASSERT_TRUE(wizard.Held());

    AddAgent("Ann", "Adams");
    Click(w.get(), "cmdNext");
    Click(w.get(), "cmdNext");
    for (int d = 0; d < 7; ++d) {
        FillPage(1, {"9am-5pm"});
        Click(Page(), "cmdOK");
    }
    ASSERT_EQ(w->Step(), WizardStep::Final);
    platform.messages.QueueAnswer(ANSWER_YES);
    Click(w.get(), "cmdNext");
    EXPECT_EQ(starter.got, std::vector<bool>{true});
    EXPECT_EQ(Ended(), 1);
}

TEST_F(WizardTest, FinalQuestionAnsweredNoOrAProgramThatIsMissing)
{
    AddAgent("Ann", "Adams");
    Click(w.get(), "cmdNext");
    Click(w.get(), "cmdNext");
    for (int d = 0; d < 7; ++d) {
        FillPage(1, {"9am-5pm"});
        Click(Page(), "cmdOK");
    }
    ASSERT_EQ(w->Step(), WizardStep::Final);
    Click(w.get(), "cmdBack");
    EXPECT_EQ(w->Step(), WizardStep::Shifts);
    EXPECT_EQ(On(w.get(), "cmdNext")->text(), "&Next >");
    Click(w.get(), "cmdNext");
    EXPECT_EQ(Page()->Day(), 0);
    // Seven OKs walk from Sunday to Saturday again; each page still holds what was stored, so its
    // checks pass.
    for (int d = 0; d < 7; ++d) Click(Page(), "cmdOK");

    // OK is the default button with the focus: Enter presses it. Enter in the
    // agent panel, open at this step too, is the panel's OK only.
    auto* ok = On(w.get(), "cmdNext");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(w->focusWidget(), ok);
    Click(w.get(), "cmdAdd");
    Type(w.get(), "txtFirstName", "Bo");
    Type(w.get(), "txtLastName", "Baker");
    // Return in the panel's last-name box adds the agent without any message: inside the open
    // panel, Enter goes to the panel's OK, not the wizard's default button.
    QTest::keyClick(On<QLineEdit>(w.get(), "txtLastName"), Qt::Key_Return);
    EXPECT_EQ(s.gAgentCount, 2);
    EXPECT_TRUE(platform.messages.asked.empty()) << Asked();
    // With the focus on OK or on the list, Return reaches the default button and asks the run
    // question. Each No ends the program, two times in all.
    for (QWidget* focus : {static_cast<QWidget*>(ok), static_cast<QWidget*>(On<QListWidget>(w.get(), "lstAgents"))}) {
        focus->setFocus();
        platform.messages.QueueAnswer(ANSWER_NO);
        QTest::keyClick(focus, Qt::Key_Return);
        EXPECT_EQ(Asked(), WrapMessage(RUN_QUESTION)) << focus->objectName().toStdString();
        platform.messages.asked.clear();
    }
    EXPECT_TRUE(platform.launcher.started.empty());
    EXPECT_EQ(Ended(), 2);
    // Not the default at the other steps.
    Click(w.get(), "cmdBack");
    EXPECT_FALSE(ok->isDefault());
    Click(w.get(), "cmdNext");
    for (int d = 0; d < 7; ++d) Click(Page(), "cmdOK");
    // Clearing the recorded calls makes Ended count from zero for the two ends below.
    program.calls.clear();

    platform.messages.QueueAnswer(ANSWER_NO);
    Click(w.get(), "cmdNext");
    EXPECT_TRUE(platform.launcher.started.empty());
    EXPECT_EQ(Ended(), 1);

    // A failed start is said, and the wizard ends all the same.
    platform.messages.QueueAnswer(ANSWER_YES);
    // The launcher's failure text is shown to the user unchanged, and the program still ends.
    platform.launcher.QueueResult({false, "/x/Kesta40: No such file or directory"});
    Click(w.get(), "cmdNext");
    EXPECT_EQ(Asked(), "/x/Kesta40: No such file or directory");
    EXPECT_EQ(Ended(), 2);
}

TEST_F(WizardTest, CancelAsksAndSavesClosingIsCancel)
{
    AddAgent("Ann", "Adams");
    // The ini file is emptied so that answering No can be seen to save nothing.
    test::WriteAll(s.gIniFile, "");
    platform.messages.QueueAnswer(ANSWER_NO);
    Click(w.get(), "cmdCancelSetup");
    EXPECT_EQ(Asked(), WrapMessage(CANCEL_QUESTION));
    // Cancel asks with No as the default button.
    EXPECT_EQ(platform.messages.asked.back().style, MSG_YES_NO + MSG_QUESTION + MSG_DEFAULT_BUTTON2);
    EXPECT_EQ(Ended(), 0);
    EXPECT_EQ(Ini(), "");

    // Closing the window asks the same question.
    platform.messages.QueueAnswer(ANSWER_YES);
    // Closing goes through the same question. After Yes the agents are saved and the program ends,
    // yet the window itself stays visible.
    w->close();
    QApplication::processEvents();
    EXPECT_EQ(Asked(), WrapMessage(CANCEL_QUESTION));
    EXPECT_EQ(Ended(), 1);
    EXPECT_NE(Ini().find("Adams|Ann"), std::string::npos);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(WizardTest, CancelInTheMiddleOfThePagesAndClosingAPageIsItsBack)
{
    AddAgent("Ann", "Adams");
    Click(w.get(), "cmdNext");
    Click(w.get(), "cmdNext");
    FillPage(1, {"9am-5pm"});
    Click(Page(), "cmdOK");
    ASSERT_EQ(Page()->Day(), 1);
    FillPage(1, {"8am-4pm"});
    // Closing Monday's page acts as its Back: the time typed on Monday is stored, and Sunday shows
    // again.
    Page()->close();
    QApplication::processEvents();
    ASSERT_TRUE(Page());
    EXPECT_EQ(Page()->Day(), 0);
    EXPECT_EQ(s.gShiftText(1, 1), "8am-4pm");

    // The wizard's Cancel, its caption empty, still asks.
    platform.messages.QueueAnswer(ANSWER_YES);
    // Cancel works even while its caption is empty. Yes saves what the pages stored, including
    // Monday's time, and ends the program.
    Click(w.get(), "cmdCancelSetup");
    EXPECT_EQ(Ended(), 1);
    EXPECT_NE(Ini().find("8am-4pm"), std::string::npos);
}

TEST_F(WizardTest, AgentEditorChecksAndMoves)
{
    auto* list = On<QListWidget>(w.get(), "lstAgents");
    AddAgent("Bo", "Baker");
    AddAgent("Ann", "Adams");
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "Adams, Ann");
    // After a list change the caption has one blank before the bracket, whether agents remain or
    // not; only the caption set at activation has two.
    EXPECT_EQ(On<QGroupBox>(w.get(), "fraAgents")->title(), "Agent list (2 agents)");
    EXPECT_EQ(s.gAgentDisplayName(1), "Adams");

    // panelOpen says whether OK left the panel open. A missing name, a barred or tab-holding name,
    // or Yes to the capitalisation question keep it open for correction. A duplicate closes it
    // without adding, and No adds the name as typed.
    struct Case {
        const char* name;
        bool edit;
        const char* first;
        const char* last;
        std::vector<int> answers;
        std::vector<std::string> messages;
        bool panelOpen;
        std::vector<std::string> rows;
    } cases[] = {
        {"add with an empty first name",
         false,
         "",
         "Cole",
         {},
         {"Please enter first and last name."},
         true,
         {"Adams, Ann", "Baker, Bo"}},
        {"edit with an empty last name",
         true,
         "Ann",
         "",
         {},
         {"Please enter both the first and last name!"},
         true,
         {"Adams, Ann", "Baker, Bo"}},
        {"add a duplicate",
         false,
         "ann",
         "ADAMS",
         {},
         {"The list already contains an Ann Adams!"},
         false,
         {"Adams, Ann", "Baker, Bo"}},
        {"edit into a duplicate",
         true,
         "Bo",
         "Baker",
         {},
         {"The agent list already contains a Bo Baker!"},
         false,
         {"Adams, Ann", "Baker, Bo"}},
        {"lower case, corrected",
         false,
         "cy",
         "Cole",
         {ANSWER_YES},
         {WrapMessage(CAPITALISATION_QUESTION)},
         true,
         {"Adams, Ann", "Baker, Bo"}},
        {"lower case, kept",
         false,
         "cy",
         "Cole",
         {ANSWER_NO},
         {WrapMessage(CAPITALISATION_QUESTION)},
         false,
         {"Adams, Ann", "Baker, Bo", "Cole, cy"}},
        {"a bar in a name",
         false,
         "Di|",
         "Dorn",
         {},
         {WrapMessage(FIELD_BREAKING_TEXT_MESSAGE)},
         true,
         {"Adams, Ann", "Baker, Bo"}},
        {"a tab pasted into a name",
         false,
         "Di\tx",
         "Dorn",
         {},
         {WrapMessage("Names and e-mail addresses cannot contain a tab.  Please correct the text.")},
         true,
         {"Adams, Ann", "Baker, Bo"}},
        {"edit that moves the agent", true, "Ann", "Zorn", {}, {}, false, {"Baker, Bo", "Zorn, Ann"}},
    };
    for (const auto& c : cases) {
        // Fresh two agents for each case.
        while (s.gAgentCount > 0) {
            list->setCurrentRow(0);
            platform.messages.QueueAnswer(ANSWER_YES);
            Click(w.get(), "cmdDelete");
        }
        AddAgent("Bo", "Baker");
        AddAgent("Ann", "Adams");
        const std::size_t asked = platform.messages.asked.size();
        if (c.edit) {
            list->setCurrentRow(0);
            Click(w.get(), "cmdChange");
            EXPECT_EQ(On<QGroupBox>(w.get(), "fraEditAgent")->title(), "Edit an agent") << c.name;
            EXPECT_EQ(On<QLineEdit>(w.get(), "txtLastName")->text(), "Adams") << c.name;
            EXPECT_FALSE(list->isEnabled()) << c.name;
        } else {
            Click(w.get(), "cmdAdd");
            EXPECT_EQ(On<QGroupBox>(w.get(), "fraEditAgent")->title(), "Add an agent") << c.name;
        }
        Type(w.get(), "txtFirstName", c.first);
        Type(w.get(), "txtLastName", c.last);
        for (int a : c.answers) platform.messages.QueueAnswer(a);
        Click(w.get(), "cmdOK");
        std::vector<std::string> messages;
        // Only the messages recorded since this case's OK are compared, counted from the size
        // taken before the panel opened.
        for (std::size_t i = asked; i < platform.messages.asked.size(); ++i)
            messages.push_back(platform.messages.asked[i].text);
        EXPECT_EQ(messages, c.messages) << c.name;
        EXPECT_EQ(Shown("fraEditAgent"), c.panelOpen) << c.name;
        std::vector<std::string> rows;
        for (int r = 0; r < list->count(); ++r) rows.push_back(list->item(r)->text().toStdString());
        EXPECT_EQ(rows, c.rows) << c.name;
        // Each list row matches the stored agent with the same number, so the list and the agent
        // tables stay in one order after every add, edit and refusal.
        for (int a = 1; a <= s.gAgentCount; ++a)
            EXPECT_EQ(s.gAgentLastName(a) + ", " + s.gAgentFirstName(a), rows[static_cast<std::size_t>(a - 1)]);
        // A panel left open is closed with its Cancel, so every case ends with the list enabled
        // and the boxes empty.
        if (c.panelOpen) Click(w.get(), "cmdCancel");
        EXPECT_FALSE(Shown("fraEditAgent")) << c.name;
        EXPECT_TRUE(list->isEnabled()) << c.name;
        EXPECT_EQ(On<QLineEdit>(w.get(), "txtFirstName")->text(), "") << c.name;
    }

    // After an edit no row is selected: Edit and Delete do nothing.
    EXPECT_TRUE(list->selectedItems().isEmpty());
    const std::size_t asked = platform.messages.asked.size();
    Click(w.get(), "cmdDelete");
    Click(w.get(), "cmdChange");
    EXPECT_EQ(platform.messages.asked.size(), asked);
    EXPECT_FALSE(Shown("fraEditAgent"));

    // Delete answered No changes nothing; Yes on the last row selects the new last.
    list->setCurrentRow(1);
    platform.messages.QueueAnswer(ANSWER_NO);
    Click(w.get(), "cmdDelete");
    // Row 1 is now Zorn, Ann; the question names the agent first name first, with No as its
    // default button.
    EXPECT_EQ(Asked(), "Are you sure you want to delete Ann Zorn?");
    EXPECT_EQ(platform.messages.asked.back().style, MSG_YES_NO + MSG_QUESTION + MSG_DEFAULT_BUTTON2);
    EXPECT_EQ(s.gAgentCount, 2);
    platform.messages.QueueAnswer(ANSWER_YES);
    Click(w.get(), "cmdDelete");
    EXPECT_EQ(s.gAgentCount, 1);
    // Deleting the last row selects the row that is now last, here row 0.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(Ini().find("Zorn"), std::string::npos);
    list->setCurrentRow(0);
    platform.messages.QueueAnswer(ANSWER_YES);
    Click(w.get(), "cmdDelete");
    EXPECT_EQ(On<QGroupBox>(w.get(), "fraAgents")->title(), "Agent list (no agents)");
    // With no agents left, Change and Delete are both disabled.
    EXPECT_FALSE(On(w.get(), "cmdChange")->isEnabled());
    EXPECT_FALSE(On(w.get(), "cmdDelete")->isEnabled());
}

// Escape in the open agent panel is its Cancel, wherever the focus is in it:
// the panel closes with its boxes empty and nothing changes.
TEST_F(WizardTest, EscapeCancelsTheAgentPanel)
{
    AddAgent("Bo", "Baker");
    const std::string saved = Ini();
    auto* list = On<QListWidget>(w.get(), "lstAgents");
    struct Case {
        const char* what;
        const char* open;  // the button that opens the panel
        const char* focus;
    } cases[] = {
        {"add, in the first name", "cmdAdd", "txtFirstName"},
        {"edit, in the e-mail box", "cmdChange", "txtEmail"},
        {"edit, on OK", "cmdChange", "cmdOK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list->setCurrentRow(0);
        Click(w.get(), c.open);
        ASSERT_TRUE(Shown("fraEditAgent"));
        // A new last name is typed before Escape, so the test shows that Escape throws the change
        // away rather than saving it.
        Type(w.get(), "txtLastName", "Carter");
        QWidget* focus = On<QWidget>(w.get(), c.focus);
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(Shown("fraEditAgent"));
        EXPECT_EQ(On<QLineEdit>(w.get(), "txtLastName")->text(), "");
        EXPECT_TRUE(list->isEnabled());
        EXPECT_EQ(s.gAgentCount, 1);
        EXPECT_EQ(s.gAgentLastName(1), "Baker");
        // The ini file is unchanged as well, so cancelling saved nothing.
        EXPECT_EQ(Ini(), saved);
    }
}

// The agent panel lies inside its frame, below the caption, no control over
// another, each button at least as large as its caption needs.
TEST_F(WizardTest, AgentPanelIsLaidOutInsideItsFrame)
{
    Click(w.get(), "cmdAdd");
    auto* frame = On<QGroupBox>(w.get(), "fraEditAgent");
    ASSERT_TRUE(frame->isVisible());
    // Pending events are processed first, so the layout has settled before the geometries are
    // read.
    QApplication::processEvents();
    const QRect inside = frame->contentsRect();
    const QList<QWidget*> controls = frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // All nine direct children of the frame are compared in pairs and checked against the frame's
    // contents rectangle.
    ASSERT_EQ(controls.size(), 9);
    for (QWidget* c : controls) {
        const std::string name = c->objectName().toStdString();
        EXPECT_TRUE(inside.contains(c->geometry())) << name;
        for (QWidget* other : controls) {
            if (other != c) {
                EXPECT_FALSE(c->geometry().intersects(other->geometry())) << name;
            }
        }
        if (auto* button = qobject_cast<QPushButton*>(c)) {
            EXPECT_GE(button->width(), button->sizeHint().width()) << name;
            EXPECT_GE(button->height(), button->sizeHint().height()) << name;
        }
    }
}

// Keys typed right after the click on Add wait until Add lets pending
// messages through; they then reach the widget that has the focus, which
// must be the first-name box.
TEST_F(WizardTest, KeysTypedRightAfterAddLandInTheFirstName)
{
    // This pump takes the place of the event pump. When the wizard lets pending messages through,
    // it types its keys once into whichever widget has the focus at that moment, then clears them.
    struct TypeAhead : IEventPump {
        QWidget* window = nullptr;
        QString keys;
        void ProcessEvents() override
        {
            QWidget* focus = window->focusWidget();
            QTest::keyClicks(focus ? focus : window, keys);
            keys.clear();
        }
        void SleepMs(int) override {}
    } pump;
    pump.window = w.get();
    pump.keys = QStringLiteral("Fay");
    PlatformServices services = Services();
    services.eventPump = &pump;
    ServicesScope scope(services);
    // The focus must already be on the first-name box when Add lets messages through, or the keys
    // go to another widget.
    Click(w.get(), "cmdAdd");
    EXPECT_EQ(On<QLineEdit>(w.get(), "txtFirstName")->text().toStdString(), "Fay");
}

TEST_F(WizardTest, ResolveButtonUsesTheNamesWhenNoAddressIsTyped)
{
    std::vector<std::string> looked;
    test::FakeCommands services;
    // The fake lookup records every name it is asked for and knows only Ann Adams.
    services.resolve = [&looked](WorkingState&, const std::string& name) {
        looked.push_back(name);
        return name == "Ann Adams" ? std::string("ann@example.org") : std::string();
    };
    Click(w.get(), "cmdAdd");
    Type(w.get(), "txtFirstName", "Ann");
    Type(w.get(), "txtLastName", "Adams");
    // With the e-mail box empty, the lookup uses the first and last name joined by a blank, and
    // the address it finds is shown underlined.
    Click(w.get(), "cmdResolveName");
    EXPECT_EQ(On<QLineEdit>(w.get(), "txtEmail")->text(), "ann@example.org");
    EXPECT_TRUE(On<QLineEdit>(w.get(), "txtEmail")->font().underline());
    Type(w.get(), "txtEmail", "nobody");
    // With text in the box the lookup uses that text, and a name it does not know leaves the box
    // as typed.
    Click(w.get(), "cmdResolveName");
    EXPECT_EQ(On<QLineEdit>(w.get(), "txtEmail")->text(), "nobody");
    EXPECT_EQ(looked, (std::vector<std::string>{"Ann Adams", "nobody"}));
}

// Pictures of every step for a person to look at (KESTA_SCREENSHOT_DIR).
TEST_F(WizardTest, Screenshots)
{
    const char* dir = std::getenv("KESTA_SCREENSHOT_DIR");
    // The test is skipped unless the variable names a folder; the pictures are saved there as PNG
    // files named by step.
    if (!dir) GTEST_SKIP() << "KESTA_SCREENSHOT_DIR not set";
    auto shoot = [dir](QWidget* window, const std::string& name) {
        QApplication::processEvents();
        window->grab().save(QString::fromUtf8(dir) + "/wizard_" + QString::fromStdString(name) + ".png");
    };
    shoot(w.get(), "1_agents_empty");
    AddAgent("Ann", "Adams", "ann@example.org");
    AddAgent("Bo", "Baker");
    AddAgent("Cyra", "Cole");
    Click(w.get(), "cmdAdd");
    Type(w.get(), "txtFirstName", "Dan");
    Type(w.get(), "txtLastName", "Dorn");
    shoot(w.get(), "2_agent_panel");
    Click(w.get(), "cmdOK");
    shoot(w.get(), "3_agents");
    Click(w.get(), "cmdNext");
    shoot(w.get(), "4_shifts");
    Click(w.get(), "cmdNext");
    const char* days[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};
    // Sunday gets three shifts and Saturday four, and the days between copy the day before. The
    // loop stops early if no page follows, and the assertion after it then shows the last message.
    for (int d = 0; d < 7 && Page(); ++d) {
        if (d == 0)
            FillPage(3, {"7am-11am", "11am-3pm", "3pm-10pm"}, {1, 0, 0});
        else if (d == 6)
            FillPage(4, {"9am-11:30am", "11:30am-2pm", "2pm-5pm", "5pm-8pm"}, {0, 1, 2, 3});
        else
            Click(Page(), "cmdUseLast");
        shoot(Page(), std::to_string(5 + d) + "_" + days[d]);
        Click(Page(), "cmdOK");
    }
    ASSERT_FALSE(Page()) << Asked();
    shoot(w.get(), "c_final");
}

class WizardPageTest : public WizardTest {
protected:
    // One agent is added and Next pressed twice, so every test begins on Sunday's page.
    WizardPageTest()
    {
        AddAgent("Ann", "Adams");
        Click(w.get(), "cmdNext");
        Click(w.get(), "cmdNext");
    }
};

TEST_F(WizardPageTest, NextChecksInOrder)
{
    struct Case {
        const char* name;
        int n;
        std::vector<std::string> times;
        std::vector<int> answers;
        std::vector<std::string> messages;
        bool stays;
    } cases[] = {
        {"no shifts, No", 0, {}, {ANSWER_NO}, {"If you proceed, no agents"}, true},
        {"empty first, odd second", 2, {"", "whenever"}, {}, {"Please fill in the time for the first shift."}, true},
        {"odd first, empty second, kept", 2, {"whenever", ""}, {ANSWER_NO}, {"The time for the first shift"}, false},
        {"odd time, corrected", 1, {"whenever"}, {ANSWER_YES}, {"The time for the first shift"}, true},
        {"odd time, second decline asks to keep warning",
         1,
         {"whenever"},
         {ANSWER_NO, ANSWER_NO},
         {"The time for the first shift", "Would you like to continue"},
         false},
        {"warnings off: stored silently", 1, {"whenever"}, {}, {}, false},
        {"no shifts, Yes", 0, {}, {ANSWER_YES}, {"If you proceed, no agents"}, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Page()) << c.name;
        const int day = Page()->Day();
        FillPage(c.n, c.times);
        for (int a : c.answers) platform.messages.QueueAnswer(a);
        const std::size_t asked = platform.messages.asked.size();
        Click(Page(), "cmdOK");
        ASSERT_EQ(platform.messages.asked.size() - asked, c.messages.size()) << c.name;
        for (std::size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_EQ(platform.messages.asked[asked + i].text.rfind(c.messages[i], 0), 0u)
                << c.name << ": " << platform.messages.asked[asked + i].text;
        ASSERT_TRUE(Page()) << c.name;
        EXPECT_EQ(Page()->Day(), c.stays ? day : day + 1) << c.name;
        if (!c.stays) {
            EXPECT_EQ(s.gShiftCount(day), c.n) << c.name;
            for (int i = 0; i < c.n; ++i) EXPECT_EQ(s.gShiftText(day, i + 1), c.times[static_cast<std::size_t>(i)]);
        }
    }
    EXPECT_EQ(s.gShiftTimeWarnings, TIME_WARNINGS_OFF);
    // The uninterpretable-time question: each part wrapped, exclamation, Yes first.
    const RecordedMessage* odd = nullptr;
    // The loop keeps the last recorded uninterpretable-time question.
    for (const auto& m : platform.messages.asked)
        if (m.text.rfind("The time for", 0) == 0) odd = &m;
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->style, MSG_YES_NO + MSG_EXCLAMATION);
    EXPECT_EQ(odd->text,
              WrapMessage(UninterpretableTimeText(1)) + "\r\n\r\n" + WrapMessage(UNINTERPRETABLE_TIME_ADVICE));
}

TEST_F(WizardPageTest, BackNamesTheLastEmptyShiftAndStoresOddTimesSilently)
{
    FillPage(1, {"9am-5pm"});
    Click(Page(), "cmdOK");
    ASSERT_EQ(Page()->Day(), 1);
    FillPage(4, {"9am-1pm", "", "1pm-5pm", ""});
    Click(Page(), "cmdBack");
    // Back names the last empty shift, the fourth, while OK names the first empty one, the second;
    // neither leaves Monday.
    EXPECT_EQ(Asked(), "Please fill in the time for the fourth shift.");
    Click(Page(), "cmdOK");
    EXPECT_EQ(Asked(), "Please fill in the time for the second shift.");
    EXPECT_EQ(Page()->Day(), 1);

    const std::size_t asked = platform.messages.asked.size();
    FillPage(1, {"whenever"});
    // Back stores an uninterpretable time without asking and saves it to the ini file.
    Click(Page(), "cmdBack");
    EXPECT_EQ(platform.messages.asked.size(), asked);
    EXPECT_EQ(Page()->Day(), 0);
    EXPECT_EQ(s.gShiftText(1, 1), "whenever");
    EXPECT_NE(Ini().find("whenever"), std::string::npos);
}

TEST_F(WizardPageTest, BackOnSundayKeepsTheNewCountUnsaved)
{
    FillPage(2, {"9am-1pm", "1pm-5pm"});
    Click(Page(), "cmdOK");
    Click(Page(), "cmdBack");  // Monday, nothing to check: back to Sunday
    ASSERT_EQ(Page()->Day(), 0);
    const std::string saved = Ini();
    On<QRadioButton>(Page(), "optShifts3")->click();
    Click(Page(), "cmdBack");
    EXPECT_FALSE(Page());
    EXPECT_EQ(s.gShiftCount(0), 3);
    // Back from Sunday stores the new count of 3 in the state but does not write the ini file.
    EXPECT_EQ(Ini(), saved);
    Click(w.get(), "cmdNext");
    // Reopened, Sunday shows frames up to fraShift2 and none beyond, matching the count of 3.
    EXPECT_TRUE(On<QGroupBox>(Page(), "fraShift2")->isVisibleTo(Page()));
    EXPECT_FALSE(On<QGroupBox>(Page(), "fraShift3")->isVisibleTo(Page()));
}

TEST_F(WizardPageTest, ALargerCountShowsTheFiguresHeldFromBefore)
{
    s.gShiftCount.Set(1, 0);
    s.gShiftStaff.Set(3, 0, 2);
    s.gShiftText.Set(std::string("held"), 0, 2);
    FillPage(2, {"9am-1pm"});
    // Day 0 holds one shift, with staff 3 and text "held" set for shift 2. Choosing two shifts
    // brings back shift 2's held staff figure, while its time box stays empty.
    EXPECT_TRUE(On<QRadioButton>(Page(), "optAgents23")->isChecked());
    EXPECT_EQ(On<QLineEdit>(Page(), "txtShift1")->text(), "");
}

}  // namespace
}  // namespace kesta::wizard
