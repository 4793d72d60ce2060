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

// What the server says of one job: enough to tell whether it is the job
// the program handed over, and where it stands.
struct JobFacts {
    std::string queue;  // the last part of its printer's URI
    std::string name, user, uuid;
    long long created = 0;  // time-at-creation, by the server's clock
    int state = 0;
    std::string message;  // job-printer-state-message
    int documents = -1;   // number-of-documents, -1 when not said
};

// What a question about job `job` came to.
struct JobAnswer {
    enum class Said { Nothing, NoSuchJob, Facts } said = Said::Nothing;
    JobFacts facts;
};

// Asks for the facts of job `job` on `http`.
JobAnswer AskJob(const CupsLibrary& cups, http_t* http, int job)
{
    char uri[HTTP_MAX_URI];
    if (cups.assembleUri(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                         ("/jobs/" + std::to_string(job)).c_str()) < HTTP_URI_STATUS_OK)
        return {};
    ipp_t* request = cups.newRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    const std::vector<const char*> wanted{"job-state", "job-printer-state-message", "job-printer-uri",
                                          "job-name",  "job-originating-user-name", "time-at-creation",
                                          "job-uuid",  "number-of-documents"};
    cups.addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                    static_cast<int>(wanted.size()), nullptr, wanted.data());
    ipp_t* answer = cups.doRequest(http, request, "/");
    if (!answer) return {};
    JobAnswer a;
    if (cups.statusCode(answer) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        if (cups.statusCode(answer) == IPP_STATUS_ERROR_NOT_FOUND) a.said = JobAnswer::Said::NoSuchJob;
        cups.deleteIpp(answer);
        return a;
    }
    a.said = JobAnswer::Said::Facts;
    JobFacts& f = a.facts;
    const std::string printer = Text(cups, answer, "job-printer-uri");
    f.queue = printer.substr(printer.rfind('/') + 1);
    f.name = Text(cups, answer, "job-name");
    f.user = Text(cups, answer, "job-originating-user-name");
    f.uuid = Text(cups, answer, "job-uuid");
    if (ipp_attribute_t* t = cups.findAttribute(answer, "time-at-creation", IPP_TAG_INTEGER))
        f.created = cups.getInteger(t, 0);
    f.state = Enum(cups, answer, "job-state");
    f.message = Text(cups, answer, "job-printer-state-message");
    if (ipp_attribute_t* d = cups.findAttribute(answer, "number-of-documents", IPP_TAG_INTEGER))
        f.documents = cups.getInteger(d, 0);
    cups.deleteIpp(answer);
    return a;
}

// Where a job stands by its facts, asked on `http` (a job does not move on
// a stopped queue, whatever its own state).
JobStatus StateOf(const CupsLibrary& cups, http_t* http, const JobFacts& f)
{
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
    ipp_t* q = Ask(cups, http, IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", "/printers/" + f.queue,
                   {"printer-state", "printer-state-message"});
    const bool stopped = Enum(cups, q, "printer-state") == IPP_PSTATE_STOPPED;
    const std::string queueMessage = Text(cups, q, "printer-state-message");
    if (q) cups.deleteIpp(q);
    if (stopped)
        return {JobProgress::Waiting,
                WithMessage("the printer is stopped", queueMessage.empty() ? f.message : queueMessage) +
                    "; the job waits until the printer is started again"};
    if (f.state == IPP_JSTATE_HELD) return {JobProgress::Waiting, WithMessage("the job is held", f.message)};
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

// A job the program handed to the server, and what it knows of it. The
// number alone is not the job: a server started again on a spool that lost
// its jobs gives its numbers out again from 1, to anyone's jobs on any
// queue. A job is the program's only while the server's facts about it are
// those it had when it was made (its queue, name, user and creation time).
class HandedOffJob {
public:
    HandedOffJob(std::string queue, std::string title, std::string user)
        : queue(std::move(queue)),
          title(std::move(title)),
          user(std::move(user)),
          since(static_cast<long long>(std::time(nullptr)))
    {
    }

    const std::string queue, title, user;
    const long long since;  // when the hand-off began, seconds since the epoch
    // Its end got no answer: the job may not be there, or be there without
    // its document. Set before it is asked about.
    bool unsure = false;

    // The job's number, 0 until the server has given it.
    int Job() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return job_;
    }
    // The server made job `job` for it; `facts`, when it said them, are the
    // job as it was made.
    void Made(int job, const std::optional<JobFacts>& facts)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        job_ = job;
        if (facts) made_ = facts;
    }
    // Whether the server's facts about a job by its number are this one's.
    bool Is(const JobFacts& f) const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (f.queue != queue) return false;
        if (made_)
            return f.created == made_->created && f.name == made_->name && f.user == made_->user &&
                   f.uuid == made_->uuid;
        // Known only by what was asked for: made by this user under this
        // name while the hand-off went on.
        return f.name == title && f.user == user && f.created >= since - LOST_JOB_SLACK_SECONDS &&
               f.created <= since + static_cast<long long>(HAND_OFF_WAIT_SECONDS) + LOST_JOB_SLACK_SECONDS;
    }

