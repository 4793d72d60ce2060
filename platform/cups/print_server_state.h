// What the print server object shares with its questions and hand-offs on
// other threads, so that they may outlive the object when the program ends
// under them.
#pragma once

#include "platform/cups/answer_memory.h"
#include "platform/cups/handed_off_jobs.h"
#include "platform/cups/timings.h"

namespace kesta {

struct CupsPrintServerState {
    CupsTimings timings;
    CupsAnswerMemory memory;
    HandedOffJobs jobs;
};

}  // namespace kesta
