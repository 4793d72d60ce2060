// The log file: one time-stamped line per action of significance.
#pragma once

#include <string>
#include <string_view>

#include "core/working_state.h"
#include "platform/services.h"

namespace kesta {

// "[hh:mm:ss]" + five blanks + the text (one trailing period dropped, control
// characters written as blanks).
std::string FormatLogLine(const LocalDateTime& now, std::string_view text);

// Appends one line to gLogFile with a single write, so that the two programs
// never interleave partial lines; a line that would take the file past the
// size this account may write is not begun. Silent on failure; does nothing
// before gLogFile is set.
void WriteLog(const WorkingState& s, std::string_view text);
void WriteLog(const WorkingState& s, double number);

// The start block: banner, environment report, program identity. A log
// that has reached the file-size limit is told in a message (below).
void OpenLog(const WorkingState& s);

// "The log file <path> could not be written: the file would be larger than
// this account may write.  ..."
std::string LogAtTheLimitMessage(const std::string& path);

// "Closing Kesta40.log on mm/dd/yyyy".
void CloseLog(const WorkingState& s);

// "mm/dd/yyyy"
std::string FormatDate(const LocalDateTime& t);

}  // namespace kesta
