// The Calendar Creator import file: the working month as comma-separated
// lines, one per slot an agent holds (agent by agent), then one per holiday
// and noted day.
//
//   3/7/2024,9:00,11:30,Smith (J.) ,1,Kesta schedule ,,
//   3/17/2024,0:00,0:00,St. Patrick's Day,1,Holiday,,
//
// The name of an agent's n-th entry carries n - 1 trailing blanks, so that
// the calendar program keeps entries of the same agent apart. Lines end with
// CR LF; there is no header line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/working_state.h"

namespace kesta {

// A field as written: unchanged, or in double quotes with inner quotes doubled
// (RFC 4180) when it holds a comma, a double quote or a line break.
std::string CsvField(std::string_view text);

// "9:00", "13:30", "0:00" from a time as ParseShiftTimes gives it
// ("09:00 AM"); "" when the text is not one.
std::string CalendarCreatorTime(std::string_view twelveHourTime);

// "3/7/2024": month, day and year without leading zeros.
std::string CalendarCreatorDate(int month, int day, int year);

struct CalendarCreatorFile {
    std::string text;                   // the whole file
    std::vector<std::string> problems;  // "Failed to interpret the ..." lines, each once
};

// The file of the working month. Shifts whose time text cannot be read give
// no lines and one problem line each (only when there are agents).
CalendarCreatorFile BuildCalendarCreatorFile(const WorkingState& s);

// The Calendar Creator phase of the export run: builds the file, writes it at
// the path atomically (a file that cannot be written is reported and an old
// file there stays as it was), logs and offers the problem lines.
void RunCalendarCreatorPhase(WorkingState& s, const std::string& path);

}  // namespace kesta
