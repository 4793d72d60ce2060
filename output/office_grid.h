// The office grid report: the working month as one landscape page per copy,
// a row per agent and a column per day, grey where the agent works that day.
#pragma once

#include "core/working_state.h"
#include "output/printer.h"

namespace kesta {

// The size of the row labels and day numbers: 11 points for up to 35 agents,
// smaller above so that the rows keep their labels apart.
double OfficeGridNameSize(int agents);

// Prints the report on the printer: status, log line, the copies the
// setting asks for, each a document of its own.
void PrintOfficeGrid(WorkingState& s, Printer& p);

}  // namespace kesta
