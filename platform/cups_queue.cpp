#include "platform/cups_queue.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/cups_connection.h"
#include "platform/cups_library.h"
#include "platform/worker.h"

namespace kesta {

namespace {

using Clock = std::chrono::steady_clock;

// How long the server may stay silent: a job's hand-off goes on while data
// moves (a server reading a large job answers every piece; it
// serves every client in one loop, so one busy with another's request may be
// quiet a few seconds), a job's question has a few seconds in all, and so
// has the question whether it answers at all.
constexpr double SUBMIT_SILENCE_SECONDS = 10;
constexpr double STATUS_SECONDS = 5;
constexpr double PROBE_SECONDS = 3;
// A worker's question, and the check whether a server answers, look this
// often whether to give up.
constexpr double STATUS_TICK_SECONDS = 0.2;
constexpr int PROBE_CONNECT_MS = 3000;
// How long a server found silent (or not there) is taken as still so: the
// documents of one print follow each other within that, so they are not each
// held up by it, and a print a little later asks it again.
constexpr double SILENT_MEMORY_SECONDS = 10;

// Asks the server about one object; null when it cannot be asked.
ipp_t* Ask(const CupsLibrary& cups, http_t* http, ipp_op_t operation, const char* uriName, const std::string& resource,
           const std::vector<const char*>& wanted)
{
    char uri[HTTP_MAX_URI];
    if (cups.assembleUri(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, resource.c_str()) <
        HTTP_URI_STATUS_OK)
        return nullptr;
    ipp_t* request = cups.newRequest(operation);
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, uriName, nullptr, uri);
    cups.addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                    static_cast<int>(wanted.size()), nullptr, wanted.data());
    ipp_t* answer = cups.doRequest(http, request, "/");
    if (answer && cups.statusCode(answer) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        cups.deleteIpp(answer);
        return nullptr;
    }
    return answer;
}

std::string Text(const CupsLibrary& cups, ipp_t* answer, const char* name)
{
    ipp_attribute_t* a = answer ? cups.findAttribute(answer, name, IPP_TAG_ZERO) : nullptr;
    const char* s = a ? cups.getString(a, 0, nullptr) : nullptr;
    return s ? s : "";
}

int Enum(const CupsLibrary& cups, ipp_t* answer, const char* name)
{
    ipp_attribute_t* a = answer ? cups.findAttribute(answer, name, IPP_TAG_ENUM) : nullptr;
    return a ? cups.getInteger(a, 0) : 0;
}

// "what happened (the message)", or just what happened.
std::string WithMessage(const std::string& what, const std::string& message)
{
    return message.empty() ? what : what + " (" + message + ")";
}

// The job's number as the server shows it, "queue-7".
std::string JobName(const std::string& queue, int job)
{
    return queue + "-" + std::to_string(job);
}

// Where job `job` stands, asked on `http`.
JobStatus StateOf(const CupsLibrary& cups, http_t* http, const std::string& queue, int job)
{
    ipp_t* j = Ask(cups, http, IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", "/jobs/" + std::to_string(job),
                   {"job-state", "job-printer-state-message"});
    if (!j) return {JobProgress::Going, {}};
    const int state = Enum(cups, j, "job-state");
    const std::string jobMessage = Text(cups, j, "job-printer-state-message");
    cups.deleteIpp(j);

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
    ipp_t* q = Ask(cups, http, IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", "/printers/" + queue,
                   {"printer-state", "printer-state-message"});
    const bool stopped = Enum(cups, q, "printer-state") == IPP_PSTATE_STOPPED;
    const std::string queueMessage = Text(cups, q, "printer-state-message");
    if (q) cups.deleteIpp(q);
    if (stopped)
        return {JobProgress::Waiting,
                WithMessage("the printer is stopped", queueMessage.empty() ? jobMessage : queueMessage) +
                    "; the job waits until the printer is started again"};
    if (state == IPP_JSTATE_HELD) return {JobProgress::Waiting, WithMessage("the job is held", jobMessage)};
    return {JobProgress::Going, {}};
}

