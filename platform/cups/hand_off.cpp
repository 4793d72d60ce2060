#include "platform/cups/hand_off.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/cups/connection.h"
#include "platform/cups/requests.h"
#include "platform/cups/server_answer.h"

namespace kesta {

namespace {

// A connection that broke or was never there: the server has gone.
bool ServerGone(const CupsLibrary& cups, http_t* http)
{
    if (cups.lastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) return true;
    const int e = http ? cups.httpError(http) : 0;
    return e == ENOENT || e == ECONNREFUSED || e == ECONNRESET || e == EPIPE || e == ENOTCONN;
}

// Why the server did not take a request it answered (or whose connection
// broke), in the program's words where the server's would be an HTTP status
// or a system error.
std::string RefusalReason(const CupsLibrary& cups, http_t* http, http_status_t status)
{
    const ipp_status_t e = cups.lastError();
    // A spool that is full is answered 413 (Request Entity Too Large), which
    // libcups passes on as a value too long; a server with too many jobs has
    // no room either.
    if (status == HTTP_STATUS_REQUEST_TOO_LARGE || e == IPP_STATUS_ERROR_REQUEST_ENTITY ||
        e == IPP_STATUS_ERROR_REQUEST_VALUE || e == IPP_STATUS_ERROR_TOO_MANY_JOBS ||
        e == IPP_STATUS_ERROR_TOO_MANY_DOCUMENTS)
        return CUPS_NO_ROOM;
    if (ServerGone(cups, http)) return CUPS_NOT_RUNNING;
    // An answer of the server's own (a queue not accepting jobs) says what it means.
    if (e >= IPP_STATUS_ERROR_BAD_REQUEST && e < IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED) {
        const char* why = cups.lastErrorString();
        if (why && *why) return why;
        const char* name = cups.errorString(e);
        if (name && *name) return name;
    }
    return "the printer did not take the job";
}

// Create-Job: the job, with its title and the options the queue is asked
// for, as libcups' own hand-off makes it. The job made, `ours` learns its
// number and its facts as the server has them, so that a later question
// about its number knows it from another job given the same number.
HandOff CreateJob(const CupsLibrary& cups, const CupsConnection& conn, CupsPrintServerState& server,
                  const CupsJobOptions& options, HandedOffJob& ours)
{
    const std::string resource = QueueResource(ours.queue);
    ipp_t* create = QueueRequest(cups, IPP_OP_CREATE_JOB, ours.queue, ours.user);
    if (!create) return {HandOff::End::Refused, "the printer's name cannot be used", 0};
    if (!ours.title.empty())
        cups.addString(create, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, ours.title.c_str());
    cups_option_t* opts = nullptr;
    int n = 0;
    for (const auto& [name, value] : CupsJobOptionList(options))
        n = cups.addOption(name.c_str(), value.c_str(), n, &opts);
    for (const ipp_tag_t group : {IPP_TAG_OPERATION, IPP_TAG_JOB, IPP_TAG_SUBSCRIPTION})
        cups.encodeOptions(create, n, opts, group);
    cups.freeOptions(n, opts);
    ipp_t* made = cups.doRequest(conn.http(), create, resource.c_str());
    int job = 0;
    if (made && cups.statusCode(made) <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        ipp_attribute_t* id = cups.findAttribute(made, "job-id", IPP_TAG_INTEGER);
        job = id ? cups.getInteger(id, 0) : 0;
    }
    if (made) cups.deleteIpp(made);
    if (job <= 0) {
        // Asked and never answered, the server may have made the job.
        if (conn.TimedOut()) return {HandOff::End::Unsure, CUPS_HAND_OFF_UNANSWERED, 0};
        return {HandOff::End::Refused, RefusalReason(cups, conn.http(), HTTP_STATUS_OK), 0};
    }
    const JobAnswer facts = AskJob(cups, conn.http(), job, ours.user);
    const bool known = facts.said == JobAnswer::Said::Facts;
    ours.Made(job, known ? std::optional<JobFacts>(facts.facts) : std::nullopt);
    if (known) server.jobs.Claim(job, facts.facts.created);
    return {HandOff::End::Taken, {}, job};
}

// Send-Document: the document from `fd`, as the last of job `job`. `whole`
// tells whether every byte of it was written to the connection.
HandOff SendDocument(const CupsLibrary& cups, const CupsConnection& conn, const CupsTimings& timings, int fd,
                     const std::string& documentName, const HandedOffJob& ours, int job, bool& whole)
{
    const std::string resource = QueueResource(ours.queue);
    ipp_t* send = QueueRequest(cups, IPP_OP_SEND_DOCUMENT, ours.queue, ours.user);
    cups.addInteger(send, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    cups.addString(send, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, documentName.c_str());
    cups.addString(send, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_AUTO);
    cups.addBoolean(send, IPP_TAG_OPERATION, "last-document", 1);
    http_status_t status = cups.sendRequest(conn.http(), send, resource.c_str(), CUPS_LENGTH_VARIABLE);
    cups.deleteIpp(send);
    char buffer[32768];
    whole = false;
    while (status == HTTP_STATUS_CONTINUE) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        whole = got == 0;
        if (got <= 0) break;
        status = cups.writeRequestData(conn.http(), buffer, static_cast<std::size_t>(got));
    }
    // A server that refuses the document while it is being written (413, no
    // room) answers and closes: its answer is read even so. One that fell
    // silent while it was written is not waited on again for an answer (nor
    // sent the document's end, which would hand it a document cut short).
    const bool silent = !whole && conn.TimedOut();
    ipp_t* sent = !silent && (status == HTTP_STATUS_CONTINUE || status == HTTP_STATUS_ERROR)
                      ? cups.getResponse(conn.http(), resource.c_str())
                      : nullptr;
    const bool taken = sent && cups.statusCode(sent) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    if (sent) cups.deleteIpp(sent);
    if (taken) return {HandOff::End::Taken, {}, job};
    // The document sent, or part of it, and no answer: the server may print
    // it, or keep the job without it; which, it is asked later.
    if (conn.TimedOut()) return {HandOff::End::Unsure, CUPS_HAND_OFF_UNANSWERED, job};
    const std::string reason = RefusalReason(cups, conn.http(), status);
    // All of it sent and the connection broken before the answer: the same.
    if (!sent && status == HTTP_STATUS_CONTINUE && reason == CUPS_NOT_RUNNING)
        return {HandOff::End::Unsure, CUPS_HAND_OFF_UNANSWERED, job};
    // Refused, the job is left without its document: it goes, as libcups'
    // own hand-off lets it go.
    // The server may have closed the connection with its answer: a new one.
    if (reason != CUPS_NOT_RUNNING) {
        const CupsConnection again(cups, timings.tickSeconds, timings.statusSeconds);
        if (again.http()) CancelJob(cups, again.http(), ours.queue, ours.user, job);
    }
    return {HandOff::End::Refused, reason, 0};
}

}  // namespace

PrintFile PrintFile::Read(const std::string& path)
{
    return PrintFile(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

void PrintFile::Close()
{
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

HandOff HandOffJob(CupsPrintServerState& server, PrintFile& document, const std::string& documentName,
                   const CupsJobOptions& options, const std::shared_ptr<HandedOffJob>& ours)
{
    // However it ends, the document is closed, and `ours` learns whether it
    // went whole.
    bool whole = false;
    struct Closer {
        PrintFile& document;
        HandedOffJob& ours;
        const bool& whole;
        ~Closer()
        {
            document.Close();
            ours.HandOffEnded(whole);
        }
    } closer{document, *ours, whole};
    std::string error;
    const CupsLibrary* cups = Cups(error);
    if (!cups) return {HandOff::End::Refused, error, 0};
    // Asked first whether it answers at all (a server found silent a moment
    // ago is not waited on again, one that answered in this print not asked
    // again).
    if (ProbeCupsServer(ours->queue, server.timings, server.memory) == CupsServerAnswer::Silent)
        return {HandOff::End::Refused, CUPS_NO_ANSWER, 0};
    const CupsConnection conn(*cups, server.timings.submitSilenceSeconds, 0, nullptr, nullptr,
                              server.timings.connectMs);
    // libcups would say only what connecting said ("No such file or directory").
    if (!conn.http()) return {HandOff::End::Refused, CUPS_NOT_RUNNING, 0};
    HandOff h = CreateJob(*cups, conn, server, options, *ours);
    if (h.end == HandOff::End::Taken && conn.TimedOut()) {
        // The job made, the question about it went unanswered: the server
        // has fallen silent, and is not waited on again for this document,
        // which is not sent. The job stays without its pages, and is the job
        // watch's to cancel once the server answers again.
        h = {HandOff::End::Unsure, CUPS_HAND_OFF_UNANSWERED, h.job};
    } else if (h.end == HandOff::End::Taken) {
        h = SendDocument(*cups, conn, server.timings, document.Descriptor(), documentName, *ours, h.job, whole);
    }
    // A server that took a request and never answered is silent: the
    // documents after this one are not held up by it.
    if (h.end == HandOff::End::Unsure && conn.TimedOut())
        server.memory.Remember(CupsAnswerMemory::Key(*cups), CupsServerAnswer::Silent);
    return h;
}

std::function<HandOff()> HandOffTask(std::shared_ptr<CupsPrintServerState> server, PrintFile document,
                                     std::string documentName, CupsJobOptions options,
                                     std::shared_ptr<HandedOffJob> ours)
{
    // A worker's job is copied as it is handed on: the document is shared
    // by the copies, and goes with the last.
    return [server = std::move(server), document = std::make_shared<PrintFile>(std::move(document)),
            documentName = std::move(documentName), options = std::move(options),
            ours = std::move(ours)] { return HandOffJob(*server, *document, documentName, options, ours); };
}

}  // namespace kesta
