// The questions about the jobs handed over, asked from a thread of their own
// so that the caller (the window) never waits on the server: Ask answers at
// once with what the server last said.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>

#include "platform/print_device.h"
#include "platform/worker.h"

namespace kesta {

class CupsJobWatch {
public:
    // Asks the server about job `job`, giving up once `stop` is set (and
    // connecting once `cancel` is non-zero).
    using Question = std::function<JobStatus(int job, const std::atomic<bool>* stop, int* cancel)>;
    explicit CupsJobWatch(Question ask);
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

    Question ask_;
    std::shared_ptr<Shared> shared_;
    Worker worker_;
    std::map<int, std::shared_ptr<Pending<JobStatus>>> questions_;  // under way
    std::map<int, JobStatus> answers_;                              // what the server last said
};

}  // namespace kesta
