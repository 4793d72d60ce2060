/*
 * Maps the splash timer's tick count to the pictures that show. SplashTick counts one tick in
 * gSplashTicks and reads the scene from SplashSceneAt, and SplashRevealed sets the count straight
 * to the last tick.
 */
#include "mainwindow/splash.h"

namespace kesta {

SplashScene SplashSceneAt(int tick)
{
    SplashScene scene;
    if (tick < 5) return scene;
    scene.logoNormal = false;
    if (tick >= SPLASH_LAST_TICK) {
        scene.closed = true;
        return scene;
    }
    // Tick 10 is in neither range, so it shows the background alone.
    if ((tick >= 6 && tick <= 9) || tick >= 11) {
        scene.logoEmbossed = true;
        scene.blank = true;
    }
    scene.embossedAtTop = tick >= 11;
    return scene;
}

bool SplashTickChangesScene(int tick)
{
    return tick == 5 || tick == 6 || tick == 10 || tick == 11 || tick == SPLASH_LAST_TICK;
}

SplashScene SplashTick(WorkingState& s)
{
    ++s.gSplashTicks;
    return SplashSceneAt(s.gSplashTicks);
}

bool SplashKeyReveals(bool shift, bool ctrl, bool alt)
{
    return shift && !ctrl && !alt;
}

void SplashRevealed(WorkingState& s)
{
    s.gSplashTicks = SPLASH_LAST_TICK;
}

}  // namespace kesta
