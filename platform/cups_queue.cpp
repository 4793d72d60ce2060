#include "platform/cups_queue.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/cups_library.h"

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
constexpr int CONNECT_MS = 5000;
constexpr int PROBE_CONNECT_MS = 3000;
// How long a server found silent (or not there) is taken as still so: the
// documents of one print follow each other within that, so they are not each
// held up by it, and a print a little later asks it again.
constexpr double SILENT_MEMORY_SECONDS = 10;

// A connection of its own to the server, so that its waits are ours to
// bound: libcups' shared connection waits a minute on a server that hangs.
class Connection {
public:
    // The server may be silent `tick` seconds at a time, `limit` seconds in
    // all (0: no limit beyond the tick), and no longer once `stop` is set;
    // connecting gives up after `connectMs` or when `cancel` becomes non-zero.
    Connection(const CupsLibrary& cups, double tick, double limit, const std::atomic<bool>* stop = nullptr,
               int* cancel = nullptr, int connectMs = CONNECT_MS)
        : cups_(cups), stop_(stop)
    {
        if (limit > 0)
            deadline_ =
                Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limit));
        http_ = cups.connect(cups.server(), cups.port(), nullptr, AF_UNSPEC, cups.encryption(), 1, connectMs, cancel);
        if (http_) cups.setTimeout(http_, tick, &Connection::KeepWaiting, this);
    }
    ~Connection()
    {
        if (http_) cups_.close(http_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* http() const { return http_; }
    bool TimedOut() const { return timedOut_; }

private:
    static int KeepWaiting(http_t*, void* data)
    {
        auto* c = static_cast<Connection*>(data);
        if ((c->stop_ && c->stop_->load()) || !c->deadline_ || Clock::now() >= *c->deadline_) {
            c->timedOut_ = true;
            return 0;
        }
        return 1;
    }

    const CupsLibrary& cups_;
    http_t* http_ = nullptr;
    const std::atomic<bool>* stop_ = nullptr;
    std::optional<Clock::time_point> deadline_;
    bool timedOut_ = false;
};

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

// A job's state, asked on a connection that gives up when `stop` is set.
JobStatus StatusOf(const std::string& destination, int job, const std::atomic<bool>* stop, int* cancel)
{
    std::string error;
    const CupsLibrary* cups = Cups(error);
    if (!cups) return {JobProgress::Going, {}};
    const Connection conn(*cups, STATUS_TICK_SECONDS, STATUS_SECONDS, stop, cancel);
    if (!conn.http()) return {JobProgress::Going, {}};
    const std::string queue = destination.substr(0, destination.find('/'));
    ipp_t* j = Ask(*cups, conn.http(), IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", "/jobs/" + std::to_string(job),
                   {"job-state", "job-printer-state-message"});
    if (!j) return {JobProgress::Going, {}};
    const int state = Enum(*cups, j, "job-state");
    const std::string jobMessage = Text(*cups, j, "job-printer-state-message");
    cups->deleteIpp(j);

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
    ipp_t* q = Ask(*cups, conn.http(), IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", "/printers/" + queue,
                   {"printer-state", "printer-state-message"});
    const bool stopped = Enum(*cups, q, "printer-state") == IPP_PSTATE_STOPPED;
    const std::string queueMessage = Text(*cups, q, "printer-state-message");
    if (q) cups->deleteIpp(q);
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
    static SilentServers servers;
    return servers;
}

}  // namespace

