// A job's hand-off: the options it asks the queue for, and the print file it
// sends, which is closed whatever becomes of the job: its hand-off over, or
// dropped unrun by a worker that ends before it begins.
#include "platform/cups/hand_off.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/cups/print_server_state.h"
#include "platform/worker.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

// The pages are drawn in the orientation they print in: a job asks for its
// paper and for no turn.
TEST(CupsJobOptions, AskForThePaperAndNoOrientation)
{
    using Options = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(CupsJobOptionList({"A4"}), (Options{{"media", "A4"}}));
    EXPECT_EQ(CupsJobOptionList({""}), Options{});
}

// A print file made of a pipe's write end: the read end tells whether it is
// still open somewhere (nothing to read yet) or closed (the end of the data).
class WatchedFile {
public:
    WatchedFile()
    {
        int ends[2] = {-1, -1};
        EXPECT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
        read_ = ends[0];
        write_ = ends[1];
    }
    ~WatchedFile()
    {
        ::close(read_);
        if (write_ >= 0) ::close(write_);
    }
    WatchedFile(const WatchedFile&) = delete;
    WatchedFile& operator=(const WatchedFile&) = delete;

    PrintFile Take() { return PrintFile(std::exchange(write_, -1)); }
    bool Closed() const
    {
        char c = 0;
        return ::read(read_, &c, 1) == 0;
    }

private:
    int read_ = -1;
    int write_ = -1;
};

class CupsHandOffTask : public ::testing::Test {
protected:
    std::shared_ptr<CupsPrintServerState> server_ = std::make_shared<CupsPrintServerState>();
    std::shared_ptr<HandedOffJob> ours_ = std::make_shared<HandedOffJob>("ok", "Full calendar", "user", 60, 10);
    WatchedFile file_;
};

TEST_F(CupsHandOffTask, ThePrintFileIsClosedWhenAWorkerDropsTheJobUnrun)
{
    auto worker = std::make_unique<Worker>();
    // The worker is held by a job before it, so the hand-off waits its turn.
    std::promise<void> release;
    worker->Post<int>([held = release.get_future().share()] {
        held.wait();
        return 0;
    });
    worker->Post<HandOff>(HandOffTask(server_, file_.Take(), "calendar.pdf", {}, ours_));
    EXPECT_FALSE(file_.Closed()) << "the job waiting its turn holds the file";
    // The worker ends first: the hand-off never begins.
    worker.reset();
    EXPECT_TRUE(file_.Closed());
    release.set_value();
}

TEST_F(CupsHandOffTask, ThePrintFileIsClosedOnceItsHandOffIsOver)
{
    // No server where libcups is told to look: the hand-off is refused at
    // once, without sending the document.
    const test::TempDir dir;
    const test::ScopedEnv noServer("CUPS_SERVER", dir.File("cups.sock"));
    Worker worker;
    const std::optional<HandOff> h =
        worker.Run<HandOff>(0, HandOffTask(server_, file_.Take(), "calendar.pdf", {}, ours_));
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->end, HandOff::End::Refused) << h->reason;
    EXPECT_TRUE(file_.Closed());
    EXPECT_FALSE(ours_->PagesMayStillCome()) << "the hand-off is over, without the document";
}

}  // namespace
}  // namespace kesta
