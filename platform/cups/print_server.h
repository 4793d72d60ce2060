// The print server as the program knows it: one object, made with the
// printers and handed to what prints through it. It holds the timings of
// every question to the server, what the server answered and when (a server
// found silent is not waited on again for a while; one that answered within
// a print is not asked again before each document), the jobs handed to it
// and the hand-offs in doubt among them, and the watch that follows the jobs
// from a thread of its own. Every question has a bounded wait: a server that
// hangs makes a question fail, never the program wait without end. What a
// question left running on its thread touches is shared with it, so the
// object may go while one is under way.
#pragma once

#include <memory>
#include <string>

#include "platform/cups/job_options.h"
#include "platform/cups/paper.h"
#include "platform/cups/printer_list.h"
#include "platform/cups/server_answer.h"
#include "platform/cups/timings.h"
#include "platform/print_device.h"

namespace kesta {

struct CupsPrintServerState;
class CupsJobWatch;

class CupsPrintServer {
public:
    explicit CupsPrintServer(CupsTimings timings = {});
    // Returns at once, whatever is still under way.
    ~CupsPrintServer();
    CupsPrintServer(const CupsPrintServer&) = delete;
    CupsPrintServer& operator=(const CupsPrintServer&) = delete;

    const CupsTimings& Timings() const;

    // The printers the server lists, asked afresh (see ReadCupsPrinters),
    // as each Print and each opening of the printer setup does: what the
    // server was found to be before is forgotten, so that a server that was
    // silent a moment ago is asked again.
    CupsPrinterList ListPrinters();

    // Whether the server answers a question about the destination's queue.
    // Qt's questions about a queue go through libcups' shared connection,
    // which waits a minute on a server that hangs: ask this first. A server
    // found silent (here, or by a hand-off) or not there is taken as such
    // for a short while without being asked again.
    CupsServerAnswer Ask(const std::string& destination);

    // The destination's paper, asked from a thread of its own while the
    // caller lets window messages through, a few seconds at most.
    CupsPaper Paper(const std::string& destination);

    // Hands the PDF file to the destination as one job titled `title`: the
    // job is made (Create-Job), then the document sent to it
    // (Send-Document), from a thread of its own while the caller lets window
    // messages through. The result names the queue and the job the server
    // made, or the reason it was not taken: the server's, that it has no
    // room for the job, that the server is not running or did not answer
    // before it had the job (or was found silent a moment ago), or that the
    // CUPS library is missing. A hand-off whose answer never came once the
    // server could have the job is `unsure`: the job may still print. Either
    // way `job` is the program's number for the job, to be followed with
    // FollowJob: the job is known by the server's number together with its
    // queue, name, user and creation time, so that a job another gets under
    // the same number (a server started again gives its numbers out again)
    // is never taken for it. The file is opened before this returns, and
    // closed once its hand-off is over, whether or not it ran; removing it
    // is the caller's.
    DocumentResult Submit(const std::string& destination, const std::string& pdfPath, const std::string& title,
                          const CupsJobOptions& options);

    // Where the job handed over under `job` stands, as the server last said
    // it, at once (still going until it has answered), and a new question
    // on the watch's thread: completed is printed; aborted, cancelled or
    // stopped failed; held, or waiting on a stopped queue, waits for
    // someone; a job the server no longer has, or whose number now names
    // another job, is gone (it may not have printed); anything else (and a
    // server that cannot be asked or does not answer within a few seconds)
    // is still going. For a hand-off in doubt, the job made by it is looked
    // for when its number is not known, and `where` names the job once it
    // is found; none found is a job that was not printed.
    JobStatus FollowJob(int job);

    // A print: within it, a server that answered is not asked again before
    // each document. Each print asks afresh.
    void BeginPrint();
    void EndPrint();

private:
    // Shared with its work on other threads (print_server_state.h).
    std::shared_ptr<CupsPrintServerState> state_;
    std::unique_ptr<CupsJobWatch> watch_;
};

}  // namespace kesta
