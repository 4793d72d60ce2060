// The splash window's picture sequence and its key, as plain decisions.
#pragma once

#include "core/working_state.h"

namespace kesta {

// The splash timer's nominal interval; tests run it faster.
inline constexpr int SPLASH_TICK_MS = 500;
// The tick at which the splash closes itself.
inline constexpr int SPLASH_LAST_TICK = 15;

// Which pictures show over the background at a tick.
struct SplashScene {
    bool logoNormal = true;
    bool logoEmbossed = false;
    bool embossedAtTop = false;  // the embossed logo moved up to the normal logo's top
    bool blank = false;
    bool closed = false;
    bool operator==(const SplashScene&) const = default;
};

// 0-4 normal logo; 5 background alone; 6-9 embossed logo on the blank picture;
// 10 background alone; 11-14 embossed logo at the top on the blank picture;
// 15 and later closed.
SplashScene SplashSceneAt(int tick);

// The ticks at which the picture changes (5, 6, 10, 11, 15); every other tick
// changes nothing.
bool SplashTickChangesScene(int tick);

// One timer tick: counts it in gSplashTicks and returns the scene it leads to.
SplashScene SplashTick(WorkingState& s);

// A key pressed on the splash reveals the dump-opening item only when the
// shift state is exactly Shift (the Shift key itself qualifies).
bool SplashKeyReveals(bool shift, bool ctrl, bool alt);

// What the revealing key does to the state: the sequence never starts again
// in this run.
void SplashRevealed(WorkingState& s);

}  // namespace kesta