// The servers found silent or not there, by name and port, with when each
// was found so.
class SilentServers {
public:
    static std::string Key(const CupsLibrary& cups)
    {
        const char* server = cups.server();
        return std::string(server ? server : "") + ":" + std::to_string(cups.port());
    }
    // What the server was found to be a moment ago, if it did not answer.
    std::optional<CupsServerAnswer> Found(const std::string& key)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto found = found_.find(key);
        if (found == found_.end()) return std::nullopt;
        if (Clock::now() - found->second.first < std::chrono::duration<double>(SILENT_MEMORY_SECONDS))
            return found->second.second;
        found_.erase(found);
        return std::nullopt;
    }
    void Remember(const std::string& key, CupsServerAnswer answer)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        found_[key] = {Clock::now(), answer};
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::pair<Clock::time_point, CupsServerAnswer>> found_;
};

SilentServers& Silence()
{
    // Never destroyed: a question left to finish on its own thread may still
    // note a silent server while the program ends.
    static auto* servers = new SilentServers;
    return *servers;
}

// ---- Questions asked away from the window ----

// How long the window waits for the paper at the most, and for a hand-off:
// a call into libcups may wait on the server longer than the connection's
// own bounds (it reconnects on its own), so the wait has an end of its own.
// A worker given up on finishes on its own (everything it touches is its
// own, or never destroyed), its answer dropped.
constexpr double PAPER_WAIT_SECONDS = 5;
constexpr double HAND_OFF_WAIT_SECONDS = 60;
// The paper's question has a few seconds in all.
constexpr double PAPER_SECONDS = 3;
// A job found on the server for a hand-off that got no answer was made at
// most this long before the hand-off began, by the server's clock.
constexpr long long LOST_JOB_SLACK_SECONDS = 60;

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

// A request to the queue's printer URI, from the user.
ipp_t* QueueRequest(const CupsLibrary& cups, ipp_op_t operation, const std::string& queue, const std::string& user)
{
    char uri[HTTP_MAX_URI];
    if (cups.assembleUri(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                         ("/printers/" + queue).c_str()) < HTTP_URI_STATUS_OK)
        return nullptr;
    ipp_t* request = cups.newRequest(operation);
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, user.c_str());
    return request;
}

// Cancels the user's job `job`; whether the server answered.
void CancelJob(const CupsLibrary& cups, http_t* http, const std::string& queue, const std::string& user, int job)
{
    ipp_t* request = QueueRequest(cups, IPP_OP_CANCEL_JOB, queue, user);
    if (!request) return;
    cups.addInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    if (ipp_t* answer = cups.doRequest(http, request, ("/printers/" + queue).c_str())) cups.deleteIpp(answer);
}

// The hand-offs whose end got no answer, each under a number below 0, and
// the jobs the server is known to have made for the program: a job looked
// for later is none of those.
struct LostHandOff {
    std::string queue, title, user;
    long long since = 0;      // when the hand-off began, seconds since the epoch
    std::atomic<int> job{0};  // the job made for it, once known
};

class LostHandOffs {
public:
    int Add(std::shared_ptr<LostHandOff> lost)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        lost_[--last_] = std::move(lost);
        return last_;
    }
    std::shared_ptr<LostHandOff> Find(int ticket)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto found = lost_.find(ticket);
        return found == lost_.end() ? nullptr : found->second;
    }
    // Takes job `job` as the program's; false when it was taken already.
    bool Claim(int job)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return claimed_.insert(job).second;
    }

private:
    std::mutex mutex_;
    int last_ = 0;
    std::map<int, std::shared_ptr<LostHandOff>> lost_;
    std::set<int> claimed_;
};

LostHandOffs& Lost()
{
    // Never destroyed: a hand-off left to finish on its own thread may still
    // note its job while the program ends.
    static auto* lost = new LostHandOffs;
    return *lost;
}

