#include <gtest/gtest.h>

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
