// Work done away from the window thread: the window thread lets its messages
// through while it waits, a bound gives up on a job without waiting for it,
// and the end of a worker never waits for a job under way.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/services.h"
#include "platform/worker.h"

namespace kesta {
namespace {

// A pump that lets a job on the worker end once the window thread has let
// its messages through: a caller that waited without pumping would never
// see the answer.
class ReleasingPump : public IEventPump {
public:
    void ProcessEvents() override
    {
        if (++pumps == 1) release.set_value();
    }
    void SleepMs(int) override {}
    int pumps = 0;
    std::promise<void> release;
};

class WorkerTest : public ::testing::Test {
protected:
    WorkerTest() : scope_(Set(pump_)) {}
    static PlatformServices Set(ReleasingPump& pump)
    {
        PlatformServices s = Services();
        s.eventPump = &pump;
        return s;
    }
    ReleasingPump pump_;

private:
    ServicesScope scope_;
};

TEST_F(WorkerTest, TheAnswerComesBackWhileTheWindowsMessagesAreLetThrough)
{
    auto released = std::make_shared<std::shared_future<void>>(pump_.release.get_future().share());
    Worker worker;
    const std::optional<int> answer = worker.Run<int>(0, [released] {
        released->wait();
        return 42;
    });
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, 42);
    EXPECT_GE(pump_.pumps, 1);
}

TEST_F(WorkerTest, ABoundThatPassesGivesUpAndTheWorkersEndDoesNotWaitForTheJob)
{
    auto hold = std::make_shared<std::promise<void>>();
    auto held = std::make_shared<std::shared_future<void>>(hold->get_future().share());
    auto finished = std::make_shared<std::promise<int>>();
    std::future<int> finishedAnswer = finished->get_future();
    {
        Worker worker;
        const std::optional<int> answer = worker.Run<int>(0.05, [held, finished] {
            held->wait();
            finished->set_value(7);
            return 7;
        });
        EXPECT_FALSE(answer.has_value());
    }  // the job is still held here: the worker's end returned all the same
    hold->set_value();
    EXPECT_EQ(finishedAnswer.get(), 7) << "a job given up on finishes on its own";
}

TEST_F(WorkerTest, PostedJobsRunInTurnOnOneThreadAndAreTakenWhenReady)
{
    Worker worker;
    auto seen = std::make_shared<std::vector<std::pair<int, std::thread::id>>>();
    auto mutex = std::make_shared<std::mutex>();
    std::vector<std::shared_ptr<Pending<int>>> pending;
    for (int i = 0; i < 3; ++i)
        pending.push_back(worker.Post<int>([seen, mutex, i] {
            const std::lock_guard<std::mutex> lock(*mutex);
            seen->push_back({i, std::this_thread::get_id()});
            return i * 10;
        }));
    // A job run to its end after them: the worker takes them in turn.
    ASSERT_TRUE(worker.Run<bool>(0, [] { return true; }).has_value());
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(pending[i]->Ready());
        EXPECT_EQ(pending[i]->Take(), i * 10);
        EXPECT_FALSE(pending[i]->Take().has_value()) << "an answer is taken once";
    }
    ASSERT_EQ(seen->size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ((*seen)[i].first, i);
        EXPECT_EQ((*seen)[i].second, (*seen)[0].second);
    }
    EXPECT_NE((*seen)[0].second, std::this_thread::get_id());
}

}  // namespace
}  // namespace kesta
