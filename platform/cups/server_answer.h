// Whether the print server answers, and the words for a server that cannot
// take a job: what the print server's questions find, and what a report meant
// for one of its printers is told when it cannot be handed over.
#pragma once

namespace kesta {

enum class CupsServerAnswer {
    Answers,      // it answered, whatever it said
    Unreachable,  // it refused the connection, or the CUPS library is missing
    Silent,       // it said nothing, or took up no connection, within a few seconds
};

// What a print server that cannot be asked is told as.
inline constexpr const char* CUPS_NOT_RUNNING = "the print server (CUPS) is not running or cannot be reached";
inline constexpr const char* CUPS_NO_ANSWER = "the print server (CUPS) did not answer";
// What a print server whose spool is full, or that takes no more jobs, is
// told as.
inline constexpr const char* CUPS_NO_ROOM = "the print server (CUPS) has no room for the job";
// A hand-off whose end got no answer: the server may have the job.
inline constexpr const char* CUPS_HAND_OFF_UNANSWERED =
    "the print server (CUPS) did not answer when the job was handed over";

}  // namespace kesta