// The newest job of the user by the hand-off's title made since it began that
// is not the program's already: 0 when there is none, -1 when the server did
// not answer.
int FindLostJob(const CupsLibrary& cups, http_t* http, const LostHandOff& lost)
{
    ipp_t* request = QueueRequest(cups, IPP_OP_GET_JOBS, lost.queue, lost.user);
    if (!request) return -1;
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    cups.addBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
    const std::vector<const char*> wanted{"job-id", "job-name", "time-at-creation"};
    cups.addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                    static_cast<int>(wanted.size()), nullptr, wanted.data());
    ipp_t* answer = cups.doRequest(http, request, ("/printers/" + lost.queue).c_str());
    if (!answer) return -1;
    if (cups.statusCode(answer) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        cups.deleteIpp(answer);
        return cups.lastError() == IPP_STATUS_ERROR_NOT_FOUND ? 0 : -1;
    }
    // Each job's attributes stand together, its id first.
    int id = 0;
    std::string name;
    long long made = 0;
    std::vector<int> found;
    const auto close = [&] {
        if (id > 0 && name == lost.title && made >= lost.since - LOST_JOB_SLACK_SECONDS) found.push_back(id);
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
            close();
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
    std::sort(found.rbegin(), found.rend());
    for (const int job : found)
        if (Lost().Claim(job)) return job;
    return 0;
}

// What became of the job of a hand-off that got no answer, asked on `http`.
JobStatus LostJobStatus(const CupsLibrary& cups, http_t* http, LostHandOff& lost)
{
    int job = lost.job.load();
    if (job == 0) {
        job = FindLostJob(cups, http, lost);
        if (job < 0) return {JobProgress::Going, {}};
        if (job == 0) return {JobProgress::Failed, "the print server has no job of that name: it was not printed"};
        lost.job = job;
    }
    const std::string where = "printer " + lost.queue + " (job " + JobName(lost.queue, job) + ")";
    // A job made without its document (the hand-off ended before the
    // document was all there) never prints: it is the program's to cancel.
    ipp_t* j = Ask(cups, http, IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", "/jobs/" + std::to_string(job),
                   {"job-state", "number-of-documents"});
    if (!j) return {JobProgress::Going, {}};
    const int state = Enum(cups, j, "job-state");
    ipp_attribute_t* docs = cups.findAttribute(j, "number-of-documents", IPP_TAG_INTEGER);
    const bool empty = !docs || cups.getInteger(docs, 0) == 0;
    cups.deleteIpp(j);
    if (empty && (state == IPP_JSTATE_PENDING || state == IPP_JSTATE_HELD)) {
        CancelJob(cups, http, lost.queue, lost.user, job);
        JobStatus cancelled{JobProgress::Failed,
                            "the job reached the print server without its pages and was cancelled"};
        cancelled.where = where;
        return cancelled;
    }
    JobStatus now = StateOf(cups, http, lost.queue, job);
    now.where = where;
    return now;
}

// A job's state, asked on a connection that gives up when `stop` is set;
// for a hand-off that got no answer (a job below 0), its job looked for.
JobStatus StatusOf(const std::string& destination, int job, const std::atomic<bool>* stop, int* cancel)
{
    std::string error;
    const CupsLibrary* cups = Cups(error);
    if (!cups) return {JobProgress::Going, {}};
    const CupsConnection conn(*cups, STATUS_TICK_SECONDS, STATUS_SECONDS, stop, cancel);
    if (!conn.http()) return {JobProgress::Going, {}};
    if (job < 0) {
        const std::shared_ptr<LostHandOff> lost = Lost().Find(job);
        if (!lost) return {JobProgress::Going, {}};
        return LostJobStatus(*cups, conn.http(), *lost);
    }
    return StateOf(*cups, conn.http(), destination.substr(0, destination.find('/')), job);
}

// How a hand-off ended.
struct HandOff {
    enum class End { Taken, Refused, Unsure } end = End::Refused;
    std::string reason;
    int job = 0;
};

