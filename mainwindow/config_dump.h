// The configuration dump: the working file and the log packed into one text
// file, to be carried to another machine and unpacked there.
//
// Format: every line of the working file, an empty line, the separator line
// "<SNIP>", an empty line, every line of the log; CR LF line ends. The first
// line that is exactly "<SNIP>" separates the two parts.
#pragma once

#include <optional>
#include <string>

#include "core/working_state.h"

namespace kesta {

inline constexpr const char* SNIP_MARKER = "<SNIP>";
inline constexpr const char* DUMP_FILTER = "Configuration dump files (*.dmp);;All files (*)";
inline constexpr const char* DUMP_FILE_NAME = "Kesta40.dmp";

// The dump of the two texts (either may be empty: it adds no lines).
std::string BuildDump(const std::string& workingFile, const std::string& log);

struct DumpParts {
    std::string workingFile;  // the lines before the separator, CR LF ended
    std::string log;          // the lines after it
};

// The two parts of a dump; nothing when it has no separator line.
std::optional<DumpParts> SplitDump(const std::string& dump);

// The folder the dump dialogs start in: the desktop folder, else home.
std::string DumpDialogFolder(const WorkingState& s);

// Help > Create a configuration dump file. A dump that cannot be written is
// logged and reported by a message naming the file; an older file of that
// name stays as it was.
void DumpCreate(WorkingState& s);

// Help > Open a configuration dump file: replaces the working file and the
// log (both or neither) and reloads the configuration; true when it did.
// The caller refreshes the agent list and the month label.
bool DumpOpen(WorkingState& s);

}  // namespace kesta
