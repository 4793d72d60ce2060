// Starting another program: by its absolute path with an argument list,
// never through a shell, so that no folder name, file name or argument can
// ever be read as a command.
#pragma once

#include <string>
#include <vector>

namespace kesta {

struct LaunchResult {
    bool started = false;
    std::string error;  // why it did not start, for the user and the log
};

class IProgramLauncher {
public:
    virtual ~IProgramLauncher() = default;
    // Starts the program detached from this one: it keeps running when this
    // program ends. The path is absolute (StartProgram checks); a program that
    // is missing or cannot be run is refused with its reason.
    virtual LaunchResult Start(const std::string& absolutePath, const std::vector<std::string>& args) = 0;
    // The absolute path of a helper program found on PATH, or "".
    virtual std::string Find(const std::string& name) = 0;
};

// Through the services in force. A path that is not absolute is refused with
// its reason, and nothing is started.
LaunchResult StartProgram(const std::string& absolutePath, const std::vector<std::string>& args = {});
std::string FindProgram(const std::string& name);

// The reason a file cannot be run as a program, or "" when it can.
std::string WhyNotRunnable(const std::string& path);

}  // namespace kesta
