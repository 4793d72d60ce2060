/*
 * Opens a library by name, keeping the loader's reason when it fails, and closes it at destruction
 * unless kept.
 */
#include "platform/optional_library.h"

namespace kesta {

LibraryLoad::LibraryLoad(const std::string& soname)
{
    handle_ = ::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = ::dlerror();
        openError_ = why ? why : "not found";
    }
}

LibraryLoad::~LibraryLoad()
{
    if (handle_ && !kept_) ::dlclose(handle_);
}

}  // namespace kesta
