// A job's hand-off to the print server, on a connection of its own: the job
// made (Create-Job), then the document sent to it (Send-Document). Runs on a
// worker; the caller waits a bounded time and may stop waiting, after which
// the hand-off finishes on its own with what it holds.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/cups/handed_off_jobs.h"
#include "platform/cups/job_options.h"
#include "platform/cups/print_server_state.h"

namespace kesta {

// How a hand-off ended.
struct HandOff {
    enum class End { Taken, Refused, Unsure } end = End::Refused;
    std::string reason;
    int job = 0;
};

// The print file a hand-off sends, opened before the caller removes it (a
// hand-off given up on may still be reading it). Its descriptor is its own:
// closed by Close, or at the latest with it.
class PrintFile {
public:
    // Takes over `fd` (negative: none).
    explicit PrintFile(int fd) : fd_(fd) {}
    PrintFile(PrintFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    PrintFile& operator=(PrintFile&&) = delete;
    PrintFile(const PrintFile&) = delete;
    PrintFile& operator=(const PrintFile&) = delete;
    ~PrintFile() { Close(); }

    // Opens `path` to read; IsOpen() is false when it cannot be.
    static PrintFile Read(const std::string& path);
    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    void Close();

private:
    int fd_ = -1;
};

// Hands `document` (closed here) to `ours`'s queue. `ours` learns the job's
// number and facts as soon as they are known, and at the end whether the
// document was written whole. A server found silent within the hand-off is
// not waited on again within it: once the question about the job it made
// goes unanswered, the document is not sent, and the hand-off is in doubt
// (the job watch cancels the job once the server answers again).
HandOff HandOffJob(CupsPrintServerState& server, PrintFile& document, const std::string& documentName,
                   const CupsJobOptions& options, const std::shared_ptr<HandedOffJob>& ours);

// HandOffJob as a worker's job, holding all it works with. The document goes
// with the job: it is closed once the hand-off is over, and with the job when
// a worker drops it unrun.
std::function<HandOff()> HandOffTask(std::shared_ptr<CupsPrintServerState> server, PrintFile document,
                                     std::string documentName, CupsJobOptions options,
                                     std::shared_ptr<HandedOffJob> ours);

}  // namespace kesta
