// A data folder of the benchmark's own: KESTA40_HOME points into a new
// folder for the object's lifetime, so that the settings store, the log and
// the lock files a benchmark touches never land in the user's own data
// folder. The folder is removed and KESTA40_HOME restored afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace kesta::bench {

class OwnDataFolder {
public:
    // A new folder under `parent`: the system's temporary folder unless
    // given (a memory file system keeps flushes out of a figure).
    explicit OwnDataFolder(const std::string& parent = std::filesystem::temp_directory_path().string())
    {
        std::string tmpl = parent + "/kesta-bench-XXXXXX";
        if (!::mkdtemp(tmpl.data())) std::abort();
        path_ = tmpl;
        if (const char* old = std::getenv("KESTA40_HOME")) old_ = old;
        ::setenv("KESTA40_HOME", path_.c_str(), 1);
    }
    ~OwnDataFolder()
    {
        if (old_)
            ::setenv("KESTA40_HOME", old_->c_str(), 1);
        else
            ::unsetenv("KESTA40_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    OwnDataFolder(const OwnDataFolder&) = delete;
    OwnDataFolder& operator=(const OwnDataFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    std::optional<std::string> old_;
};

// The memory file system when there is one, else the temporary folder.
inline std::string MemoryFolder()
{
    std::error_code ignored;
    return std::filesystem::is_directory("/dev/shm", ignored) ? std::string("/dev/shm")
                                                              : std::filesystem::temp_directory_path().string();
}

}  // namespace kesta::bench
