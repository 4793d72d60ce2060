#include "platform/program_launcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/services.h"

namespace kesta {

std::string WhyNotRunnable(const std::string& path)
{
    if (path.empty() || path.front() != '/') return "\"" + path + "\" is not an absolute path";
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return path + ": " + std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return path + ": " + std::strerror(EISDIR);
    if (::access(path.c_str(), X_OK) != 0) return path + ": " + std::strerror(errno);
    return {};
}

LaunchResult StartProgram(const std::string& absolutePath, const std::vector<std::string>& args)
{
    if (absolutePath.empty() || absolutePath.front() != '/')
        return {false, "\"" + absolutePath + "\" is not an absolute path"};
    return Services().launcher->Start(absolutePath, args);
}

std::string FindProgram(const std::string& name)
{
    return Services().launcher->Find(name);
}

}  // namespace kesta
