// What the program says of the print server and its queues: whether the
// server answers, the paper a queue prints on, the options a job is sent
// with, and the words for a server that cannot take a job. The server itself
// is platform/cups/print_server.h.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kesta {

// What a print server that cannot be asked is told as.
inline constexpr const char* CUPS_NOT_RUNNING = "the print server (CUPS) is not running or cannot be reached";
inline constexpr const char* CUPS_NO_ANSWER = "the print server (CUPS) did not answer";

enum class CupsServerAnswer {
    Answers,      // it answered, whatever it said
    Unreachable,  // it refused the connection, or the CUPS library is missing
    Silent,       // it said nothing, or took up no connection, within a few seconds
};

struct CupsJobOptions {
    std::string media;  // the paper's name ("Letter", "A4"); "" leaves the queue's own
};

// The options a job is sent with, as name and value.
std::vector<std::pair<std::string, std::string>> CupsJobOptionList(const CupsJobOptions& options);

// What a print server whose spool is full, or that takes no more jobs, is
// told as.
inline constexpr const char* CUPS_NO_ROOM = "the print server (CUPS) has no room for the job";
// A hand-off whose end got no answer: the server may have the job.
inline constexpr const char* CUPS_HAND_OFF_UNANSWERED =
    "the print server (CUPS) did not answer when the job was handed over";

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

}  // namespace kesta