private:
    mutable std::mutex mutex_;
    int job_ = 0;
    std::optional<JobFacts> made_;
};

// The jobs handed over, each under a number of the program's own (what a
// document's result carries), and the jobs the server is known to have made
// for the program, by number and creation time: a job looked for later is
// none of those.
class HandedOffJobs {
public:
    int Add(std::shared_ptr<HandedOffJob> job)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        jobs_[++last_] = std::move(job);
        return last_;
    }
    std::shared_ptr<HandedOffJob> Find(int ticket)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto found = jobs_.find(ticket);
        return found == jobs_.end() ? nullptr : found->second;
    }
    // Its outcome is known: it is asked about no more.
    void Settled(int ticket)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        jobs_.erase(ticket);
    }
    // Takes the job made at `created` under number `job` as the program's;
    // false when it was taken already.
    bool Claim(int job, long long created)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return claimed_.insert({job, created}).second;
    }

private:
    std::mutex mutex_;
    int last_ = 0;
    std::map<int, std::shared_ptr<HandedOffJob>> jobs_;
    std::set<std::pair<int, long long>> claimed_;
};

HandedOffJobs& Handed()
{
    // Never destroyed: a hand-off left to finish on its own thread may still
    // note its job while the program ends.
    static auto* jobs = new HandedOffJobs;
    return *jobs;
}

// What is told of a job whose number now names another job, or none.
constexpr const char* JOB_GONE = "the print server no longer has the job";

