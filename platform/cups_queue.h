// The real printers, as the CUPS server lists them, and the jobs handed to
// them. A job is a finished PDF file; the server's answer to it is what the
// person is told, so a queue that refuses a job is never taken for one that
// printed it. Every question to the server has a bounded wait: a server that
// hangs makes a question fail, never the program wait without end.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/print_device.h"
#include "platform/worker.h"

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

// What a print server whose spool is full, or that takes no more jobs, is
// told as.
inline constexpr const char* CUPS_NO_ROOM = "the print server (CUPS) has no room for the job";
// A hand-off whose end got no answer: the server may have the job.
inline constexpr const char* CUPS_HAND_OFF_UNANSWERED =
    "the print server (CUPS) did not answer when the job was handed over";

// The paper a queue prints on unless told otherwise, as its driver
// description names it (the paper the desktop's print dialogs offer first).
struct CupsPaper {
    // Whether the server answered the question; a queue whose server did not
    // is drawn on Letter, and its job is refused at the hand-off.
    CupsServerAnswer answer = CupsServerAnswer::Silent;
    // Whether the server knows the destination, and whether the queue names
    // a default paper (a queue without a driver description names none).
    bool known = false;
    bool named = false;
    std::string key;  // the driver's name for it: "Letter", "A4", ...
    // The paper and the edges of its printable area, in points from the
    // lower-left corner, as the driver gives them.
    double width = 0, length = 0;
    double left = 0, bottom = 0, right = 0, top = 0;
};

// Asks the server for the destination's paper on a connection of the
// program's own, from a thread of its own: the caller lets window messages
// through meanwhile and waits a few seconds at most.
CupsPaper AskCupsPaper(const std::string& destination);

// Hands the PDF file to the destination as one job titled `title`: the job is
// made (Create-Job), then the document sent to it (Send-Document), on a
// connection of the program's own, from a thread of its own while the caller
// lets window messages through. The result names the queue and the job the
// server made, or the reason it was not taken: the server's, that it has no
// room for the job, that the server is not running or did not answer before
// it had the job (or was found silent a moment ago: see AskCupsServer), or
// that the CUPS library is missing. A hand-off whose answer never came once
// the server could have the job is `unsure`: the job may still print. Either
// way `job` is the program's number for the job, to be followed with
// CupsJobStatus: the job is known by the server's number together with its
// queue, name, user and creation time, so that a job another gets under the
// same number (a server started again gives its numbers out again) is never
// taken for it. The file is read before this returns; removing it is the
// caller's.
DocumentResult SubmitCupsJob(const std::string& destination, const std::string& pdfPath, const std::string& title,
                             const CupsJobOptions& options);

// Where the job handed over under `job` stands, as the server says:
// completed is printed; aborted, cancelled or stopped failed; held, or
// waiting on a stopped queue, waits for someone; a job the server no longer
// has, or whose number now names another job, is gone (it may not have
// printed); anything else (and a server that cannot be asked or does not
// answer within a few seconds) is still going. The reason carries the
// message the printer or the server gave, when there is one. For a hand-off
// whose answer never came, the job made by it is looked for (by its title,
// the user and the time) when its number is not known, and `where` names the
// job once it is found; none found is a job that was not printed (an empty
// one the hand-off left behind is cancelled). Waits for the server: see
// CupsJobWatch.
JobStatus CupsJobStatus(int job);

// Asks the server about jobs handed over from a thread of its own, so
// that the caller (the window) never waits on the server: Ask answers at
// once with what the server last said.
class CupsJobWatch {
public:
    CupsJobWatch();
    // Returns at once: a question under way ends on its own thread within a
    // fraction of a second, and nothing waits for it.
    ~CupsJobWatch();
    CupsJobWatch(const CupsJobWatch&) = delete;
    CupsJobWatch& operator=(const CupsJobWatch&) = delete;

    // What the server last said about the job (still going until it has
    // answered), and a new question about it when none is under way.
    JobStatus Ask(int job);

private:
    struct Shared;

    std::shared_ptr<Shared> shared_;
    Worker worker_;
    std::map<int, std::shared_ptr<Pending<JobStatus>>> questions_;  // under way
    std::map<int, JobStatus> answers_;                              // what the server last said
};

}  // namespace kesta
