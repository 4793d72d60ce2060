// The real printers, as the CUPS server lists them, and the jobs handed to
// them. A job is a finished PDF file; the server's answer to it is what the
// person is told, so a queue that refuses a job is never taken for one that
// printed it. Every question to the server has a bounded wait: a server that
// hangs makes a question fail, never the program wait without end.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/print_device.h"

namespace kesta {

// What a print server that cannot be asked is told as.
inline constexpr const char* CUPS_NOT_RUNNING = "the print server (CUPS) is not running or cannot be reached";
inline constexpr const char* CUPS_NO_ANSWER = "the print server (CUPS) did not answer";

enum class CupsServerAnswer {
    Answers,      // it answered, whatever it said
    Unreachable,  // it refused the connection, or the CUPS library is missing
    Silent,       // it said nothing, or took up no connection, within a few seconds
};

// Whether the server answers a question about the destination's queue, asked
// on a connection of its own with a wait of a few seconds. Qt's questions
// about a queue go through libcups' shared connection, which waits a minute
// on a server that hangs: ask this first, and ask Qt only when it answers. A
// server found silent (here, or by a job's hand-off) or not there is taken
// as such for a short while without being asked again, so that the
// documents of one print are not each held up by it.
CupsServerAnswer AskCupsServer(const std::string& destination);

struct CupsJobOptions {
    std::string media;  // the paper's name ("Letter", "A4"); "" leaves the queue's own
};

// The options a job is sent with, as name and value.
std::vector<std::pair<std::string, std::string>> CupsJobOptionList(const CupsJobOptions& options);

// Hands the PDF file to the destination as one job titled `title`. The result
// names the queue and the job the server made (its number in `job`, to be
// followed with CupsJobStatus), or the reason it was not taken: the server's,
// or that the server is not running or did not answer (or was found silent a
// moment ago: see AskCupsServer), or that the CUPS library is missing. The
// server may be silent a few seconds at a time. The file is read before this
// returns; removing it is the caller's.
DocumentResult SubmitCupsJob(const std::string& destination, const std::string& pdfPath, const std::string& title,
                             const CupsJobOptions& options);

// Where job `job` of the destination's queue stands, as the server says:
// completed is printed; aborted, cancelled or stopped failed; held, or
// waiting on a stopped queue, waits for someone; anything else (and a server
// that cannot be asked or does not answer within a few seconds) is still
// going. The reason carries the message the printer or the server gave, when
// there is one. Waits for the server: see CupsJobWatch.
JobStatus CupsJobStatus(const std::string& destination, int job);

// Asks the server about a destination's jobs from a thread of its own, so
// that the caller (the window) never waits on the server: Ask answers at
// once with what the server last said.
class CupsJobWatch {
public:
    explicit CupsJobWatch(std::string destination);
    // Ends a question under way within a fraction of a second.
    ~CupsJobWatch();
    CupsJobWatch(const CupsJobWatch&) = delete;
    CupsJobWatch& operator=(const CupsJobWatch&) = delete;

    // What the server last said about the job (still going until it has
    // answered), and a new question about it when none is under way.
    JobStatus Ask(int job);

private:
    struct Shared;
    void Work();

    std::string destination_;
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

}  // namespace kesta