// The newest job of the user by the hand-off's title made since it began that
// is not the program's already: 0 when there is none, -1 when the server did
// not answer.
int FindLostJob(const CupsLibrary& cups, http_t* http, HandedOffJob& lost)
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
    std::vector<std::pair<int, long long>> found;
    const auto close = [&] {
        if (id > 0 && name == lost.title && made >= lost.since - LOST_JOB_SLACK_SECONDS) found.push_back({id, made});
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
    std::sort(found.rbegin(), found.rend(), [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const auto& [job, created] : found) {
        if (!Handed().Claim(job, created)) continue;
        // Known from now on as the job it is.
        const JobAnswer a = AskJob(cups, http, job);
        lost.Made(job, a.said == JobAnswer::Said::Facts ? std::optional<JobFacts>(a.facts) : std::nullopt);
        return job;
    }
    return 0;
}

// Where a job handed over stands, asked on `http`. A job whose number names
// another job now, or none, is told as gone: it may or may not have
// printed. For a hand-off that got no answer (`unsure`), the job made by it
// is looked for when its number is not known, and named once found; one
// made without its document never prints, and is the program's to cancel.
JobStatus HandedOffJobStatus(const CupsLibrary& cups, http_t* http, HandedOffJob& ours, bool unsure)
{
    int job = ours.Job();
    if (job == 0) {
        job = FindLostJob(cups, http, ours);
        if (job < 0) return {JobProgress::Going, {}};
        if (job == 0) return {JobProgress::Failed, "the print server has no job of that name: it was not printed"};
    }
    const std::string where = unsure ? "printer " + ours.queue + " (job " + JobName(ours.queue, job) + ")" : "";
    const auto at = [&where](JobStatus status) {
        status.where = where;
        return status;
    };
    const JobAnswer a = AskJob(cups, http, job);
    if (a.said == JobAnswer::Said::Nothing) return {JobProgress::Going, {}};
    if (a.said == JobAnswer::Said::NoSuchJob || !ours.Is(a.facts)) return at({JobProgress::Gone, JOB_GONE});
    const JobFacts& f = a.facts;
    if (unsure && f.documents <= 0 && (f.state == IPP_JSTATE_PENDING || f.state == IPP_JSTATE_HELD)) {
        CancelJob(cups, http, ours.queue, ours.user, job);
        return at({JobProgress::Failed, "the job reached the print server without its pages and was cancelled"});
    }
    return at(StateOf(cups, http, f));
}

// A job's state, asked on a connection that gives up when `stop` is set.
JobStatus StatusOf(int ticket, const std::atomic<bool>* stop, int* cancel)
{
    const std::shared_ptr<HandedOffJob> ours = Handed().Find(ticket);
    if (!ours) return {JobProgress::Going, {}};
    std::string error;
    const CupsLibrary* cups = Cups(error);
    if (!cups) return {JobProgress::Going, {}};
    const CupsConnection conn(*cups, STATUS_TICK_SECONDS, STATUS_SECONDS, stop, cancel);
    if (!conn.http()) return {JobProgress::Going, {}};
    const JobStatus status = HandedOffJobStatus(*cups, conn.http(), *ours, ours->unsure);
    if (status.progress != JobProgress::Going) Handed().Settled(ticket);
    return status;
}

// How a hand-off ended.
struct HandOff {
    enum class End { Taken, Refused, Unsure } end = End::Refused;
    std::string reason;
    int job = 0;
};

// The hand-off itself, on a connection of its own: the job made, then the
// document sent to it from `fd` (closed here). `ours` learns the job's
// number and facts as soon as they are known, even after the caller has
// stopped waiting.
HandOff HandOffJob(const std::string& destination, int fd, const std::string& documentName, const std::string& title,
                   const CupsJobOptions& options, const std::shared_ptr<HandedOffJob>& ours)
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
    const std::string& queue = ours->queue;
    const std::string resource = "/printers/" + queue;

    // The job, with the title and the options the queue is asked for, as
    // libcups' own hand-off makes it.
    ipp_t* create = QueueRequest(*cups, IPP_OP_CREATE_JOB, queue, ours->user);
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
    // The job as it was made, so that a later question about its number
    // knows it from another job given the same number.
    const JobAnswer facts = AskJob(*cups, conn.http(), job);
    const bool known = facts.said == JobAnswer::Said::Facts;
    ours->Made(job, known ? std::optional<JobFacts>(facts.facts) : std::nullopt);
    if (known) Handed().Claim(job, facts.facts.created);

    // The document, as the last of the job.
    ipp_t* send = QueueRequest(*cups, IPP_OP_SEND_DOCUMENT, queue, ours->user);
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
        if (again.http()) CancelJob(*cups, again.http(), queue, ours->user, job);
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
    const char* user = cups->user();
    auto ours = std::make_shared<HandedOffJob>(queue, title, user ? user : "");

    const HandOff given{HandOff::End::Unsure, CUPS_HAND_OFF_UNANSWERED, 0};
    const HandOff h =
        RunOffTheWindowThread<HandOff>(HAND_OFF_WAIT_SECONDS, [destination, fd, documentName, title, options, ours] {
            return HandOffJob(destination, fd, documentName, title, options, ours);
        }).value_or(given);
    switch (h.end) {
        case HandOff::End::Taken: {
            DocumentResult r{true, where + " (job " + JobName(queue, h.job) + ")", {}};
            r.job = Handed().Add(std::move(ours));
            return r;
        }
        case HandOff::End::Refused:
            return {false, where, h.reason};
        case HandOff::End::Unsure:
            break;
    }
    DocumentResult r{false, where, h.reason};
    r.unsure = true;
    ours->unsure = true;
    r.job = Handed().Add(std::move(ours));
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

JobStatus CupsJobStatus(int job)
{
    return StatusOf(job, nullptr, nullptr);
}

// ---- CupsJobWatch ----

struct CupsJobWatch::Shared {
    // Read by the questions under way; set once, as the watch ends.
    std::atomic<bool> stop{false};
    // Read by libcups while it connects (it takes a plain int).
    int cancelConnect = 0;
};

CupsJobWatch::CupsJobWatch() : shared_(std::make_shared<Shared>()) {}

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
        questions_[job] = worker_.Post<JobStatus>(
            [shared = shared_, job] { return StatusOf(job, &shared->stop, &shared->cancelConnect); });
    return last;
}

}  // namespace kesta