CupsServerAnswer AskCupsServer(const std::string& destination)
{
    std::string error;
    const CupsLibrary* cups = Cups(error);
    if (!cups) return CupsServerAnswer::Unreachable;
    const std::string key = SilentServers::Key(*cups);
    if (const auto found = Silence().Found(key)) return *found;
    const auto start = Clock::now();
    const Connection conn(*cups, STATUS_TICK_SECONDS, PROBE_SECONDS, nullptr, nullptr, PROBE_CONNECT_MS);
    if (!conn.http()) {
        // Refused at once, it is not there; a connection that was never
        // taken up within the whole wait is a server that does not answer.
        const CupsServerAnswer answer = Clock::now() - start < std::chrono::milliseconds(PROBE_CONNECT_MS)
                                            ? CupsServerAnswer::Unreachable
                                            : CupsServerAnswer::Silent;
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
    // Asked first whether it answers at all (a server found silent a moment
    // ago is not waited on again): when the hand-off's first question, the
    // queue's name, gets no answer, libcups asks again on its own shared
    // connection, which waits a minute and more on a server that hangs.
    if (AskCupsServer(destination) == CupsServerAnswer::Silent) return {false, where, CUPS_NO_ANSWER};
    const std::string key = SilentServers::Key(*cups);
    const Connection conn(*cups, SUBMIT_SILENCE_SECONDS, 0);
    // libcups would say only what connecting said ("No such file or directory").
    if (!conn.http()) return {false, where, CUPS_NOT_RUNNING};

    cups_option_t* opts = nullptr;
    int n = 0;
    for (const auto& [name, value] : CupsJobOptionList(options))
        n = cups->addOption(name.c_str(), value.c_str(), n, &opts);
    const int job = cups->printFile(conn.http(), queue.c_str(), pdfPath.c_str(), title.c_str(), n, opts);
    cups->freeOptions(n, opts);

    // 0 is no job: the server refused it or could not be asked.
    if (job == 0) {
        if (conn.TimedOut()) {
            Silence().Remember(key, CupsServerAnswer::Silent);
            return {false, where, CUPS_NO_ANSWER};
        }
        if (cups->lastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) return {false, where, CUPS_NOT_RUNNING};
        const char* why = cups->lastErrorString();
        std::string reason = why && *why ? why : cups->errorString(cups->lastError());
        if (reason.empty()) reason = "the printer did not take the job";
        return {false, where, reason};
    }
    DocumentResult r{true, where + " (job " + queue + "-" + std::to_string(job) + ")", {}};
    r.job = job;
    return r;
}

JobStatus CupsJobStatus(const std::string& destination, int job)
{
    return StatusOf(destination, job, nullptr, nullptr);
}

// ---- CupsJobWatch ----

struct CupsJobWatch::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<int> asked;            // questions not yet put to the server
    std::map<int, JobStatus> answers;  // what the server last said
    std::atomic<bool> stop{false};
    // Read by libcups while it connects (it takes a plain int); set once, as
    // the watch ends.
    int cancelConnect = 0;
};

CupsJobWatch::CupsJobWatch(std::string destination)
    : destination_(std::move(destination)), shared_(std::make_shared<Shared>())
{
}

CupsJobWatch::~CupsJobWatch()
{
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->stop = true;
        shared_->cancelConnect = 1;
    }
    shared_->wake.notify_all();
    if (worker_.joinable()) worker_.join();
}

JobStatus CupsJobWatch::Ask(int job)
{
    JobStatus last{JobProgress::Going, {}};
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        if (const auto a = shared_->answers.find(job); a != shared_->answers.end()) last = a->second;
        if (std::find(shared_->asked.begin(), shared_->asked.end(), job) == shared_->asked.end())
            shared_->asked.push_back(job);
        if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    }
    shared_->wake.notify_one();
    return last;
}

void CupsJobWatch::Work()
{
    Shared& s = *shared_;
    for (;;) {
        std::vector<int> jobs;
        {
            std::unique_lock<std::mutex> lock(s.mutex);
            s.wake.wait(lock, [&s] { return s.stop.load() || !s.asked.empty(); });
            if (s.stop) return;
            jobs.swap(s.asked);
        }
        for (const int job : jobs) {
            const JobStatus now = StatusOf(destination_, job, &s.stop, &s.cancelConnect);
            if (s.stop) return;
            const std::lock_guard<std::mutex> lock(s.mutex);
            s.answers[job] = now;
        }
    }
}

}  // namespace kesta
