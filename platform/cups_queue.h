// The real printers, as the CUPS server lists them, and the jobs handed to
// them. A job is a finished PDF file; the server's answer to it is what the
// person is told, so a queue that refuses a job is never taken for one that
// printed it.
#pragma once

#include <string>
#include <vector>

#include "platform/print_device.h"

namespace kesta {

struct CupsQueues {
    // "queue" or "queue/instance", in the server's order.
    std::vector<std::string> names;
    // The user's default destination, "" when there is none.
    std::string defaultName;
};

// The destinations of the CUPS server libcups is set to (CUPS_SERVER, the
// user's client.conf, else the local scheduler); none when it cannot be reached.
CupsQueues ListCupsQueues();

struct CupsJobOptions {
    std::string media;  // the paper's name ("Letter", "A4"); "" leaves the queue's own
    bool landscape = false;
};

// Hands the PDF file to the destination as one job titled `title`. The result
// names the queue and the job the server made (its number in `job`, to be
// followed with CupsJobStatus), or the server's reason for refusing it. The
// file is read before this returns; removing it is the caller's.
DocumentResult SubmitCupsJob(const std::string& destination, const std::string& pdfPath, const std::string& title,
                             const CupsJobOptions& options);

// Where job `job` of the destination's queue stands, as the server says:
// completed is printed; aborted, cancelled or stopped failed; held, or
// waiting on a stopped queue, waits for someone; anything else (and a server
// that cannot be asked) is still going. The reason carries the message the
// printer or the server gave, when there is one.
JobStatus CupsJobStatus(const std::string& destination, int job);

}  // namespace kesta
