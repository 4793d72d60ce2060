// Taking over the data files of the program's previous version.
//
// That version kept its configuration in two sequential data files:
// Stay.dat (agents, weekly shifts, shift restrictions, fonts and copies) and
// Vary.dat (the month's holidays, vacation days, noted days, titles and
// notes). The import reads both into the working state and saves the working
// file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/working_state.h"

namespace kesta {

// Reads the comma-separated fields those files are made of, one after another,
// however they are spread over lines: blanks before a field are skipped; a
// field ends at a comma or at the end of a line; a field in double quotes ends
// at its closing quote and may hold commas (the quotes are not part of it).
class SequentialFieldReader {
public:
    explicit SequentialFieldReader(std::string_view text) : text_(text) {}

    // The next field as text, control characters (a line end inside quotes
    // among them) read as blanks; nothing when the text has run out.
    std::optional<std::string> Text();

    // The next field as a whole number (a fraction rounded); nothing when the
    // text has run out or the field is not a number.
    std::optional<long long> Whole();

private:
    void SkipDelimiter();
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Where the previous version's files are looked for by default: the folder
// "Kesta" in the data folder.
std::string PreviousVersionFolder();

// Imports Stay.dat and, when it is there too, Vary.dat from the folder (names
// matched without regard to case), then rebuilds the display names and saves
// the working file. Returns false, changing nothing, when Stay.dat is not
// there or cannot be read whole; a Vary.dat that cannot be read whole is left
// out (and logged) while Stay.dat is still taken over. Records that name an
// agent, weekday, shift or day outside the tables are skipped.
// The month data is written under the working month: when start-up has not
// chosen it yet, under the month it is about to choose (the month after
// today), so that the month's holidays, vacation days and noted days are kept.
// With deferredLog, log lines are collected there instead of written, for a
// caller that runs the import before the log's start block.
bool ImportPreviousVersionData(WorkingState& s, const std::string& folder = PreviousVersionFolder(),
                               std::vector<std::string>* deferredLog = nullptr);

}  // namespace kesta
