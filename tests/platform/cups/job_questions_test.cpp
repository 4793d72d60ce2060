// What the program asks the print server about the jobs it handed over, and
// what it concludes: a job is known by its name and owner as well as its
// number, a hand-off in doubt is found by its name, and a job found without
// its pages is cancelled only when no pages can still come, and told as
// cancelled only when the server says it cancelled it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/cups/connection.h"
#include "platform/cups/handed_off_jobs.h"
#include "platform/cups/job_facts.h"
#include "platform/cups/library.h"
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

// ---- What is concluded from the server's answers ----

// A server as the answers below make it: the job's facts, what it says to a
// cancel, and the facts after the cancel. Each request is noted.
struct ScriptedServer {
    int state = IPP_JSTATE_HELD;
    int documents = 0;
    // The cancel's answer: an IPP status, or none (no answer at all).
    std::optional<ipp_status_t> cancel;
    std::string refusal;
    // The job's state once a refused cancel was answered.
    int stateAfterRefusal = IPP_JSTATE_HELD;
    std::vector<ipp_op_t> asked;
    bool refused = false;
} script;

const CupsLibrary* real = nullptr;

ipp_t* ScriptedAnswer(http_t*, ipp_t* request, const char*)
{
    static const auto operation = test::CupsFunction<decltype(&ippGetOperation)>("ippGetOperation");
    static const auto newResponse = test::CupsFunction<decltype(&ippNewResponse)>("ippNewResponse");
    static const auto setStatus = test::CupsFunction<decltype(&ippSetStatusCode)>("ippSetStatusCode");
    const ipp_op_t op = operation(request);
    script.asked.push_back(op);
    ipp_t* answer = newResponse(request);
    real->deleteIpp(request);
    switch (op) {
        case IPP_OP_GET_JOB_ATTRIBUTES: {
            const int state = script.refused ? script.stateAfterRefusal : script.state;
            real->addInteger(answer, IPP_TAG_JOB, IPP_TAG_ENUM, "job-state", state);
            real->addString(answer, IPP_TAG_JOB, IPP_TAG_URI, "job-printer-uri", nullptr,
                            "ipp://localhost/printers/ok");
            real->addString(answer, IPP_TAG_JOB, IPP_TAG_NAME, "job-name", nullptr, "Full calendar");
            real->addString(answer, IPP_TAG_JOB, IPP_TAG_NAME, "job-originating-user-name", nullptr, "office");
            real->addString(answer, IPP_TAG_JOB, IPP_TAG_URI, "job-uuid", nullptr, "urn:uuid:7");
            real->addInteger(answer, IPP_TAG_JOB, IPP_TAG_INTEGER, "time-at-creation", 1000);
            real->addInteger(answer, IPP_TAG_JOB, IPP_TAG_INTEGER, "number-of-documents", script.documents);
            return answer;
        }
        case IPP_OP_CANCEL_JOB:
            if (!script.cancel) {
                real->deleteIpp(answer);
                return nullptr;
            }
            setStatus(answer, *script.cancel);
            script.refused = *script.cancel != IPP_STATUS_OK;
            return answer;
        default:
            real->addInteger(answer, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
            return answer;
    }
}

const char* ScriptedRefusal()
{
    return script.refusal.c_str();
}

// A hand-off in doubt of job 7, as each way it can have ended left it.
enum class Ended { NotYet, DocumentNotSent, DocumentWhole };

std::shared_ptr<HandedOffJob> InDoubt(Ended ended)
{
    auto job = std::make_shared<HandedOffJob>("ok", "Full calendar", "office", 60, 20);
    JobFacts made;
    made.queue = "ok";
    made.name = "Full calendar";
    made.user = "office";
    made.uuid = "urn:uuid:7";
    made.created = 1000;
    job->Made(7, made);
    job->unsure = true;
    if (ended != Ended::NotYet) job->HandOffEnded(ended == Ended::DocumentWhole);
    return job;
}

TEST(CupsJobInDoubt, AJobWithoutPagesIsCancelledOnlyWhenNoneCanComeAndToldCancelledOnlyWhenTheServerSaysSo)
{
    std::string error;
    real = Cups(error);
    if (!real) GTEST_SKIP() << error;
    CupsLibrary fake = *real;
    fake.doRequest = ScriptedAnswer;
    fake.lastErrorString = ScriptedRefusal;

    const std::string withoutPages = "the job reached the print server without its pages";
    struct Case {
        const char* what;
        Ended ended;
        int state, documents;
        std::optional<ipp_status_t> cancel;
        int stateAfterRefusal;
        bool cancelAsked;
        JobProgress told;
        std::string reason;
    };
    const std::vector<Case> cases = {
        // Its document written whole may wait, unread, on its connection.
        {"document whole, held", Ended::DocumentWhole, IPP_JSTATE_HELD, 0, IPP_STATUS_OK, 0, false, JobProgress::Going,
         ""},
        {"document whole, pending", Ended::DocumentWhole, IPP_JSTATE_PENDING, 0, IPP_STATUS_OK, 0, false,
         JobProgress::Going, ""},
        // The hand-off goes on (the window stopped waiting for it).
        {"hand-off under way", Ended::NotYet, IPP_JSTATE_HELD, 0, IPP_STATUS_OK, 0, false, JobProgress::Going, ""},
        // Never sent: no pages can come.
        {"never sent, cancelled", Ended::DocumentNotSent, IPP_JSTATE_HELD, 0, IPP_STATUS_OK, 0, true,
         JobProgress::Failed, withoutPages + " and was cancelled"},
        {"never sent, cancel unanswered", Ended::DocumentNotSent, IPP_JSTATE_HELD, 0, std::nullopt, 0, true,
         JobProgress::Going, ""},
        {"never sent, cancel refused, printed meanwhile", Ended::DocumentNotSent, IPP_JSTATE_HELD, 0,
         IPP_STATUS_ERROR_NOT_POSSIBLE, IPP_JSTATE_COMPLETED, true, JobProgress::Printed, ""},
        {"never sent, cancel refused, still without pages", Ended::DocumentNotSent, IPP_JSTATE_HELD, 0,
         IPP_STATUS_ERROR_FORBIDDEN, IPP_JSTATE_HELD, true, JobProgress::Failed,
         withoutPages + ", and the print server did not cancel it (Not allowed)"},
        // With its document, it is told as the server has it.
        {"never sent, yet with a document", Ended::DocumentNotSent, IPP_JSTATE_COMPLETED, 1, IPP_STATUS_OK, 0, false,
         JobProgress::Printed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script = {};
        script.state = c.state;
        script.documents = c.documents;
        script.cancel = c.cancel;
        script.refusal = "Not allowed";
        script.stateAfterRefusal = c.stateAfterRefusal;
        const auto ours = InDoubt(c.ended);
        HandedOffJobs jobs;
        const JobStatus told = HandedOffJobStatus(fake, nullptr, *ours, jobs);
        EXPECT_EQ(told.progress, c.told) << told.reason;
        EXPECT_EQ(told.reason, c.reason);
        EXPECT_EQ(told.where, "printer ok (job ok-7)");
        EXPECT_EQ(std::count(script.asked.begin(), script.asked.end(), IPP_OP_CANCEL_JOB), c.cancelAsked ? 1 : 0);
    }
}

}  // namespace
}  // namespace kesta