// The hand-off itself, on a connection of its own: the job made, then the
// document sent to it from `fd` (closed here). `lost` learns the job's number
// as soon as it is known, even after the caller has stopped waiting.
HandOff HandOffJob(const std::string& destination, int fd, const std::string& documentName, const std::string& title,
                   const CupsJobOptions& options, const std::shared_ptr<LostHandOff>& lost)
{
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    std::string error;
    const CupsLibrary* cups = Cups(error);
    if (!cups) return {HandOff::End::Refused, error, 0};
    // Asked first whether it answers at all (a server found silent a moment
    // ago is not waited on again).
    if (AskCupsServer(destination) == CupsServerAnswer::Silent) return {HandOff::End::Refused, CUPS_NO_ANSWER, 0};
    const std::string key = SilentServers::Key(*cups);
    const CupsConnection conn(*cups, SUBMIT_SILENCE_SECONDS, 0);
    // libcups would say only what connecting said ("No such file or directory").
    if (!conn.http()) return {HandOff::End::Refused, CUPS_NOT_RUNNING, 0};
    const std::string& queue = lost->queue;
    const std::string resource = "/printers/" + queue;

    // The job, with the title and the options the queue is asked for, as
    // libcups' own hand-off makes it.
    ipp_t* create = QueueRequest(*cups, IPP_OP_CREATE_JOB, queue, lost->user);
    if (!create) return {HandOff::End::Refused, "the printer's name cannot be used", 0};
    if (!title.empty()) cups->addString(create, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
    cups_option_t* opts = nullptr;
    int n = 0;
    for (const auto& [name, value] : CupsJobOptionList(options))
        n = cups->addOption(name.c_str(), value.c_str(), n, &opts);
    for (const ipp_tag_t group : {IPP_TAG_OPERATION, IPP_TAG_JOB, IPP_TAG_SUBSCRIPTION})
        cups->encodeOptions(create, n, opts, group);
    cups->freeOptions(n, opts);
    ipp_t* made = cups->doRequest(conn.http(), create, resource.c_str());
    int job = 0;
    if (made && cups->statusCode(made) <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        ipp_attribute_t* id = cups->findAttribute(made, "job-id", IPP_TAG_INTEGER);
        job = id ? cups->getInteger(id, 0) : 0;
    }
    if (made) cups->deleteIpp(made);
    if (job <= 0) {
        // Asked and never answered, the server may have made the job.
        if (conn.TimedOut()) {
            Silence().Remember(key, CupsServerAnswer::Silent);
            return {HandOff::End::Unsure, CUPS_HAND_OFF_UNANSWERED, 0};
        }
        return {HandOff::End::Refused, RefusalReason(*cups, conn.http(), HTTP_STATUS_OK), 0};
    }
    Lost().Claim(job);
    lost->job = job;

    // The document, as the last of the job.
    ipp_t* send = QueueRequest(*cups, IPP_OP_SEND_DOCUMENT, queue, lost->user);
    cups->addInteger(send, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    cups->addString(send, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, documentName.c_str());
    cups->addString(send, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_AUTO);
    cups->addBoolean(send, IPP_TAG_OPERATION, "last-document", 1);
    http_status_t status = cups->sendRequest(conn.http(), send, resource.c_str(), CUPS_LENGTH_VARIABLE);
    cups->deleteIpp(send);
    char buffer[32768];
    while (status == HTTP_STATUS_CONTINUE) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        status = cups->writeRequestData(conn.http(), buffer, static_cast<std::size_t>(got));
    }
    // A server that refuses the document while it is being written (413, no
    // room) answers and closes: its answer is read even so.
    ipp_t* sent = status == HTTP_STATUS_CONTINUE || status == HTTP_STATUS_ERROR
                      ? cups->getResponse(conn.http(), resource.c_str())
                      : nullptr;
    const bool taken = sent && cups->statusCode(sent) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    if (sent) cups->deleteIpp(sent);
    if (taken) return {HandOff::End::Taken, {}, job};
    // The document sent, or part of it, and no answer: the server may print
    // it, or keep the job without it; which, it is asked later.
    if (conn.TimedOut()) {
        Silence().Remember(key, CupsServerAnswer::Silent);
        return {HandOff::End::Unsure, CUPS_HAND_OFF_UNANSWERED, job};
    }
    const std::string reason = RefusalReason(*cups, conn.http(), status);
    // All of it sent and the connection broken before the answer: the same.
    if (!sent && status == HTTP_STATUS_CONTINUE && reason == CUPS_NOT_RUNNING)
        return {HandOff::End::Unsure, CUPS_HAND_OFF_UNANSWERED, job};
    // Refused, the job is left without its document: it goes, as libcups'
    // own hand-off lets it go.
    // The server may have closed the connection with its answer: a new one.
    if (reason != CUPS_NOT_RUNNING) {
        const CupsConnection again(*cups, STATUS_TICK_SECONDS, STATUS_SECONDS);
        if (again.http()) CancelJob(*cups, again.http(), queue, lost->user, job);
    }
    return {HandOff::End::Refused, reason, 0};
}

// The paper of the destination's queue, read from its driver description as
// the desktop's print dialogs read it: the default marked, then the options
// of the destination (the server's defaults, the user's own).
CupsPaper PaperOf(const std::string& destination)
{
    CupsPaper paper;
    std::string error;
    const CupsLibrary* cups = Cups(error);
    paper.answer = cups ? AskCupsServer(destination) : CupsServerAnswer::Unreachable;
    if (paper.answer != CupsServerAnswer::Answers) return paper;
    const std::string key = SilentServers::Key(*cups);
    const CupsConnection conn(*cups, STATUS_TICK_SECONDS, PAPER_SECONDS, nullptr, nullptr, PROBE_CONNECT_MS);
    if (!conn.http()) {
        paper.answer = CupsServerAnswer::Unreachable;
        return paper;
    }
    const std::size_t slash = destination.find('/');
    const std::string queue = destination.substr(0, slash);
    const std::string instance = slash == std::string::npos ? std::string() : destination.substr(slash + 1);
    cups_dest_t* dest = cups->getNamedDest(conn.http(), queue.c_str(), instance.empty() ? nullptr : instance.c_str());
    if (dest) {
        paper.known = true;
        char file[1024] = "";
        time_t modified = 0;
        if (cups->getPpd(conn.http(), queue.c_str(), &modified, file, sizeof file) == HTTP_STATUS_OK) {
            ppd_file_t* ppd = cups->ppdOpen(file);
            ::unlink(file);
            if (ppd) {
                cups->ppdMarkDefaults(ppd);
                cups->markOptions(ppd, dest->num_options, dest->options);
                const ppd_choice_t* choice = cups->ppdFindMarkedChoice(ppd, "PageSize");
                const ppd_size_t* size = choice ? cups->ppdPageSize(ppd, choice->choice) : nullptr;
                if (size && size->width > 0 && size->length > 0) {
                    paper.named = true;
                    paper.key = size->name;
                    paper.width = size->width;
                    paper.length = size->length;
                    paper.left = size->left;
                    paper.bottom = size->bottom;
                    paper.right = size->right;
                    paper.top = size->top;
                }
                cups->ppdClose(ppd);
            }
        }
        cups->freeDests(1, dest);
    }
    if (conn.TimedOut()) {
        Silence().Remember(key, CupsServerAnswer::Silent);
        return CupsPaper{};
    }
    return paper;
}

}  // namespace

