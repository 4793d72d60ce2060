// The paper a queue prints on unless told otherwise, read from its driver
// description as the desktop's print dialogs read it.
#pragma once

#include <string>

#include "platform/cups/answer_memory.h"
#include "platform/cups/queue.h"
#include "platform/cups/timings.h"

namespace kesta {

// Asks the server for the destination's paper on a connection of the
// program's own, a few seconds at most; a server that does not answer is
// remembered as silent.
CupsPaper AskPaper(const std::string& destination, const CupsTimings& timings, CupsAnswerMemory& memory);

}  // namespace kesta
