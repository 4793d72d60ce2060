// The hub's agent panel over a working file that stops taking saves: the
// person is told once, the agents stay in the list, and the close asks before
// the changes are lost.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "app/kesta_program.h"
#include "core/calendar.h"
#include "core/schedule_file.h"
#include "core/text_utils.h"
#include "core/unsaved_work.h"
#include "editors/month_grid.h"
#include "editors/ui/frmHolidays.h"
#include "mainwindow/file_commands.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/services.h"
#include "tests/support/fake_commands.h"
#include "tests/support/hub_fixture.h"

namespace kesta {
namespace {

// A tmpfs of 64 KB mounted over a folder for the scope, so that the disk
// under the working file fills up for real.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& folder) : folder_(folder)
    {
        ::mkdir(folder.c_str(), 0755);
        mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallDisk()
    {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool Mounted() const { return mounted_; }
    // Fills what is left of the disk.
    void Fill() const
    {
        std::FILE* f = std::fopen((folder_ + "/filler").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::string block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
        }
        std::fclose(f);
    }

private:
    std::string folder_;
    bool mounted_ = false;
};

class UnsavedWorkTest : public test::HubFixture {
protected:
    test::FakeCommands program;

    static void AddAgent(frmMain& w, const char* first, const char* last)
    {
        QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
        w.txtFirstName->setText(QString::fromUtf8(first));
        w.txtLastName->setText(QString::fromUtf8(last));
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    }

    static std::string Unwrapped(std::string text)
    {
        for (std::size_t p; (p = text.find("\r\n")) != std::string::npos;) text.replace(p, 2, " ");
        return text;
    }

    // The working file and the log in `folder`, saved once; then the trouble
    // comes, and the person goes on adding agents and finally closes.
    void AddAgentsThenClose(const std::string& folder, const std::function<void()>& trouble, const std::string& reason)
    {
        s.gIniFile = folder + "/Kesta40.ini";
        s.gLogFile = folder + "/Kesta40.log";
        test::AddAgents(s, 1);
        ASSERT_TRUE(SaveSchedule(s, ""));
        trouble();
        frmMain w(s);
        w.ShowHubWindow();

        AddAgent(w, "Bob", "Jones");
        ASSERT_EQ(platform.messages.asked.size(), 1U);
        const std::string told = Unwrapped(platform.messages.asked[0].text);
        EXPECT_NE(told.find(s.gIniFile + ": " + reason + "."), std::string::npos) << told;
        EXPECT_NE(told.find("kept while the program runs"), std::string::npos) << told;

        // The next change fails the same way and is not told again.
        AddAgent(w, "Cleo", "Brown");
        EXPECT_EQ(platform.messages.asked.size(), 1U);
        EXPECT_EQ(w.lstAgents->count(), 3);

        // The close asks about the schedule, then about the changes the
        // working file lacks; Cancel keeps the program open.
        platform.messages.QueueAnswer(ANSWER_NO);
        platform.messages.QueueAnswer(ANSWER_CANCEL);
        EXPECT_FALSE(w.close());
        EXPECT_TRUE(w.isVisible());
        ASSERT_EQ(platform.messages.asked.size(), 3U);
        EXPECT_EQ(platform.messages.asked[1].text, WrapMessage(UNLOAD_QUESTION));
        EXPECT_EQ(platform.messages.asked[2].text, WrapMessage(UnsavedWorkQuestion(s)));

        // Yes saves them into a file the person chooses, and the program ends.
        const std::string rescue = home.File("rescued.kst");
        platform.messages.QueueAnswer(ANSWER_NO);
        platform.messages.QueueAnswer(ANSWER_YES);
        platform.files.QueuePath(rescue);
        EXPECT_TRUE(w.close());
        EXPECT_EQ(program.calls, std::vector<std::string>{"EndProgram"});
        EXPECT_EQ(platform.messages.asked.size(), 5U);
        const std::string rescued = test::ReadAll(rescue);
        EXPECT_NE(rescued.find("Jones|Bob|"), std::string::npos);
        EXPECT_NE(rescued.find("Brown|Cleo|"), std::string::npos);
    }
};

TEST_F(UnsavedWorkTest, AReadOnlyWorkingFile)
{
    AddAgentsThenClose(
        home.path(), [this] { ASSERT_EQ(::chmod(s.gIniFile.c_str(), 0444), 0); }, "the file is read-only");
}

TEST_F(UnsavedWorkTest, ARemovedDataFolder)
{
    const std::string folder = home.File("data");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    AddAgentsThenClose(
        folder, [&] { std::filesystem::remove_all(folder); }, "the folder " + folder + " no longer exists");
}

TEST_F(UnsavedWorkTest, AFullDisk)
{
    const SmallDisk disk(home.File("small"));
    if (!disk.Mounted()) GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root): ";
    AddAgentsThenClose(
        home.File("small"), [&] { disk.Fill(); }, "the disk is full");
}

// A month grid's Cancel while the working file takes no saves: what the grid
// did goes, the agent that is only in memory stays, and the close still asks
// before the changes are lost.
TEST_F(UnsavedWorkTest, AMonthGridCancelKeepsTheChangesTheWorkingFileLacks)
{
    KestaProgram running(s);
    ComputeMonthLayout(s);
    test::AddAgents(s, 1);
    ASSERT_TRUE(SaveSchedule(s, ""));
    ASSERT_EQ(::chmod(s.gIniFile.c_str(), 0444), 0);
    frmMain w(s);
    w.ShowHubWindow();
    AddAgent(w, "Bob", "Jones");
    ASSERT_EQ(platform.messages.asked.size(), 1U);  // the failed save, told once
    ASSERT_TRUE(s.gWorkingFileSaveFailed);

    for (const char* button : {"cmdHolidays", "cmdVacations", "cmdNotes"}) {
        SCOPED_TRACE(button);
        w.lstAgents->setCurrentRow(1);
        QTest::mouseClick(w.findChild<QPushButton*>(button), Qt::LeftButton);
        frmHolidays* grid = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* g = qobject_cast<frmHolidays*>(top); g && g->isVisible()) grid = g;
        ASSERT_TRUE(grid);
        if (s.gHolidayFormMode != HOLIDAY_MODE_VACATIONS) platform.inputs.QueueAnswer("Parade");
        QTest::mousePress(grid->findChild<QLabel*>(QString("labDay%1").arg(MonthGridCell(s, 17))), Qt::LeftButton);
        QTest::mouseClick(grid->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);

        EXPECT_FALSE(grid->isVisible());
        EXPECT_EQ(s.gAgentCount, 2);
        EXPECT_EQ(w.lstAgents->count(), 2);
        EXPECT_TRUE(s.gWorkingFileSaveFailed);
        EXPECT_EQ(s.gDirty, DirtyState::Dirty);
        EXPECT_TRUE(s.gHolidayName(17).empty());
        EXPECT_TRUE(s.gNotedDayText(17).empty());
        EXPECT_EQ(s.gHolidayFlag(17) + s.gNotedDayFlag(17) + s.gVacation(17, 2), 0);
    }
    EXPECT_EQ(platform.messages.asked.size(), 1U);

    // The close asks about the schedule, then about the changes the working
    // file lacks.
    platform.messages.QueueAnswer(ANSWER_NO);
    platform.messages.QueueAnswer(ANSWER_CANCEL);
    EXPECT_FALSE(w.close());
    ASSERT_EQ(platform.messages.asked.size(), 3U);
    EXPECT_EQ(platform.messages.asked[2].text, WrapMessage(UnsavedWorkQuestion(s)));
}

}  // namespace
}  // namespace kesta
