// The about box's texts and decisions.
#pragma once

#include <string>
#include <string_view>

#include "core/working_state.h"

namespace kesta {

// "rev " and the three version numbers joined by points, e.g. "rev 4.0.10".
std::string AboutVersionText(const WorkingState& s);

// The credits roll, lines ended by CR LF, groups separated by an empty line.
std::string CreditsRollText();

// What a typed key does: E (either case) starts the roll, any other character
// closes the box; keys that type nothing (Shift, arrows) do nothing.
enum class AboutKey { Ignore, Roll, Close };
AboutKey AboutKeyAction(std::string_view typed);

// The roll climbs one pixel per step from just below the visible area until
// its top is 150 pixels above it, then starts again from the bottom.
inline constexpr int ROLL_START_TOP = 150;
inline constexpr int ROLL_END_TOP = -150;
inline constexpr int ROLL_STEP_MS = 100;
int NextRollTop(int top);

}  // namespace kesta
