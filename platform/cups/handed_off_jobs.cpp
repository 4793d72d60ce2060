#include "platform/cups/handed_off_jobs.h"

#include <algorithm>
#include <vector>

#include "platform/cups/requests.h"

namespace kesta {

namespace {

// The newest job of the user by the hand-off's title made since it began that
// is not the program's already: 0 when there is none, -1 when the server did
// not answer, or would not name a job that may be it.
int FindLostJob(const CupsLibrary& cups, http_t* http, HandedOffJob& lost, HandedOffJobs& jobs)
{
    ipp_t* request = QueueRequest(cups, IPP_OP_GET_JOBS, lost.queue, lost.user);
    if (!request) return -1;
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    cups.addBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
    const std::vector<const char*> wanted{"job-id", "job-name", "time-at-creation"};
    cups.addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                    static_cast<int>(wanted.size()), nullptr, wanted.data());
    ipp_t* answer = cups.doRequest(http, request, QueueResource(lost.queue).c_str());
    if (!answer) return -1;
    if (cups.statusCode(answer) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        cups.deleteIpp(answer);
        return cups.lastError() == IPP_STATUS_ERROR_NOT_FOUND ? 0 : -1;
    }
    // Each job's attributes stand together, in the order the server chose
    // (CUPS gives the id last), the jobs apart by a separator.
    int id = 0;
    std::string name;
    long long made = 0;
    std::vector<std::pair<int, long long>> found;
    // A job listed without its name (a server that has put a finished job's
    // attributes away lists its number alone) is asked about by itself.
    std::vector<int> unnamed;
    const auto close = [&] {
        if (id > 0 && name.empty()) unnamed.push_back(id);
        if (id > 0 && name == lost.title && made >= lost.since - lost.slack) found.push_back({id, made});
        id = 0;
        name.clear();
        made = 0;
    };
    for (ipp_attribute_t* a = cups.firstAttribute(answer); a; a = cups.nextAttribute(answer)) {
        const char* n = cups.getName(a);
        if (!n) {
            close();
            continue;
        }
        const std::string attr = n;
        if (attr == "job-id") {
            id = cups.getInteger(a, 0);
        } else if (attr == "job-name") {
            const char* v = cups.getString(a, 0, nullptr);
            name = v ? v : "";
        } else if (attr == "time-at-creation") {
            made = cups.getInteger(a, 0);
        }
    }
    close();
    cups.deleteIpp(answer);
    bool unknown = false;
    for (const int job : unnamed) {
        const JobAnswer a = AskJob(cups, http, job, lost.user);
        if (a.said == JobAnswer::Said::NoSuchJob) continue;
        if (a.said == JobAnswer::Said::Nothing || a.facts.name.empty()) {
            unknown = true;
            continue;
        }
        if (a.facts.name == lost.title && a.facts.created >= lost.since - lost.slack)
            found.push_back({job, a.facts.created});
    }
    std::sort(found.rbegin(), found.rend(), [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const auto& [job, created] : found) {
        if (!jobs.Claim(job, created)) continue;
        // Known from now on as the job it is.
        const JobAnswer a = AskJob(cups, http, job, lost.user);
        lost.Made(job, a.said == JobAnswer::Said::Facts ? std::optional<JobFacts>(a.facts) : std::nullopt);
        return job;
    }
    // A job the server would not name may be the one: asked again later.
    return unknown ? -1 : 0;
}

}  // namespace

JobStatus HandedOffJobStatus(const CupsLibrary& cups, http_t* http, HandedOffJob& ours, HandedOffJobs& jobs)
{
    int job = ours.Job();
    if (job == 0) {
        job = FindLostJob(cups, http, ours, jobs);
        if (job < 0) return {JobProgress::Going, {}};
        if (job == 0) return {JobProgress::Failed, "the print server has no job of that name: it was not printed"};
    }
    const bool unsure = ours.unsure;
    const std::string where = unsure ? "printer " + ours.queue + " (job " + JobName(ours.queue, job) + ")" : "";
    const auto at = [&where](JobStatus status) {
        status.where = where;
        return status;
    };
    const JobAnswer a = AskJob(cups, http, job, ours.user);
    if (a.said == JobAnswer::Said::Nothing) return {JobProgress::Going, {}};
    if (a.said == JobAnswer::Said::NoSuchJob || !ours.Is(a.facts)) return at({JobProgress::Gone, JOB_GONE});
    const JobFacts& f = a.facts;
    const auto withoutPages = [](const JobFacts& facts) {
        return facts.documents <= 0 && (facts.state == IPP_JSTATE_PENDING || facts.state == IPP_JSTATE_HELD);
    };
    if (unsure && withoutPages(f)) {
        // A document written whole may still wait, unread, on the hand-off's
        // connection: the server serves its clients in turn, and one stopped
        // and started again answers a new question before it has read what
        // waited for it. Nothing the server says tells that it has read it,
        // so such a job is never taken as without its pages: it may still
        // print, and is asked about again. A server keeps a job that waits
        // for its document only so long (MultipleOperationTimeout), and then
        // ends it: the job is told as the server settles it.
        if (ours.PagesMayStillCome()) return at({JobProgress::Going, {}});
        const CancelAnswer cancel = CancelJob(cups, http, ours.queue, ours.user, job);
        if (cancel.said == CancelAnswer::Said::Cancelled)
            return at({JobProgress::Failed, "the job reached the print server without its pages and was cancelled"});
        // Not answered: asked again at the next question.
        if (cancel.said == CancelAnswer::Said::Nothing) return at({JobProgress::Going, {}});
        // Refused: what the server has now is what is told.
        const JobAnswer now = AskJob(cups, http, job, ours.user);
        if (now.said == JobAnswer::Said::Nothing) return at({JobProgress::Going, {}});
        if (now.said == JobAnswer::Said::NoSuchJob || !ours.Is(now.facts)) return at({JobProgress::Gone, JOB_GONE});
        if (withoutPages(now.facts))
            return at({JobProgress::Failed,
                       WithMessage("the job reached the print server without its pages, and the print server "
                                   "did not cancel it",
                                   cancel.reason)});
        return at(JobStateOf(cups, http, now.facts));
    }
    return at(JobStateOf(cups, http, f));
}

}  // namespace kesta
