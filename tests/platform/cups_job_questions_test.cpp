// What the program asks the print server about the jobs it handed over: a
// job is known by its name and owner as well as its number, and a hand-off
// in doubt is found by its name.
#include <gtest/gtest.h>

#include <string>

#include "platform/cups_connection.h"
#include "platform/cups_handed_off_jobs.h"
#include "platform/cups_job_facts.h"
#include "platform/cups_library.h"
#include "tests/support/cups_test_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace kesta {
namespace {

using namespace std::chrono_literals;

// ---- Asked of a server of the test's own ----

class CupsJobQuestions : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!cups.Installed()) GTEST_SKIP() << "cupsd is not installed (Debian package cups-daemon)";
        ASSERT_TRUE(cups.Up()) << cups.Log();
        library = Cups(error);
        ASSERT_NE(library, nullptr) << error;
    }

    // A job of this process's user on queue "ok", printed by libcups' own
    // hand-off.
    int Print(const std::string& title) const
    {
        const std::string file = cups.JobFolder() + "/job.pdf";
        test::WriteAll(file, "%PDF-1.4\n%%EOF\n");
        return library->printFile(CUPS_HTTP_DEFAULT, "ok", file.c_str(), title.c_str(), 0, nullptr);
    }

    test::PrivateCupsServer cups;
    std::string error;
    const CupsLibrary* library = nullptr;
};

TEST_F(CupsJobQuestions, AJobIsToldWithItsNameAndOwnerToItsOwner)
{
    const int job = Print("Full calendar");
    ASSERT_GT(job, 0) << cups.Log();
    const std::string user = library->user();
    ASSERT_FALSE(user.empty());
    const CupsConnection conn(*library, 0.25, 5);
    ASSERT_NE(conn.http(), nullptr);
    const JobAnswer a = AskJob(*library, conn.http(), job, user);
    ASSERT_EQ(a.said, JobAnswer::Said::Facts);
    EXPECT_EQ(a.facts.queue, "ok");
    EXPECT_EQ(a.facts.name, "Full calendar");
    EXPECT_EQ(a.facts.user, user);
    EXPECT_FALSE(a.facts.uuid.empty());
    EXPECT_GT(a.facts.created, 0);
}

// A hand-off whose end got no answer knows no job number: the job it made is
// looked for by its name (and owner and time), never taken for another
// document's job, and followed from then on as itself.
TEST_F(CupsJobQuestions, ALostHandOffsJobIsFoundByItsName)
{
    const std::string user = library->user();
    HandedOffJob lost("ok", "Full calendar", user, 60, 20);
    lost.unsure = true;
    const int mine = Print("Full calendar");
    const int other = Print("Office grid");
    ASSERT_GT(mine, 0) << cups.Log();
    ASSERT_GT(other, mine) << cups.Log();

    HandedOffJobs jobs;
    const CupsConnection conn(*library, 0.25, 5);
    ASSERT_NE(conn.http(), nullptr);
    const JobStatus found = HandedOffJobStatus(*library, conn.http(), lost, jobs);
    EXPECT_EQ(lost.Job(), mine);
    EXPECT_EQ(found.where, "printer ok (job ok-" + std::to_string(mine) + ")");
    EXPECT_NE(found.progress, JobProgress::Gone) << found.reason;
    EXPECT_NE(found.progress, JobProgress::Failed) << found.reason;

    // Known from now on by its name and owner too: the job prints.
    ASSERT_TRUE(test::WaitUntil(
        [&] { return HandedOffJobStatus(*library, conn.http(), lost, jobs).progress == JobProgress::Printed; }, 60s))
        << cups.Log();
}

}  // namespace
}  // namespace kesta
