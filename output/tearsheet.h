// The tearsheet report: one block per agent with the agent's duties of the
// working month, laid out in equal cells on portrait pages so that the sheet
// can be torn into one piece per agent. An agent with more duties than fit
// the height of a page goes on in the next cell, under the name again.
#pragma once

#include "core/working_state.h"
#include "output/printer.h"

namespace kesta {

// The size the report prints at when the setting gives none.
inline constexpr double TEARSHEET_DEFAULT_POINTS = 8;

// Prints the report on the printer: status, log line, one document per page.
// A font-size setting of 0 (empty or not a number included) becomes "8".
void PrintTearsheet(WorkingState& s, Printer& p);

}  // namespace kesta