CupsServerAnswer AskCupsServer(const std::string& destination)
{
    std::string error;
    const CupsLibrary* cups = Cups(error);
    if (!cups) return CupsServerAnswer::Unreachable;
    const std::string key = SilentServers::Key(*cups);
    if (const auto found = Silence().Found(key)) return *found;
    const CupsConnection conn(*cups, STATUS_TICK_SECONDS, PROBE_SECONDS, nullptr, nullptr, PROBE_CONNECT_MS);
    if (!conn.http()) {
        // Refused at once, it is not there; a connection that was never
        // taken up within the whole wait is a server that does not answer.
        const CupsServerAnswer answer = conn.Refused() ? CupsServerAnswer::Unreachable : CupsServerAnswer::Silent;
        Silence().Remember(key, answer);
        return answer;
    }
    const std::string queue = destination.substr(0, destination.find('/'));
    // Any answer will do, an error too: the server is there to be asked.
    if (ipp_t* q = Ask(*cups, conn.http(), IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", "/printers/" + queue,
                       {"printer-state"}))
        cups->deleteIpp(q);
    if (!conn.TimedOut()) return CupsServerAnswer::Answers;
    Silence().Remember(key, CupsServerAnswer::Silent);
    return CupsServerAnswer::Silent;
}

std::vector<std::pair<std::string, std::string>> CupsJobOptionList(const CupsJobOptions& options)
{
    std::vector<std::pair<std::string, std::string>> list;
    if (!options.media.empty()) list.emplace_back("media", options.media);
    return list;
}

