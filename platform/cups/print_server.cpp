#include "platform/cups/print_server.h"

#include <atomic>
#include <optional>
#include <utility>

#include "platform/cups/answer_memory.h"
#include "platform/cups/connection.h"
#include "platform/cups/hand_off.h"
#include "platform/cups/job_watch.h"
#include "platform/cups/print_server_state.h"
#include "platform/cups/requests.h"
#include "platform/worker.h"

namespace kesta {

namespace {

// A job's state, asked on a connection that gives up when `stop` is set.
JobStatus StatusOf(CupsPrintServerState& server, int ticket, const std::atomic<bool>* stop, int* cancel)
{
    const std::shared_ptr<HandedOffJob> ours = server.jobs.Find(ticket);
    if (!ours) return {JobProgress::Going, {}};
    std::string error;
    const CupsLibrary* cups = Cups(error);
    if (!cups) return {JobProgress::Going, {}};
    const CupsConnection conn(*cups, server.timings.tickSeconds, server.timings.statusSeconds, stop, cancel,
                              server.timings.connectMs);
    if (!conn.http()) return {JobProgress::Going, {}};
    const JobStatus status = HandedOffJobStatus(*cups, conn.http(), *ours, server.jobs);
    if (status.progress != JobProgress::Going) server.jobs.Settled(ticket);
    return status;
}

}  // namespace

CupsPrintServer::CupsPrintServer(CupsTimings timings) : state_(std::make_shared<CupsPrintServerState>())
{
    state_->timings = timings;
}

CupsPrintServer::~CupsPrintServer() = default;

const CupsTimings& CupsPrintServer::Timings() const
{
    return state_->timings;
}

CupsPrinterList CupsPrintServer::ListPrinters()
{
    state_->memory.Forget();
    return ReadCupsPrinters(state_->timings);
}

CupsServerAnswer CupsPrintServer::Ask(const std::string& destination)
{
    return ProbeCupsServer(destination, state_->timings, state_->memory);
}

CupsPaper CupsPrintServer::Paper(const std::string& destination)
{
    // A server found silent or not there a moment ago is not asked again:
    // a report asks for its paper many times.
    std::string error;
    const CupsLibrary* cups = Cups(error);
    CupsPaper unanswered;
    unanswered.answer = CupsServerAnswer::Unreachable;
    if (!cups) return unanswered;
    const std::string key = CupsAnswerMemory::Key(*cups);
    const auto found = state_->memory.Found(key, state_->timings.silentMemorySeconds);
    if (found && *found != CupsServerAnswer::Answers) {
        unanswered.answer = *found;
        return unanswered;
    }
    const auto paper = RunOffTheWindowThread<CupsPaper>(
        state_->timings.paperWaitSeconds,
        [state = state_, destination] { return AskPaper(destination, state->timings, state->memory); });
    if (paper) return *paper;
    // Given up on, the question is a server gone silent, whatever it
    // answered before: the next question does not wait on it again.
    state_->memory.Remember(key, CupsServerAnswer::Silent);
    return CupsPaper{};
}

DocumentResult CupsPrintServer::Submit(const std::string& destination, const std::string& pdfPath,
                                       const std::string& title, const CupsJobOptions& options)
{
    // An instance is the queue with saved options; the job goes to the queue.
    const std::string queue = QueueOf(destination);
    const std::string where = "printer " + destination;
    std::string error;
    const CupsLibrary* cups = Cups(error);
    if (!cups) return {false, where, error};
    // Opened here: the caller removes the file once this returns, and a
    // hand-off given up on may still be reading it.
    PrintFile document = PrintFile::Read(pdfPath);
    if (!document.IsOpen()) return {false, where, "the print file cannot be read"};
    const std::size_t slash = pdfPath.rfind('/');
    const std::string documentName = slash == std::string::npos ? pdfPath : pdfPath.substr(slash + 1);
    const char* user = cups->user();
    const CupsTimings& t = state_->timings;
    auto ours =
        std::make_shared<HandedOffJob>(queue, title, user ? user : "", t.lostJobSlackSeconds, t.handOffWaitSeconds);

    const std::optional<HandOff> handedOff = RunOffTheWindowThread<HandOff>(
        t.handOffWaitSeconds, HandOffTask(state_, std::move(document), documentName, options, ours));
    // Given up on, the server may have the job, and is silent.
    if (!handedOff) state_->memory.Remember(CupsAnswerMemory::Key(*cups), CupsServerAnswer::Silent);
    const HandOff h = handedOff.value_or(HandOff{HandOff::End::Unsure, CUPS_HAND_OFF_UNANSWERED, 0});
    switch (h.end) {
        case HandOff::End::Taken: {
            DocumentResult r{true, where + " (job " + JobName(queue, h.job) + ")", {}};
            r.job = state_->jobs.Add(std::move(ours));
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
    r.job = state_->jobs.Add(std::move(ours));
    return r;
}

JobStatus CupsPrintServer::FollowJob(int job)
{
    // Asked from a worker: a server that hangs must not hold up the window.
    if (!watch_)
        watch_ =
            std::make_unique<CupsJobWatch>([state = state_](int ticket, const std::atomic<bool>* stop, int* cancel) {
                return StatusOf(*state, ticket, stop, cancel);
            });
    return watch_->Ask(job);
}

void CupsPrintServer::BeginPrint()
{
    state_->memory.BeginPrint();
}

void CupsPrintServer::EndPrint()
{
    state_->memory.EndPrint();
}

}  // namespace kesta
