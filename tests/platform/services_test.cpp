#include <gtest/gtest.h>

#include <vector>

#include "platform/scripted_services.h"

namespace kesta {
namespace {

TEST(Services, ScriptedMessageBoxRecordsAndAnswers)
{
    ScriptedPlatform p;
    p.messages.QueueAnswer(ANSWER_NO);
    EXPECT_EQ(MsgBox("Erase?", MSG_YES_NO + MSG_QUESTION + MSG_DEFAULT_BUTTON2, "Title"), ANSWER_NO);
    // Queue empty: the default button answers.
    EXPECT_EQ(MsgBox("Again?", MSG_YES_NO + MSG_QUESTION + MSG_DEFAULT_BUTTON2), ANSWER_NO);
    EXPECT_EQ(MsgBox("Sure?", MSG_YES_NO_CANCEL), ANSWER_YES);
    ASSERT_EQ(p.messages.asked.size(), 3u);
    EXPECT_EQ(p.messages.asked[0].text, "Erase?");
    EXPECT_EQ(p.messages.asked[0].style, 4 + 32 + 256);
    EXPECT_EQ(p.messages.asked[0].title, "Title");
    EXPECT_EQ(p.messages.asked[1].title, "Kesta for Windows rev 4.0");
}

TEST(Services, PauseSleepsInTenthsAndPumps)
{
    struct Case {
        double seconds;
        int sleeps;
    } cases[] = {{0.1, 1}, {0.25, 2}, {0, 0}, {1, 10}, {-1, 0}};
    for (const auto& c : cases) {
        ScriptedPlatform p;
        Pause(c.seconds);
        EXPECT_EQ(p.pump.sleeps, c.sleeps) << c.seconds;
        EXPECT_EQ(p.pump.pumps, c.sleeps) << c.seconds;
    }
}

// A frame (16 ms) must pass between two passes of window messages, counted
// from the pacer's start and then from the last pass; the end always passes,
// and the windows catch up right before every pass.
TEST(Services, FramePacerPumpsAtMostOnceAFrameAndAtTheEnd)
{
    ScriptedPlatform p;
    p.clock.monotonicMs = 100;
    std::vector<int> caughtUpAfterPumps;
    FramePacer pacer([&] { caughtUpAfterPumps.push_back(p.pump.pumps); });
    const struct {
        long long ms;
        bool pumps;
    } steps[] = {{100, false}, {105, false}, {115, false}, {116, true}, {131, false},
                 {132, true},  {500, true},  {501, false}, {515, false}};
    int pumps = 0;
    for (const auto& step : steps) {
        p.clock.monotonicMs = step.ms;
        EXPECT_EQ(pacer.Step(), step.pumps) << step.ms;
        pumps += step.pumps;
        EXPECT_EQ(p.pump.pumps, pumps) << step.ms;
    }
    pacer.Finish();
    EXPECT_EQ(p.pump.pumps, pumps + 1);
    EXPECT_EQ(caughtUpAfterPumps, (std::vector<int>{0, 1, 2, 3}));
    // The end counts as a pass: the next frame starts from it.
    p.clock.monotonicMs = 530;
    EXPECT_FALSE(pacer.Step());
    p.clock.monotonicMs = 531;
    EXPECT_TRUE(pacer.Step());
}

TEST(Services, DefaultRandomStaysBelowOne)
{
    for (int i = 0; i < 100000; ++i) {
        const double r = Rnd();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

}  // namespace
}  // namespace kesta