DocumentResult SubmitCupsJob(const std::string& destination, const std::string& pdfPath, const std::string& title,
                             const CupsJobOptions& options)
{
    // An instance is the queue with saved options; the job goes to the queue.
    const std::string queue = destination.substr(0, destination.find('/'));
    const std::string where = "printer " + destination;
    std::string error;
    const CupsLibrary* cups = Cups(error);
    if (!cups) return {false, where, error};
    // Opened here: the caller removes the file once this returns, and a
    // hand-off given up on may still be reading it.
    const int fd = ::open(pdfPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {false, where, "the print file cannot be read"};
    const std::size_t slash = pdfPath.rfind('/');
    const std::string documentName = slash == std::string::npos ? pdfPath : pdfPath.substr(slash + 1);
    auto lost = std::make_shared<LostHandOff>();
    lost->queue = queue;
    lost->title = title;
    const char* user = cups->user();
    lost->user = user ? user : "";
    lost->since = static_cast<long long>(std::time(nullptr));

    const HandOff given{HandOff::End::Unsure, CUPS_HAND_OFF_UNANSWERED, 0};
    const HandOff h =
        RunOffTheWindowThread<HandOff>(HAND_OFF_WAIT_SECONDS, [destination, fd, documentName, title, options, lost] {
            return HandOffJob(destination, fd, documentName, title, options, lost);
        }).value_or(given);
    switch (h.end) {
        case HandOff::End::Taken: {
            DocumentResult r{true, where + " (job " + JobName(queue, h.job) + ")", {}};
            r.job = h.job;
            return r;
        }
        case HandOff::End::Refused:
            return {false, where, h.reason};
        case HandOff::End::Unsure:
            break;
    }
    DocumentResult r{false, where, h.reason};
    r.unsure = true;
    r.job = Lost().Add(std::move(lost));
    return r;
}

CupsPaper AskCupsPaper(const std::string& destination)
{
    // A server found silent or not there a moment ago is not asked again:
    // a report asks for its paper many times.
    std::string error;
    const CupsLibrary* cups = Cups(error);
    CupsPaper unanswered;
    unanswered.answer = CupsServerAnswer::Unreachable;
    if (!cups) return unanswered;
    if (const auto found = Silence().Found(SilentServers::Key(*cups))) {
        unanswered.answer = *found;
        return unanswered;
    }
    return RunOffTheWindowThread<CupsPaper>(PAPER_WAIT_SECONDS, [destination] { return PaperOf(destination); })
        .value_or(CupsPaper{});
}

JobStatus CupsJobStatus(const std::string& destination, int job)
{
    return StatusOf(destination, job, nullptr, nullptr);
}

// ---- CupsJobWatch ----

struct CupsJobWatch::Shared {
    // Read by the questions under way; set once, as the watch ends.
    std::atomic<bool> stop{false};
    // Read by libcups while it connects (it takes a plain int).
    int cancelConnect = 0;
};

CupsJobWatch::CupsJobWatch(std::string destination)
    : destination_(std::move(destination)), shared_(std::make_shared<Shared>())
{
}

CupsJobWatch::~CupsJobWatch()
{
    shared_->stop = true;
    shared_->cancelConnect = 1;
    // The worker is not waited for: a question under way gives up within a
    // tick on its own, and libcups may reconnect before it looks again; the
    // program's end must not wait for that.
}

JobStatus CupsJobWatch::Ask(int job)
{
    for (auto q = questions_.begin(); q != questions_.end();) {
        if (auto answer = q->second->Take()) {
            answers_[q->first] = *answer;
            q = questions_.erase(q);
        } else {
            ++q;
        }
    }
    JobStatus last{JobProgress::Going, {}};
    if (const auto a = answers_.find(job); a != answers_.end()) last = a->second;
    if (!questions_.contains(job))
        questions_[job] = worker_.Post<JobStatus>([shared = shared_, destination = destination_, job] {
            return StatusOf(destination, job, &shared->stop, &shared->cancelConnect);
        });
    return last;
}

}  // namespace kesta
