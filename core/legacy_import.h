// The takeover of an older configuration.
//
// Versions before 4.0.7 kept the whole configuration in the settings store,
// below the program's base key: agents, the shifts of each weekday,
// restrictions, the month's holidays, noted days and vacation days, the
// titles and a few settings. At every start, before the working file is read,
// CheckConfiguration takes such a configuration over into the working state,
// writes the working file from it and erases the old keys, once. It also warns
// the main program's user when the working file is missing.
#pragma once

#include "core/registry.h"
#include "core/working_state.h"

namespace kesta {

// The value on the base key that records a finished takeover, so that old keys
// that could not be erased are not taken over again at the next start.
inline constexpr const char* LEGACY_IMPORT_MARKER = "Previous Configuration Taken Over";

// The start-up step, on the program's store.
void CheckConfiguration(WorkingState& s);
void CheckConfiguration(WorkingState& s, const RegistryStore& store);

// True when the store holds an older configuration that was not taken over yet.
bool LegacyConfigurationPresent(const WorkingState& s, const RegistryStore& store);

// Agents, shifts, restrictions, the report boxes and the engine choice.
void ImportLegacySettings(WorkingState& s, const RegistryStore& store);
// Holidays, noted days, vacation days, the titles and the saved month.
void ImportLegacyMonthData(WorkingState& s, const RegistryStore& store);

}  // namespace kesta
