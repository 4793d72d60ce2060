// The daily shifts page: the week's shift pattern on one portrait page, the
// weekdays in two rows of columns inside one frame under a boxed title.
#pragma once

#include <functional>

#include "core/working_state.h"
#include "output/printer.h"

namespace kesta {

// Prints the page from the shift table as it stands. enableWindow(false)
// greys the window printing it, enableWindow(true) gives it back; the
// printer's orientation and the pointer are restored afterwards.
void PrintDailyShiftsPage(const WorkingState& s, Printer& p, const std::function<void(bool enabled)>& enableWindow);

}  // namespace kesta
