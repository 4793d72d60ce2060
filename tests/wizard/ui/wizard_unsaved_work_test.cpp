// The wizard over a working file that stops taking saves: told once, and
// neither its Cancel nor its close box ends it without asking first.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <memory>
#include <string>

#include "core/schedule_file.h"
#include "core/text_utils.h"
#include "core/unsaved_work.h"
#include "tests/support/fake_commands.h"
#include "tests/support/hub_fixture.h"
#include "wizard/ui/frmMain.h"
#include "wizard/wizard_steps.h"

namespace kesta::wizard {
namespace {

class WizardUnsavedWorkTest : public test::HubFixture {
protected:
    WizardUnsavedWorkTest()
    {
        s.gExeName = "KESTA40SETUP";
        w = std::make_unique<frmMain>(s);
        w->ShowHubWindow();
    }
    ~WizardUnsavedWorkTest() override
    {
        w.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void AddAgent(const char* first, const char* last)
    {
        w->findChild<QPushButton*>("cmdAdd")->click();
        w->findChild<QLineEdit*>("txtFirstName")->setText(QString::fromUtf8(first));
        w->findChild<QLineEdit*>("txtLastName")->setText(QString::fromUtf8(last));
        w->findChild<QPushButton*>("cmdOK")->click();
    }

    test::FakeCommands program;
    std::unique_ptr<frmMain> w;
    int Ended() const { return program.Count("EndProgram"); }
};

TEST_F(WizardUnsavedWorkTest, CancelAndTheCloseBoxAskBeforeTheChangesAreLost)
{
    ASSERT_TRUE(SaveSchedule(s, ""));
    ASSERT_EQ(::chmod(s.gIniFile.c_str(), 0444), 0);

    AddAgent("Ann", "Adams");
    AddAgent("Bob", "Baker");
    ASSERT_EQ(platform.messages.asked.size(), 1U);
    EXPECT_EQ(platform.messages.asked[0].text, WrapMessage(WorkingFileNotSavedMessage(s)));
    EXPECT_EQ(w->findChild<QListWidget*>("lstAgents")->count(), 2);

    // Cancel, Yes: the save fails again, and the person may stay.
    platform.messages.QueueAnswer(ANSWER_YES);
    platform.messages.QueueAnswer(ANSWER_CANCEL);
    w->findChild<QPushButton*>("cmdCancelSetup")->click();
    ASSERT_EQ(platform.messages.asked.size(), 3U);
    EXPECT_EQ(platform.messages.asked[1].text, WrapMessage(CANCEL_QUESTION));
    EXPECT_EQ(platform.messages.asked[2].text, WrapMessage(UnsavedWorkQuestion(s)));
    EXPECT_EQ(Ended(), 0);

    // The close box is Cancel: Yes to the changes saves them into a schedule
    // file of the person's choosing, then the wizard ends.
    const std::string rescue = home.File("setup.kst");
    platform.messages.QueueAnswer(ANSWER_YES);
    platform.messages.QueueAnswer(ANSWER_YES);
    platform.files.QueuePath(rescue);
    w->close();
    QApplication::processEvents();
    EXPECT_EQ(platform.messages.asked.size(), 5U);
    EXPECT_EQ(Ended(), 1);
    EXPECT_NE(test::ReadAll(rescue).find("Baker|Bob|"), std::string::npos);
}

}  // namespace
}  // namespace kesta::wizard
