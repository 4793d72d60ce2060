// The services the program's folders give each other (core/program_services.h),
// as the programs run them: the mail profile's address book and its chooser
// window, the printer's pages.
#pragma once

#include "core/program_services.h"

namespace kesta {

// The one set, for the life of the process. It holds no state of its own.
ProgramServices& TheProgramServices();

}  // namespace kesta
