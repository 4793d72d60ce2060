// The constraints page: the four constraint lists as the constraints window
// shows them, on one portrait page, framed under a boxed title.
#pragma once

#include <functional>

#include "core/working_state.h"
#include "editors/constraints_list.h"
#include "output/printer.h"

namespace kesta {

// The body text shrinks from 12 points until the block fits the page, in
// height and in width; it stops here, so that very long lists print at this
// size and run past the page's foot, and a line still too wide goes on as
// many lines as its words take.
inline constexpr double CONSTRAINTS_PAGE_MIN_POINTS = MIN_SHRINK_POINTS;

// Prints the lists as shown, each non-empty one a section with its heading.
// With all four empty nothing is printed. enableWindow(false) greys the
// window printing it, enableWindow(true) gives it back; the printer's
// orientation and the pointer are restored afterwards.
void PrintConstraintsPage(const WorkingState& s, Printer& p, const ConstraintLists& shown,
                          const std::function<void(bool enabled)>& enableWindow);

}  // namespace kesta
