/*
 * Works out where the program's files live from the environment and the account. HomeFolder takes
 * $HOME, then the password database, then /tmp. DataHome and ConfigHome build on it unless an
 * absolute XDG variable is set. DataFolder takes $KESTA40_HOME or adds kesta40 to DataHome, and
 * creates the folder before returning it.
 */
#include "core/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace kesta {

namespace {

std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

// Calls mkdir on every prefix that ends before a '/', and on the whole path, ignoring each result.
// Starting at 1 skips the empty prefix of a leading slash: "/a/b" makes "/a", then "/a/b".
void MakeFolders(const std::string& path)
{
    // mkdir -p, each new level 0700.
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            const std::string part = path.substr(0, i);
            ::mkdir(part.c_str(), 0700);
        }
    }
}

std::string JoinPath(const std::string& a, const std::string& b)
{
    // An empty first part returns b as it is, with no slash added in front.
    if (a.empty()) return b;
    if (a.back() == '/') return a + b;
    return a + "/" + b;
}

std::string HomeFolder()
{
    // $HOME is used as set, without the absolute-path test the XDG variables get.
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    std::vector<char> buf(16384);
    struct passwd pw {};
    struct passwd* result = nullptr;
    // A non-zero return, such as for a buffer too small for the entry, or a missing entry falls
    // through to /tmp.
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && pw.pw_dir) return pw.pw_dir;
    return "/tmp";
}

std::string ProgramFolder()
{
    std::vector<char> buf(4096);
    // readlink writes no terminator, so the string is built from the length n it returns.
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return ".";
    std::string exe(buf.data(), static_cast<std::size_t>(n));
    const auto slash = exe.rfind('/');
    if (slash == std::string::npos) return ".";
    // An executable in the root folder gives "/" rather than "".
    if (slash == 0) return "/";
    return exe.substr(0, slash);
}

std::string DataFolder()
{
    std::string folder = Env("KESTA40_HOME");
    if (folder.empty()) folder = JoinPath(DataHome(), "kesta40");
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // Runs on every call, so a folder removed while the program runs is made again.
    MakeFolders(folder);
    return folder;
}

std::string XdgFolderFromEnv(const char* name)
{
    std::string folder = Env(name);
    if (folder.empty() || folder.front() != '/') return {};
    return folder;
}

std::string DataHome()
{
    std::string base = XdgFolderFromEnv("XDG_DATA_HOME");
    if (base.empty()) base = JoinPath(HomeFolder(), ".local/share");
    return base;
}

std::string ConfigHome()
{
    std::string base = XdgFolderFromEnv("XDG_CONFIG_HOME");
    if (base.empty()) base = JoinPath(HomeFolder(), ".config");
    return base;
}

}  // namespace kesta
