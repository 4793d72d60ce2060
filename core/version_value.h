// The program's version value in the settings store, written by every save.
#pragma once

#include <string>

#include "core/working_state.h"

namespace kesta {

// Stores the version text as the value "Version" of gRegistryBaseKey + "\Settings"
// under HKEY_LOCAL_MACHINE. Failures are ignored.
void WriteVersionValue(const WorkingState& s, const std::string& version);

}  // namespace kesta
