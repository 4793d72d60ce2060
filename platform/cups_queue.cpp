#include "platform/cups_queue.h"

#include <cups/cups.h>

#include <vector>

namespace kesta {

CupsQueues ListCupsQueues()
{
    CupsQueues queues;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& d = dests[i];
        if (!d.name) continue;
        std::string name = d.name;
        if (d.instance && *d.instance) name += std::string("/") + d.instance;
        if (d.is_default) queues.defaultName = name;
        queues.names.push_back(std::move(name));
    }
    cupsFreeDests(count, dests);
    return queues;
}

DocumentResult SubmitCupsJob(const std::string& destination, const std::string& pdfPath, const std::string& title,
                             const CupsJobOptions& options)
{
    // An instance is the queue with saved options; the job goes to the queue.
    const std::string queue = destination.substr(0, destination.find('/'));
    const std::string where = "printer " + destination;

    cups_option_t* opts = nullptr;
    int n = 0;
    if (!options.media.empty()) n = cupsAddOption("media", options.media.c_str(), n, &opts);
    if (options.landscape) n = cupsAddOption("landscape", "", n, &opts);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.c_str(), pdfPath.c_str(), title.c_str(), n, opts);
    cupsFreeOptions(n, opts);

    // 0 is no job: the server refused it or could not be asked.
    if (job == 0) {
        const char* why = cupsLastErrorString();
        std::string reason = why && *why ? why : ippErrorString(cupsLastError());
        if (reason.empty()) reason = "the printer did not take the job";
        return {false, where, reason};
    }
    DocumentResult r{true, where + " (job " + queue + "-" + std::to_string(job) + ")", {}};
    r.job = job;
    return r;
}

namespace {

// Asks the server about one object; null when it cannot be asked.
ipp_t* Ask(ipp_op_t operation, const char* uriName, const std::string& resource, const std::vector<const char*>& wanted)
{
    char uri[HTTP_MAX_URI];
    if (httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "%s", resource.c_str()) <
        HTTP_URI_STATUS_OK)
        return nullptr;
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, uriName, nullptr, uri);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", static_cast<int>(wanted.size()),
                  nullptr, wanted.data());
    ipp_t* answer = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (answer && ippGetStatusCode(answer) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        ippDelete(answer);
        return nullptr;
    }
    return answer;
}

std::string Text(ipp_t* answer, const char* name)
{
    ipp_attribute_t* a = answer ? ippFindAttribute(answer, name, IPP_TAG_ZERO) : nullptr;
    const char* s = a ? ippGetString(a, 0, nullptr) : nullptr;
    return s ? s : "";
}

int Enum(ipp_t* answer, const char* name)
{
    ipp_attribute_t* a = answer ? ippFindAttribute(answer, name, IPP_TAG_ENUM) : nullptr;
    return a ? ippGetInteger(a, 0) : 0;
}

// "what happened (the message)", or just what happened.
std::string WithMessage(const std::string& what, const std::string& message)
{
    return message.empty() ? what : what + " (" + message + ")";
}

}  // namespace

JobStatus CupsJobStatus(const std::string& destination, int job)
{
    const std::string queue = destination.substr(0, destination.find('/'));
    ipp_t* j = Ask(IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", "/jobs/" + std::to_string(job),
                   {"job-state", "job-printer-state-message"});
    if (!j) return {JobProgress::Going, {}};
    const int state = Enum(j, "job-state");
    const std::string jobMessage = Text(j, "job-printer-state-message");
    ippDelete(j);

    switch (state) {
        case IPP_JSTATE_COMPLETED:
            return {JobProgress::Printed, {}};
        case IPP_JSTATE_ABORTED:
            return {JobProgress::Failed, WithMessage("the job was aborted", jobMessage)};
        case IPP_JSTATE_CANCELED:
            return {JobProgress::Failed, WithMessage("the job was cancelled", jobMessage)};
        case IPP_JSTATE_STOPPED:
            return {JobProgress::Failed, WithMessage("the job was stopped", jobMessage)};
        case IPP_JSTATE_PENDING:
        case IPP_JSTATE_HELD:
        case IPP_JSTATE_PROCESSING:
            break;
        default:
            return {JobProgress::Going, {}};
    }
    // A job does not move on a stopped queue, whatever its own state.
    ipp_t* q = Ask(IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", "/printers/" + queue,
                   {"printer-state", "printer-state-message"});
    const bool stopped = Enum(q, "printer-state") == IPP_PSTATE_STOPPED;
    const std::string queueMessage = Text(q, "printer-state-message");
    if (q) ippDelete(q);
    if (stopped)
        return {JobProgress::Waiting,
                WithMessage("the printer is stopped", queueMessage.empty() ? jobMessage : queueMessage) +
                    "; the job waits until the printer is started again"};
    if (state == IPP_JSTATE_HELD) return {JobProgress::Waiting, WithMessage("the job is held", jobMessage)};
    return {JobProgress::Going, {}};
}

}  // namespace kesta
