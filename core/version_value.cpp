#include "core/version_value.h"

namespace kesta {

// Until the settings store exists there is nowhere to write the value.
void WriteVersionValue(const WorkingState&, const std::string&) {}

}  // namespace kesta
