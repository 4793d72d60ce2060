/*
 * Tests the agent panel by building the real frmMain over the fixture's state s and clicking it
 * with QTest. Add, Change, Delete, OK, Cancel, Enter, Escape and double clicks drive the panel,
 * while the scripted platform records each message and hands queued answers to questions in order.
 * Each test then checks the messages, the list's rows, the panel's visibility and focus, gDirty,
 * the log and the working file. Agents() fills the agent tables before the window is built, and
 * each OkCases case builds a fresh window so that none inherits another's state.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/agent_panel.h"
#include "core/display_names.h"
#include "core/text_file.h"
#include "mainwindow/hub_view.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/services.h"
#include "tests/support/fake_commands.h"
#include "tests/support/hub_fixture.h"

namespace kesta {
namespace {

// The list's row texts from top to bottom, so that order is compared as well as content.
QStringList Rows(const QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
}

class AgentPanelTest : public test::HubFixture {
protected:
    test::FakeCommands program;

    // Replaces the agents with the given last/first pairs, numbered from 1 in the order given,
    // clears vacations and restrictions, and rebuilds the display names from the new tables.
    void Agents(const std::vector<std::pair<std::string, std::string>>& lastFirst)
    {
        s.gAgentCount = static_cast<int>(lastFirst.size());
        s.ResetAgentTables();
        s.ResetVacations();
        s.ResetRestrictions();
        for (int a = 1; a <= s.gAgentCount; ++a) {
            s.gAgentLastName.Set(lastFirst[static_cast<std::size_t>(a - 1)].first, a);
            s.gAgentFirstName.Set(lastFirst[static_cast<std::size_t>(a - 1)].second, a);
        }
        BuildAgentDisplayNames(s);
    }

    // The e-mail box is always set, empty by default, so a call without an address also clears a
    // box left filled.
    void Type(frmMain& w, const std::string& first, const std::string& last, const std::string& email = "")
    {
        w.txtFirstName->setText(QString::fromStdString(first));
        w.txtLastName->setText(QString::fromStdString(last));
        w.txtEmail->setText(QString::fromStdString(email));
    }

    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& m : platform.messages.asked) texts.push_back(Unwrapped(m.text));
        return texts;
    }

    // Each CRLF the message wrapping put in becomes one space, so expected texts can be written as
    // single sentences.
    static std::string Unwrapped(std::string text)
    {
        for (std::size_t p; (p = text.find("\r\n")) != std::string::npos;) text.replace(p, 2, " ");
        return text;
    }

    std::string Log() const { return test::ReadAll(s.gLogFile); }
};

// The editor's cases, each through the real panel: the agents before, what
// the user does, the answers given, and what the panel shows afterwards.
TEST_F(AgentPanelTest, OkCases)
{
    struct Case {
        const char* name;
        int editRow;  // -1: Add
        std::string first, last;
        // Queued before OK and used in order by the questions the panel asks.
        std::vector<int> answers;
        std::vector<std::string> messages;
        bool panelOpen;
        std::string focus;  // box with the focus while the panel stays open
        QStringList rows;   // the list afterwards
        std::vector<std::string> logLines;
        std::vector<std::string> notLogged;
    };
    // The capitalisation question, asked here for names such as "McDonald" and "o'brien"; Yes
    // keeps the panel open on the box holding that name, No commits the name as typed.
    const std::string capital =
        "For more professional printed reports, only the first letter of each name should be capitalized.  Would "
        "you like to correct the name now?";
    // Edit cases start from Jones, Bob at row 0 and Smith, Anna at row 1; add cases start from
    // Smith, Anna alone. Duplicates are found whatever the case ("ANNA smith"), but editing an
    // agent to his own name in other case is no duplicate, and blanks pass the empty check and
    // sort first as " ,  ". Empty names and forbidden characters are refused before anything is
    // logged, while a name that then fails the duplicate or capitalisation check has already been
    // logged.
    const std::vector<Case> cases{
        {"both names empty",
         -1,
         "",
         "",
         {},
         {EMPTY_NAME_MESSAGE},
         true,
         "txtFirstName",
         {"Smith, Anna"},
         {},
         {"Adding"}},
        {"last name empty",
         -1,
         "Bob",
         "",
         {},
         {EMPTY_NAME_MESSAGE},
         true,
         "txtLastName",
         {"Smith, Anna"},
         {},
         {"Adding"}},
        {"blanks are a name", -1, " ", " ", {}, {}, false, "", {" ,  ", "Smith, Anna"}, {"Adding"}, {}},
        {"add duplicate takes an",
         -1,
         "ANNA",
         "smith",
         {},
         {"The list already contains an Anna Smith.  Please enter a different name."},
         false,
         "",
         {"Smith, Anna"},
         {"Adding ANNA smith to the agent list", "Agent list already contains a Anna Smith"},
         {}},
        {"edit duplicate",
         0,
         "Anna",
         "Smith",
         {},
         {"The agent list already contains an Anna Smith.  Please enter a different name."},
         false,
         "",
         {"Jones, Bob", "Smith, Anna"},
         {"Editing Anna Smith in the agent list", "Agent list already contains an Anna Smith"},
         {}},
        {"edit of case only, No keeps it",
         1,
         "anna",
         "Smith",
         {ANSWER_NO},
         {capital},
         false,
         "",
         {"Jones, Bob", "Smith, anna"},
         {"Editing anna Smith in the agent list"},
         {"already contains"}},
        {"capitalisation Yes stays open",
         -1,
         "Carl",
         "McDonald",
         {ANSWER_YES},
         {capital},
         true,
         "txtLastName",
         {"Smith, Anna"},
         {"Adding Carl McDonald"},
         {}},
        {"capitalisation Yes points to the first name",
         -1,
         "o'brien",
         "Xu",
         {ANSWER_YES},
         {capital},
         true,
         "txtFirstName",
         {"Smith, Anna"},
         {},
         {}},
        {"a vertical bar is refused",
         -1,
         "Al|B",
         "Cole",
         {},
         {FIELD_BREAKING_TEXT_MESSAGE},
         true,
         "txtFirstName",
         {"Smith, Anna"},
         {},
         {"Adding"}},
        {"a line break is refused",
         -1,
         "Al",
         "Co\nle",
         {},
         {"Names and e-mail addresses cannot contain a line break.  Please correct the text."},
         true,
         "txtLastName",
         {"Smith, Anna"},
         {},
         {"Adding"}},
        {"a committed add sorts in",
         -1,
         "Anne-Marie",
         "Van Dyke",
         {},
         {},
         false,
         "",
         {"Smith, Anna", "Van Dyke, Anne-Marie"},
         {"Adding Anne-Marie Van Dyke to the agent list"},
         {}},
    };
    // Every case starts with no messages, an empty log and gDirty None, so the Dirty expected
    // below must come from that case's OK.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.messages.asked.clear();
        test::WriteAll(s.gLogFile, "");
        s.gDirty = DirtyState::None;
        if (c.editRow >= 0)
            Agents({{"Jones", "Bob"}, {"Smith", "Anna"}});
        else
            Agents({{"Smith", "Anna"}});
        frmMain w(s);
        w.ShowHubWindow();
        if (c.editRow >= 0) {
            w.lstAgents->setCurrentRow(c.editRow);
            QTest::mouseClick(w.cmdChange, Qt::LeftButton);
        } else {
            QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
        }
        ASSERT_TRUE(w.fraEditAgent->isVisibleTo(&w));
        Type(w, c.first, c.last);
        for (int a : c.answers) platform.messages.QueueAnswer(a);
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);

        EXPECT_EQ(MessageTexts(), c.messages);
        EXPECT_EQ(w.fraEditAgent->isVisibleTo(&w), c.panelOpen);
        // The panel and the Generate frame take turns: one is shown exactly when the other is
        // hidden.
        EXPECT_EQ(w.fraGenerate->isVisibleTo(&w), !c.panelOpen);
        // An open panel keeps the window busy with the focus on the box the refusal points to; a
        // closed one clears the boxes, ends the busy state and sets the frame caption from the
        // agent count.
        if (c.panelOpen) {
            ASSERT_TRUE(w.focusWidget());
            EXPECT_EQ(w.focusWidget()->objectName().toStdString(), c.focus);
            EXPECT_TRUE(w.IsBusy());
        } else {
            EXPECT_TRUE(w.txtFirstName->text().isEmpty());
            EXPECT_FALSE(w.IsBusy());
            EXPECT_EQ(w.fraAgents->title().toStdString(), AgentFrameCaption(s.gAgentCount));
        }
        EXPECT_EQ(Rows(w.lstAgents), c.rows);
        // OK sets gDirty before any test, also when the panel stays open.
        EXPECT_EQ(s.gDirty, DirtyState::Dirty);
        const std::string log = Log();
        for (const auto& line : c.logLines) EXPECT_NE(log.find(line), std::string::npos) << line;
        for (const auto& line : c.notLogged) EXPECT_EQ(log.find(line), std::string::npos) << line;
        // A panel left open is cancelled, so that the closed-panel check below holds for every
        // case.
        if (c.panelOpen) QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
        EXPECT_FALSE(w.fraEditAgent->isVisibleTo(&w));
    }
}

TEST_F(AgentPanelTest, ArticlesOfTheDuplicateMessage)
{
    // The article is "an" for the first names tried here that start with a vowel letter or Y, in
    // upper or lower case, and "a" otherwise, the empty name included.
    for (const char* first : {"Anna", "eve", "Ian", "Olga", "Ursula", "Yvonne"}) EXPECT_EQ(AgentArticle(first), "an");
    for (const char* first : {"John", "Mary", ""}) EXPECT_EQ(AgentArticle(first), "a");
}

TEST_F(AgentPanelTest, CommittedChangesSaveTheWorkingFileAndCancelSavesNothing)
{
    Agents({{"Smith", "Anna"}});
    frmMain w(s);
    w.ShowHubWindow();

    // Cancel after typing: nothing saved, gDirty as it was, the boxes empty.
    QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
    Type(w, "Bob", "Jones", "bob@x");
    QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(FileExists(s.gIniFile));
    EXPECT_EQ(s.gDirty, DirtyState::None);
    EXPECT_EQ(s.gAgentCount, 1);
    EXPECT_FALSE(w.fraEditAgent->isVisibleTo(&w));
    EXPECT_TRUE(w.fraPrint->isVisibleTo(&w));
    // The focus goes back to Add after an add, also a cancelled one.
    EXPECT_EQ(w.focusWidget(), static_cast<QWidget*>(w.cmdAdd));
    // Cancel also leaves no focus request pending.
    EXPECT_EQ(s.gFocusPending, 0);

    // inFile is the entry the ini must hold, number=Last|First|e-mail; the number is the agent's
    // place in the sorted list, so Jones is 1, Young behind Smith is 2, and Young alone is 1
    // again.
    struct Step {
        const char* name;
        std::function<void()> run;
        QStringList rows;
        const char* inFile;
    } steps[] = {
        {"add",
         [&] {
             QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
             EXPECT_TRUE(w.txtFirstName->text().isEmpty());
             Type(w, "Bob", "Jones", "bob@x");
             QTest::mouseClick(w.cmdOK, Qt::LeftButton);
         },
         {"Jones, Bob", "Smith, Anna"},
         "1=Jones|Bob|bob@x"},
        {"edit that moves the agent",
         [&] {
             w.lstAgents->setCurrentRow(0);
             QTest::mouseClick(w.cmdChange, Qt::LeftButton);
             EXPECT_EQ(w.txtEmail->text(), QStringLiteral("bob@x"));
             w.txtLastName->setText(QStringLiteral("Young"));
             QTest::mouseClick(w.cmdOK, Qt::LeftButton);
         },
         {"Smith, Anna", "Young, Bob"},
         "2=Young|Bob|bob@x"},
        {"delete answered Yes",
         [&] {
             w.lstAgents->setCurrentRow(0);
             platform.messages.QueueAnswer(ANSWER_YES);
             QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
         },
         {"Young, Bob"},
         "1=Young|Bob|bob@x"},
    };
    // The steps share one window and run in order, each starting from a deleted ini and gDirty
    // Clean, so the file and the Dirty flag must come from that step.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        std::remove(s.gIniFile.c_str());
        s.gDirty = DirtyState::Clean;
        step.run();
        EXPECT_EQ(Rows(w.lstAgents), step.rows);
        EXPECT_EQ(s.gDirty, DirtyState::Dirty);
        ASSERT_TRUE(FileExists(s.gIniFile));
        EXPECT_NE(test::ReadAll(s.gIniFile).find(step.inFile), std::string::npos);
        // Display names follow every change.
        for (int a = 1; a <= s.gAgentCount; ++a) EXPECT_EQ(s.gAgentDisplayName(a), s.gAgentLastName(a));
    }
}

TEST_F(AgentPanelTest, DeleteAskWithNoAsDefaultAndNoChangesNothing)
{
    Agents({{"Jones", "Bob"}, {"Smith", "Anna"}});
    frmMain w(s);
    w.ShowHubWindow();
    s.gDirty = DirtyState::Clean;
    w.lstAgents->setCurrentRow(1);
    platform.messages.QueueAnswer(ANSWER_NO);
    QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
    ASSERT_EQ(platform.messages.asked.size(), 1U);
    EXPECT_EQ(Unwrapped(platform.messages.asked[0].text),
              "Deleting an agent will erase any vacations and shift restrictions.  Are you sure you want to delete "
              "Anna Smith?");
    // The question defaults to its second button, No.
    EXPECT_EQ(platform.messages.asked[0].style, MSG_YES_NO | MSG_QUESTION | MSG_DEFAULT_BUTTON2);
    EXPECT_EQ(Rows(w.lstAgents), QStringList({"Jones, Bob", "Smith, Anna"}));
    // Answering No leaves gDirty, the log and the working file untouched.
    EXPECT_EQ(s.gDirty, DirtyState::Clean);
    EXPECT_EQ(Log().find("Deleting"), std::string::npos);
    EXPECT_FALSE(FileExists(s.gIniFile));
}

TEST_F(AgentPanelTest, DeleteSelectsTheNextRowAndGreysWhenTheListEmpties)
{
    Agents({{"Adams", "Al"}, {"Baker", "Bo"}, {"Clark", "Cy"}});
    frmMain w(s);
    w.ShowHubWindow();
    auto remove = [&](int row) {
        w.lstAgents->setCurrentRow(row);
        platform.messages.QueueAnswer(ANSWER_YES);
        QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
    };
    remove(1);  // the agent that followed takes the row
    EXPECT_EQ(w.lstAgents->currentRow(), 1);
    // gAgentListIndex follows the list's current row.
    EXPECT_EQ(s.gAgentListIndex, 1);
    EXPECT_TRUE(Log().find("Deleting Bo Baker") != std::string::npos);
    remove(1);  // the last row: the new last row
    EXPECT_EQ(w.lstAgents->currentRow(), 0);
    EXPECT_EQ(w.fraAgents->title(), QStringLiteral("Agent list (1 agent)"));
    // Deleting the only agent leaves no selection, the caption reads "no agents" and the agent
    // commands below grey, while Add stays usable.
    remove(0);
    EXPECT_EQ(w.lstAgents->count(), 0);
    EXPECT_TRUE(w.lstAgents->selectedItems().isEmpty());
    EXPECT_EQ(w.fraAgents->title(), QStringLiteral("Agent list (no agents)"));
    for (const char* name : {"cmdChange", "cmdDelete", "cmdVacations", "cmdRestrictions", "cmdHolidays", "cmdGenerate",
                             "cmbGenerate", "cmdNotes"})
        EXPECT_FALSE(test::EnabledByName(&w, name)) << name;
    EXPECT_TRUE(w.cmdAdd->isEnabled());
}

// The schedule names agents by their display names. Deleting Peter Smith
// makes Anna plain "Smith": her shifts go with her, Peter's stay under his
// name, and the person is told of them.
TEST_F(AgentPanelTest, DeleteKeepsTheNamesakesShiftsWithHerAndTellsOfTheDeletedOnes)
{
    // The two agents share a last name, so the schedule names them "Smith (A.)" and "Smith (P.)";
    // days 1 to 10 are Anna's, 11 and 12 Peter's, and day 13 holds LEAVE_EMPTY.
    Agents({{"Smith", "Anna"}, {"Smith", "Peter"}});
    for (int day = 0; day <= 6; ++day) {
        s.gShiftCount.Set(1, day);
        s.gShiftText.Set(std::string("9am-5pm"), day, 1);
        s.gShiftStaff.Set(0, day, 1);
    }
    for (int d = 1; d <= 10; ++d) s.gSchedule.Set(std::string("Smith (A.)"), d, 1, 0);
    s.gSchedule.Set(std::string("Smith (P.)"), 11, 1, 0);
    s.gSchedule.Set(std::string("Smith (P.)"), 12, 1, 0);
    s.gSchedule.Set(std::string(LEAVE_EMPTY), 13, 1, 0);
    s.gScheduleExists = 1;
    frmMain w(s);
    w.ShowHubWindow();

    // Row 1 is Peter: the first message is the delete question, the second the notice about his
    // two remaining shifts.
    w.lstAgents->setCurrentRow(1);
    platform.messages.QueueAnswer(ANSWER_YES);
    QTest::mouseClick(w.cmdDelete, Qt::LeftButton);

    ASSERT_EQ(MessageTexts().size(), 2U);
    EXPECT_EQ(MessageTexts()[1],
              "The schedule still holds 2 shifts under a name that no agent in the list has: Smith (P.).  Generate the "
              "schedule again, or open it and give those shifts to other agents.");
    EXPECT_EQ(platform.messages.asked[1].style, MSG_OK_ONLY | MSG_EXCLAMATION);
    EXPECT_EQ(Rows(w.lstAgents), QStringList({"Smith, Anna"}));
    // Anna is now the only Smith, so her cells take the plain name; Peter's keep his old one and
    // the LEAVE_EMPTY cell is left alone.
    for (int d = 1; d <= 10; ++d) EXPECT_EQ(s.gSchedule(d, 1, 0), "Smith") << d;
    EXPECT_EQ(s.gSchedule(11, 1, 0), "Smith (P.)");
    EXPECT_EQ(s.gSchedule(12, 1, 0), "Smith (P.)");
    EXPECT_EQ(s.gSchedule(13, 1, 0), LEAVE_EMPTY);
}

TEST_F(AgentPanelTest, EditAndDeleteNeedASelectedRow)
{
    Agents({{"Jones", "Bob"}});
    frmMain w(s);
    w.ShowHubWindow();
    // With no current row, Change and Delete each show SELECT_AGENT_MESSAGE and change nothing.
    w.lstAgents->clearSelection();
    w.lstAgents->setCurrentRow(-1);
    QTest::mouseClick(w.cmdChange, Qt::LeftButton);
    QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>(2, SELECT_AGENT_MESSAGE));
    EXPECT_FALSE(w.fraEditAgent->isVisibleTo(&w));
    EXPECT_EQ(s.gAgentCount, 1);
}

TEST_F(AgentPanelTest, PanelTakesThePlaceOfTheCommandFramesAndGreysTheRest)
{
    Agents({{"Jones", "Bob"}});
    frmMain w(s);
    w.ShowHubWindow();
    QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
    EXPECT_EQ(w.fraEditAgent->title(), QStringLiteral("Add an agent"));
    for (QWidget* f : {static_cast<QWidget*>(w.fraGenerate), static_cast<QWidget*>(w.fraViewEdit),
                       static_cast<QWidget*>(w.fraPrint), static_cast<QWidget*>(w.fraExport)})
        EXPECT_FALSE(f->isVisibleTo(&w)) << f->objectName().toStdString();
    // The panel replaces the four command frames and greys the list and the File menu while OK
    // stays usable; the focus starts in the first-name box.
    EXPECT_FALSE(w.lstAgents->isEnabled());
    EXPECT_FALSE(test::EnabledByName(&w, "mnuFile"));
    EXPECT_TRUE(w.cmdOK->isEnabled());
    EXPECT_EQ(w.focusWidget(), static_cast<QWidget*>(w.txtFirstName));
    EXPECT_EQ(s.gAgentEditMode, AGENT_EDIT_ADD);
    // Enter presses OK, Escape presses Cancel.
    Type(w, "", "");
    // Return in a box acts as OK, so the empty names are refused; Escape then acts as Cancel.
    QTest::keyClick(w.txtFirstName, Qt::Key_Return);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{EMPTY_NAME_MESSAGE});
    QTest::keyClick(w.txtFirstName, Qt::Key_Escape);
    EXPECT_FALSE(w.fraEditAgent->isVisibleTo(&w));

    // A double click opens the panel for Edit with that agent.
    s.gAgentEmail.Set(std::string("bob@x"), 1);
    QListWidgetItem* row = w.lstAgents->item(0);
    w.lstAgents->setCurrentItem(row);
    // The double-click signal is emitted directly; the address set after the window was built
    // still shows, so the boxes are filled from the tables when the panel opens.
    emit w.lstAgents->itemDoubleClicked(row);
    EXPECT_EQ(w.fraEditAgent->title(), QStringLiteral("Edit an agent"));
    EXPECT_EQ(w.txtFirstName->text(), QStringLiteral("Bob"));
    EXPECT_EQ(w.txtLastName->text(), QStringLiteral("Jones"));
    EXPECT_EQ(w.txtEmail->text(), QStringLiteral("bob@x"));
    EXPECT_EQ(s.gAgentEditMode, AGENT_EDIT_CHANGE);
    QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
}

TEST_F(AgentPanelTest, EmailResolution)
{
    std::vector<std::string> looked;
    std::string answer;
    test::FakeCommands services;
    // Records every name looked up and returns the current answer; an empty answer means nothing
    // was found.
    services.resolve = [&](WorkingState&, const std::string& name) {
        looked.push_back(name);
        return answer;
    };
    Agents({{"Smith", "Anna"}});
    frmMain w(s);
    w.ShowHubWindow();

    // Nothing found: the text stays as typed, not underlined.
    QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
    Type(w, "Bob", "Jones", "bobby");
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    // Jones sorts before Smith, so Bob becomes agent 1 and Anna agent 2: the tables follow the
    // list's order.
    EXPECT_EQ(s.gAgentEmail(1), "bobby");

    // The resolve button with an empty box looks up first and last name and
    // underlines what it finds; OK then does not look it up again.
    looked.clear();
    answer = "anna.smith@office.example";
    // Row 1 is now Anna Smith.
    w.lstAgents->setCurrentRow(1);
    QTest::mouseClick(w.cmdChange, Qt::LeftButton);
    EXPECT_FALSE(w.txtEmail->font().underline());
    QTest::mouseClick(w.cmdResolveName, Qt::LeftButton);
    EXPECT_EQ(w.txtEmail->text().toStdString(), answer);
    EXPECT_TRUE(w.txtEmail->font().underline());
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    // One lookup only, the resolve button's, since the underlined result is not looked up again on
    // OK.
    EXPECT_EQ(looked, std::vector<std::string>{"Anna Smith"});
    EXPECT_EQ(s.gAgentEmail(2), answer);

    // Typing removes the underline; an edit of a stored address looks it up
    // again on OK, because filling the box cleared the underline.
    looked.clear();
    answer = "bob@office.example";
    w.lstAgents->setCurrentRow(0);
    QTest::mouseClick(w.cmdChange, Qt::LeftButton);
    // Opening the edit fills the box with "bobby", which clears the underline, so OK looks it up
    // and stores the answer.
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_EQ(looked, std::vector<std::string>{"bobby"});
    EXPECT_EQ(s.gAgentEmail(1), answer);

    // An empty box is not looked up on OK.
    looked.clear();
    w.lstAgents->setCurrentRow(0);
    QTest::mouseClick(w.cmdChange, Qt::LeftButton);
    w.txtEmail->clear();
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    // The emptied box is neither looked up nor kept: the stored address becomes empty.
    EXPECT_TRUE(looked.empty());
    EXPECT_EQ(s.gAgentEmail(1), "");
}

}  // namespace
}  // namespace kesta
