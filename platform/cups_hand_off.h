// A job's hand-off to the print server, on a connection of its own: the job
// made (Create-Job), then the document sent to it (Send-Document). Runs on a
// worker; the caller waits a bounded time and may stop waiting, after which
// the hand-off finishes on its own with what it holds.
#pragma once

#include <memory>
#include <string>

#include "platform/cups_handed_off_jobs.h"
#include "platform/cups_queue.h"
#include "platform/cups_server_answers.h"
#include "platform/cups_timings.h"

namespace kesta {

// How a hand-off ended.
struct HandOff {
    enum class End { Taken, Refused, Unsure } end = End::Refused;
    std::string reason;
    int job = 0;
};

// What a hand-off works with, shared with the print server that started it,
// so that it outlives the server when the program ends under it.
struct CupsServerState {
    CupsTimings timings;
    CupsServerMemory memory;
    HandedOffJobs jobs;
};

// Hands the document in `fd` (closed here) to `ours`'s queue. `ours` learns
// the job's number and facts as soon as they are known, and at the end
// whether the document was written whole. A server found silent within the
// hand-off is not waited on again within it: once the question about the job
// it made goes unanswered, the document is not sent, and the hand-off is in
// doubt (the job watch cancels the job once the server answers again).
HandOff HandOffJob(CupsServerState& server, int fd, const std::string& documentName, const CupsJobOptions& options,
                   const std::shared_ptr<HandedOffJob>& ours);

}  // namespace kesta
