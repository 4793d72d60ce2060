/*
 * Runs a Worker's jobs in order on one detached thread that shares the queue, lock and signal with
 * the Worker through a shared pointer, so the thread can outlive its owner. Give starts the thread
 * at the first job, and the destructor sets stop and empties the queue.
 */
#include "platform/worker.h"

#include <system_error>
#include <thread>

#include "platform/services.h"

namespace kesta {

struct Worker::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> jobs;
    bool stop = false;
};

Worker::Worker() : shared_(std::make_shared<Shared>()) {}

Worker::~Worker()
{
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->stop = true;
        shared_->jobs.clear();
    }
    shared_->changed.notify_all();
}

void Worker::Give(std::function<void()> job)
{
    bool start = false;
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        start = !started_;
        shared_->jobs.push_back(std::move(job));
    }
    if (start) {
        try {
            // The thread's own copy of the shared pointer keeps the queue alive after the Worker
            // is destroyed.
            std::thread([shared = shared_] { Serve(shared); }).detach();
            started_ = true;
        } catch (const std::system_error&) {
            // No thread to be had: the work is done here, waiting.
            std::deque<std::function<void()>> jobs;
            {
                const std::lock_guard<std::mutex> lock(shared_->mutex);
                // The queued jobs are taken out under the lock and run here, outside it, in order.
                jobs.swap(shared_->jobs);
            }
            for (auto& j : jobs) j();
            return;
        }
    }
    shared_->changed.notify_all();
}

void Worker::Serve(const std::shared_ptr<Shared>& shared)
{
    std::unique_lock<std::mutex> lock(shared->mutex);
    for (;;) {
        shared->changed.wait(lock, [&shared] { return shared->stop || !shared->jobs.empty(); });
        if (shared->stop) return;
        std::function<void()> job = std::move(shared->jobs.front());
        shared->jobs.pop_front();
        lock.unlock();
        job();
        // Dropped before relocking, so a captured value's destructor runs without the lock held.
        job = nullptr;  // what the job held goes with it, here
        lock.lock();
    }
}

void Worker::LetWindowMessagesThrough()
{
    if (IEventPump* pump = Services().eventPump) pump->ProcessEvents();
}

}  // namespace kesta
