/*
 * Writes the version under the Settings subkey of the state's base key, or of REGISTRY_BASE_KEY
 * when that is empty.
 */
#include "core/version_value.h"

#include "core/registry.h"

namespace kesta {

void WriteVersionValue(const WorkingState& s, const std::string& version)
{
    const std::string base = s.gRegistryBaseKey.empty() ? std::string(REGISTRY_BASE_KEY) : s.gRegistryBaseKey;
    RegWriteString(HKEY_LOCAL_MACHINE, base + "\\Settings", "Version", version);
}

}  // namespace kesta
