// What the print server says of one job it holds: enough to tell whether it
// is the job the program handed over, and where it stands.
#pragma once

#include <string>

#include "platform/cups/library.h"
#include "platform/print_device.h"

namespace kesta {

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

// Asks for the facts of job `job` on `http`, as `user`: the server tells a
// job's name and owner to its owner only.
JobAnswer AskJob(const CupsLibrary& cups, http_t* http, int job, const std::string& user);

// Where a job stands by its facts: completed is printed; aborted, cancelled
// or stopped failed; held, or waiting on a stopped queue (its queue asked on
// `http`), waits for someone; anything else is still going.
JobStatus JobStateOf(const CupsLibrary& cups, http_t* http, const JobFacts& f);

}  // namespace kesta
