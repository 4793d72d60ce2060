#include "platform/cups/job_watch.h"

#include <utility>

namespace kesta {

struct CupsJobWatch::Shared {
    // Read by the questions under way; set once, as the watch ends.
    std::atomic<bool> stop{false};
    // Read by libcups while it connects (it takes a plain int).
    int cancelConnect = 0;
};

CupsJobWatch::CupsJobWatch(Question ask) : ask_(std::move(ask)), shared_(std::make_shared<Shared>()) {}

CupsJobWatch::~CupsJobWatch()
{
    shared_->stop = true;
    shared_->cancelConnect = 1;
    // The worker is not waited for: a question under way gives up within a
    // tick on its own, and libcups may reconnect before it looks again; the
    // program's end must not wait for that.
}

JobStatus CupsJobWatch::Ask(int job)
{
    for (auto q = questions_.begin(); q != questions_.end();) {
        if (auto answer = q->second->Take()) {
            answers_[q->first] = *answer;
            q = questions_.erase(q);
        } else {
            ++q;
        }
    }
    JobStatus last{JobProgress::Going, {}};
    if (const auto a = answers_.find(job); a != answers_.end()) last = a->second;
    if (!questions_.contains(job))
        questions_[job] = worker_.Post<JobStatus>(
            [ask = ask_, shared = shared_, job] { return ask(job, &shared->stop, &shared->cancelConnect); });
    return last;
}

}  // namespace kesta
