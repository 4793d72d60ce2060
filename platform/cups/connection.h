// A connection of the program's own to the print server, so that its waits
// are ours to bound: libcups' shared connection waits a minute on a server
// that hangs.
#pragma once

#include <atomic>
#include <chrono>
#include <optional>

#include "platform/cups/library.h"

namespace kesta {

class CupsConnection {
public:
    // The server may be silent `tick` seconds at a time, `limit` seconds in
    // all (0: no limit beyond the tick), and no longer once `stop` is set;
    // connecting gives up after `connectMs` or when `cancel` becomes non-zero.
    CupsConnection(const CupsLibrary& cups, double tick, double limit, const std::atomic<bool>* stop = nullptr,
                   int* cancel = nullptr, int connectMs = 5000)
        : cups_(cups), stop_(stop)
    {
        const auto start = Clock::now();
        if (limit > 0)
            deadline_ = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limit));
        http_ = cups.connect(cups.server(), cups.port(), nullptr, AF_UNSPEC, cups.encryption(), 1, connectMs, cancel);
        refused_ = !http_ && Clock::now() - start < std::chrono::milliseconds(connectMs);
        if (http_) cups.setTimeout(http_, tick, &CupsConnection::KeepWaiting, this);
    }
    ~CupsConnection()
    {
        if (http_) cups_.close(http_);
    }
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    http_t* http() const { return http_; }
    // Not made, and refused at once (nothing listens), as opposed to never
    // taken up within the time given.
    bool Refused() const { return refused_; }
    bool TimedOut() const { return timedOut_; }

private:
    using Clock = std::chrono::steady_clock;

    static int KeepWaiting(http_t*, void* data)
    {
        auto* c = static_cast<CupsConnection*>(data);
        if ((c->stop_ && c->stop_->load()) || !c->deadline_ || Clock::now() >= *c->deadline_) {
            c->timedOut_ = true;
            return 0;
        }
        return 1;
    }

    const CupsLibrary& cups_;
    http_t* http_ = nullptr;
    const std::atomic<bool>* stop_ = nullptr;
    std::optional<Clock::time_point> deadline_;
    bool refused_ = false;
    bool timedOut_ = false;
};

}  // namespace kesta
