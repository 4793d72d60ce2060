/*
 * Builds IPP requests aimed at a URI on the server, reads single values from the answers, and
 * cancels jobs. UriRequest makes the printer or job URI that every request starts from.
 * AboutRequest and QueueRequest then add the user and the wanted attributes. AskAbout sends the
 * request and passes back only answers that are not errors. CancelJob posts to the queue's own
 * path and sorts the outcome into three cases.
 */
#include "platform/cups/requests.h"

namespace kesta {

namespace {

// A request whose `uriName` attribute is the URI of `resource` on the server;
// null when the resource makes no URI.
ipp_t* UriRequest(const CupsLibrary& cups, ipp_op_t operation, const char* uriName, const std::string& resource)
{
    char uri[HTTP_MAX_URI];
    // The URI is built on host "localhost" with port 0. A status below HTTP_URI_STATUS_OK means no
    // usable URI came out, so the caller gets null and no request is made.
    if (cups.assembleUri(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, resource.c_str()) <
        HTTP_URI_STATUS_OK)
        return nullptr;
    ipp_t* request = cups.newRequest(operation);
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, uriName, nullptr, uri);
    return request;
}

}  // namespace

std::string QueueResource(const std::string& queue)
{
    // For example, queue "lab" gives "/printers/lab".
    return "/printers/" + queue;
}

ipp_t* AboutRequest(const CupsLibrary& cups, ipp_op_t operation, const char* uriName, const std::string& resource,
                    const std::vector<const char*>& wanted, const std::string& user)
{
    ipp_t* request = UriRequest(cups, operation, uriName, resource);
    if (!request) return nullptr;
    // An empty user adds no requesting-user-name at all.
    if (!user.empty())
        cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, user.c_str());
    cups.addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                    static_cast<int>(wanted.size()), nullptr, wanted.data());
    return request;
}

ipp_t* AskAbout(const CupsLibrary& cups, http_t* http, ipp_op_t operation, const char* uriName,
                const std::string& resource, const std::vector<const char*>& wanted)
{
    ipp_t* request = AboutRequest(cups, operation, uriName, resource, wanted);
    if (!request) return nullptr;
    ipp_t* answer = cups.doRequest(http, request, "/");
    // An error status frees the answer here, so the caller only ever holds a successful answer or
    // null. Null also covers no answer at all.
    if (answer && cups.statusCode(answer) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        cups.deleteIpp(answer);
        return nullptr;
    }
    return answer;
}

std::string AnswerText(const CupsLibrary& cups, ipp_t* answer, const char* name)
{
    // IPP_TAG_ZERO matches the attribute whatever its value tag.
    ipp_attribute_t* a = answer ? cups.findAttribute(answer, name, IPP_TAG_ZERO) : nullptr;
    const char* s = a ? cups.getString(a, 0, nullptr) : nullptr;
    return s ? s : "";
}

int AnswerEnum(const CupsLibrary& cups, ipp_t* answer, const char* name)
{
    ipp_attribute_t* a = answer ? cups.findAttribute(answer, name, IPP_TAG_ENUM) : nullptr;
    return a ? cups.getInteger(a, 0) : 0;
}

std::string WithMessage(const std::string& what, const std::string& message)
{
    // For example, ("refused", "busy") gives "refused (busy)".
    return message.empty() ? what : what + " (" + message + ")";
}

std::string JobName(const std::string& queue, int job)
{
    // For example, ("lab", 7) gives "lab-7".
    return queue + "-" + std::to_string(job);
}

ipp_t* QueueRequest(const CupsLibrary& cups, ipp_op_t operation, const std::string& queue, const std::string& user)
{
    ipp_t* request = UriRequest(cups, operation, "printer-uri", QueueResource(queue));
    if (!request) return nullptr;
    // The user is added even when it is empty.
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, user.c_str());
    return request;
}

CancelAnswer CancelJob(const CupsLibrary& cups, http_t* http, const std::string& queue, const std::string& user,
                       int job)
{
    ipp_t* request = QueueRequest(cups, IPP_OP_CANCEL_JOB, queue, user);
    if (!request) return {CancelAnswer::Said::Refused, "the printer's name cannot be used"};
    cups.addInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ipp_t* answer = cups.doRequest(http, request, QueueResource(queue).c_str());
    // Without the server's answer, what became of the job is not known.
    if (!answer) return {};
    const ipp_status_t status = cups.statusCode(answer);
    cups.deleteIpp(answer);
    if (status <= IPP_STATUS_OK_EVENTS_COMPLETE) return {CancelAnswer::Said::Cancelled, {}};
    const char* why = cups.lastErrorString();
    // An empty error string gives an empty reason.
    return {CancelAnswer::Said::Refused, why && *why ? why : ""};
}

}  // namespace kesta
