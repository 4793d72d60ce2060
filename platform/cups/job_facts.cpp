/*
 * Asks the print server about one job and tells where it stands. AskJob reads a Get-Job-Attributes
 * answer into JobFacts, and tells a job the server says it lacks apart from a question that got no
 * usable answer. JobStateOf judges those facts, and for a job not yet ended it also asks about the
 * job's queue.
 */
#include "platform/cups/job_facts.h"

#include <vector>

#include "platform/cups/requests.h"

namespace kesta {

JobAnswer AskJob(const CupsLibrary& cups, http_t* http, int job, const std::string& user)
{
    // Job 42 is named by the resource "/jobs/42"; only the attributes read below are asked for.
    ipp_t* request = AboutRequest(cups, IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", "/jobs/" + std::to_string(job),
                                  {"job-state", "job-printer-state-message", "job-printer-uri", "job-name",
                                   "job-originating-user-name", "time-at-creation", "job-uuid", "number-of-documents"},
                                  user);
    // No request or no answer leaves said at Nothing: the job's fate is not known.
    if (!request) return {};
    ipp_t* answer = cups.doRequest(http, request, "/");
    if (!answer) return {};
    JobAnswer a;
    // Codes above the last successful one are refusals; only not-found tells that the job is gone,
    // and any other leaves Nothing.
    if (cups.statusCode(answer) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        if (cups.statusCode(answer) == IPP_STATUS_ERROR_NOT_FOUND) a.said = JobAnswer::Said::NoSuchJob;
        cups.deleteIpp(answer);
        return a;
    }
    a.said = JobAnswer::Said::Facts;
    JobFacts& f = a.facts;
    const std::string printer = AnswerText(cups, answer, "job-printer-uri");
    f.queue = printer.substr(printer.rfind('/') + 1);
    f.name = AnswerText(cups, answer, "job-name");
    f.user = AnswerText(cups, answer, "job-originating-user-name");
    f.uuid = AnswerText(cups, answer, "job-uuid");
    if (ipp_attribute_t* t = cups.findAttribute(answer, "time-at-creation", IPP_TAG_INTEGER))
        f.created = cups.getInteger(t, 0);
    f.state = AnswerEnum(cups, answer, "job-state");
    f.message = AnswerText(cups, answer, "job-printer-state-message");
    if (ipp_attribute_t* d = cups.findAttribute(answer, "number-of-documents", IPP_TAG_INTEGER))
        f.documents = cups.getInteger(d, 0);
    cups.deleteIpp(answer);
    return a;
}

JobStatus JobStateOf(const CupsLibrary& cups, http_t* http, const JobFacts& f)
{
    // Ended states decide at once; pending, held and processing go on to the queue check; any
    // other value counts as going.
    switch (f.state) {
        case IPP_JSTATE_COMPLETED:
            return {JobProgress::Printed, {}};
        case IPP_JSTATE_ABORTED:
            return {JobProgress::Failed, WithMessage("the job was aborted", f.message)};
        case IPP_JSTATE_CANCELED:
            return {JobProgress::Failed, WithMessage("the job was cancelled", f.message)};
        case IPP_JSTATE_STOPPED:
            return {JobProgress::Failed, WithMessage("the job was stopped", f.message)};
        case IPP_JSTATE_PENDING:
        case IPP_JSTATE_HELD:
        case IPP_JSTATE_PROCESSING:
            break;
        default:
            return {JobProgress::Going, {}};
    }
    // A job does not move on a stopped queue, whatever its own state.
    ipp_t* q = AskAbout(cups, http, IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", QueueResource(f.queue),
                        {"printer-state", "printer-state-message"});
    const bool stopped = AnswerEnum(cups, q, "printer-state") == IPP_PSTATE_STOPPED;
    const std::string queueMessage = AnswerText(cups, q, "printer-state-message");
    if (q) cups.deleteIpp(q);
    // The queue's own message is told before the job's, unless the queue's is empty.
    if (stopped)
        return {JobProgress::Waiting,
                WithMessage("the printer is stopped", queueMessage.empty() ? f.message : queueMessage) +
                    "; the job waits until the printer is started again"};
    // On a queue that is not stopped, a pending or processing job is still going.
    if (f.state == IPP_JSTATE_HELD) return {JobProgress::Waiting, WithMessage("the job is held", f.message)};
    return {JobProgress::Going, {}};
}

}  // namespace kesta
