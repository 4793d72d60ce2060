// Work done away from the window thread.
//
// The window thread never waits on a server: a call that may (a mail
// transfer, a question to the print server, a job's hand-off) runs on a
// worker while the window thread goes on, either letting the window's
// messages through until the answer is back (Run) or going on at once and
// collecting the answer later from its own event loop (Post). The answer is
// always taken on the window thread. A worker that is still busy when its
// owner ends is left to finish on its own: the end of the program never
// waits for it, so everything a job touches must be its own (captured by
// value or shared) or never destroyed, unless the job runs without a bound.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace kesta {

// How often the window's messages are let through while it waits on a worker.
inline constexpr int WORKER_FRAME_MS = 20;

// A job's answer, taken on the window thread once the worker has it.
template <typename T>
class Pending {
public:
    bool Ready() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return value_.has_value();
    }
    // The answer once Ready; nothing before.
    std::optional<T> Take()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        std::optional<T> taken = std::move(value_);
        value_.reset();
        return taken;
    }

private:
    friend class Worker;
    mutable std::mutex mutex_;
    std::condition_variable done_;
    std::optional<T> value_;
};

// One thread that carries its owner's jobs, one after the other in the
// order given, so a run of jobs pays for one thread. Without a thread to be
// had, each job runs on the caller's thread, waiting.
class Worker {
public:
    Worker();
    // Returns at once: a job under way finishes on its own, its answer
    // dropped, and the jobs not yet begun are not run.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Runs `job` on the worker while the caller lets the window's messages
    // through once a frame, and waits `boundSeconds` at most (0: as long as
    // the job takes; such a job must have bounds of its own, and may then
    // use what the caller holds). Nothing when the bound passed first.
    template <typename T>
    std::optional<T> Run(double boundSeconds, std::function<T()> job)
    {
        auto pending = Post<T>(std::move(job));
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                   std::chrono::duration<double>(boundSeconds));
        std::unique_lock<std::mutex> lock(pending->mutex_);
        while (!pending->done_.wait_for(lock, std::chrono::milliseconds(WORKER_FRAME_MS),
                                        [&pending] { return pending->value_.has_value(); })) {
            if (boundSeconds > 0 && std::chrono::steady_clock::now() >= deadline) return std::nullopt;
            lock.unlock();
            LetWindowMessagesThrough();
            lock.lock();
        }
        std::optional<T> value = std::move(pending->value_);
        return value;
    }

    // Hands `job` to the worker and returns at once; the caller takes the
    // answer from the Pending when it is ready (from its event loop, say).
    template <typename T>
    std::shared_ptr<Pending<T>> Post(std::function<T()> job)
    {
        auto pending = std::make_shared<Pending<T>>();
        Give([pending, job = std::move(job)] {
            T value = job();
            const std::lock_guard<std::mutex> lock(pending->mutex_);
            pending->value_ = std::move(value);
            pending->done_.notify_all();
        });
        return pending;
    }

private:
    struct Shared;
    // Queues the job for the thread (started at the first job), or runs it
    // here when no thread can be had.
    void Give(std::function<void()> job);
    static void Serve(const std::shared_ptr<Shared>& shared);
    static void LetWindowMessagesThrough();

    std::shared_ptr<Shared> shared_;
    bool started_ = false;
};

// Runs one job on a worker of its own: see Worker::Run.
template <typename T>
std::optional<T> RunOffTheWindowThread(double boundSeconds, std::function<T()> job)
{
    Worker worker;
    return worker.Run<T>(boundSeconds, std::move(job));
}

}  // namespace kesta
