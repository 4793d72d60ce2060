/*
 * Tests the splash screen's timed scenes, its tick counter and reveal key, the about box's version
 * text, key handling and credits roll, and the lookup of the help file beside the program.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/log.h"
#include "mainwindow/about_box.h"
#include "mainwindow/help.h"
#include "mainwindow/splash.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

TEST(Splash, ScenesByTick)
{
    struct Case {
        int tick;
        SplashScene scene;
    } cases[] = {
        {0, {true, false, false, false, false}},  {4, {true, false, false, false, false}},
        {5, {false, false, false, false, false}}, {6, {false, true, false, true, false}},
        {9, {false, true, false, true, false}},   {10, {false, false, false, false, false}},
        {11, {false, true, true, true, false}},   {14, {false, true, true, true, false}},
        {15, {false, false, false, false, true}}, {16, {false, false, false, false, true}},
    };
    // Ticks 0 to 4 show the first scene, 5 and 10 are blank, 6 to 9 and 11 to 14 show two further
    // scenes, and 15 onwards the last; a tick changes the scene exactly where its scene differs
    // from the tick before.
    for (const auto& c : cases) EXPECT_EQ(SplashSceneAt(c.tick), c.scene) << "tick " << c.tick;
    for (int tick = 0; tick <= 16; ++tick)
        EXPECT_EQ(SplashTickChangesScene(tick), tick == 5 || tick == 6 || tick == 10 || tick == 11 || tick == 15)
            << tick;
}

TEST(Splash, TicksCountInTheStateAndShiftAloneReveals)
{
    WorkingState s;
    // Each call adds one to gSplashTicks, and only the call that reaches SPLASH_LAST_TICK reports
    // the splash closed.
    for (int i = 1; i < SPLASH_LAST_TICK; ++i) EXPECT_FALSE(SplashTick(s).closed);
    EXPECT_TRUE(SplashTick(s).closed);
    EXPECT_EQ(s.gSplashTicks, SPLASH_LAST_TICK);

    struct Case {
        bool shift, ctrl, alt, reveals;
    } keys[] = {{true, false, false, true}, {true, true, false, false},   {true, false, true, false},
                {true, true, true, false},  {false, false, false, false}, {false, true, false, false}};
    // Shift alone reveals; adding Ctrl or Alt, or leaving out Shift, does not.
    for (const auto& k : keys) EXPECT_EQ(SplashKeyReveals(k.shift, k.ctrl, k.alt), k.reveals);

    WorkingState r;
    r.gSplashTicks = 3;
    // From any earlier tick, revealing jumps the count straight to the last tick.
    SplashRevealed(r);
    EXPECT_EQ(r.gSplashTicks, SPLASH_LAST_TICK);
}

TEST(AboutBox, VersionKeysAndRoll)
{
    WorkingState s;
    s.gVersionMajor = 4;
    s.gVersionMinor = 0;
    s.gVersionRevision = 10;
    EXPECT_EQ(AboutVersionText(s), "rev 4.0.10");

    EXPECT_EQ(AboutKeyAction("e"), AboutKey::Roll);
    EXPECT_EQ(AboutKeyAction("E"), AboutKey::Roll);
    // Any other non-empty key closes, a multibyte character included; only the empty key is
    // ignored.
    for (const char* key : {"a", "x", "\x1b", "\r", " ", "\t", "é"})
        EXPECT_EQ(AboutKeyAction(key), AboutKey::Close) << key;
    EXPECT_EQ(AboutKeyAction(""), AboutKey::Ignore);

    EXPECT_EQ(CreditsRollText().rfind("Kesta for Windows rev 4.0\r\nis the creation of\r\nMorvane Software\r\n", 0),
              0u);
    EXPECT_EQ(CreditsRollText().substr(CreditsRollText().size() - 2), "\r\n");

    // From 150 up to -150, then from the bottom again.
    int top = ROLL_START_TOP;
    int steps = 0;
    // Reaching ROLL_END_TOP from ROLL_START_TOP takes 300 calls, and one more call from the end
    // wraps back to the start.
    while (top != ROLL_END_TOP) {
        top = NextRollTop(top);
        ++steps;
    }
    EXPECT_EQ(steps, 300);
    EXPECT_EQ(NextRollTop(ROLL_END_TOP), ROLL_START_TOP);
}

TEST(Help, TheFileBesideTheProgramAndAMissingOneLogged)
{
    test::TempDir dir;
    WorkingState s;
    s.gAppPath = dir.path();
    s.gLogFile = dir.File("Kesta40.log");
    const std::string path = HelpFilePath(s);
    EXPECT_EQ(path, dir.File("Kesta40.html"));

    // A missing file is refused and logged with its path; once written it is accepted, but a
    // folder is refused.
    EXPECT_FALSE(CheckHelpFile(s, path));
    EXPECT_NE(test::ReadAll(s.gLogFile).find("Unable to open help file " + path), std::string::npos);

    test::WriteAll(path, "<html></html>");
    EXPECT_TRUE(CheckHelpFile(s, path));
    EXPECT_FALSE(CheckHelpFile(s, dir.path()));  // a folder is no help file
}

}  // namespace
}  // namespace kesta
