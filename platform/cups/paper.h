// The paper a queue prints on unless told otherwise, read from its driver
// description as the desktop's print dialogs read it.
#pragma once

#include <string>

#include "platform/cups/server_answer.h"
#include "platform/cups/timings.h"

namespace kesta {

class CupsAnswerMemory;

// The paper a queue prints on unless told otherwise, as its driver
// description names it (the paper the desktop's print dialogs offer first).
struct CupsPaper {
    // Whether the server answered the question; a queue whose server did not
    // is drawn on Letter, and its job is refused at the hand-off.
    CupsServerAnswer answer = CupsServerAnswer::Silent;
    // Whether the server knows the destination, and whether the queue names
    // a default paper (a queue without a driver description names none).
    bool known = false;
    bool named = false;
    std::string key;  // the driver's name for it: "Letter", "A4", ...
    // The paper and the edges of its printable area, in points from the
    // lower-left corner, as the driver gives them.
    double width = 0, length = 0;
    double left = 0, bottom = 0, right = 0, top = 0;
};

// Asks the server for the destination's paper on a connection of the
// program's own, a few seconds at most; a server that does not answer is
// remembered as silent.
CupsPaper AskPaper(const std::string& destination, const CupsTimings& timings, CupsAnswerMemory& memory);

}  // namespace kesta
