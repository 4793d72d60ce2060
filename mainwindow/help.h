// The program's help file: an HTML manual shipped beside the programs.
#pragma once

#include <string>

#include "core/working_state.h"

namespace kesta {

inline constexpr const char* HELP_FILE_NAME = "Kesta40.html";

// The help file in the program folder (gAppPath, or the running program's
// folder before start-up has set it).
std::string HelpFilePath(const WorkingState& s);

// True when the help file can be shown; otherwise logs that it could not be
// opened (nothing is shown to the user) and returns false.
bool CheckHelpFile(const WorkingState& s, const std::string& path);

}  // namespace kesta
