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
    // program ends, and gets every signal at its default. The path is
    // absolute (StartProgram checks); a program that is missing or cannot be
    // run is refused with its reason.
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

// The one way a program is started: detached from this one, in a session of
// its own and reaped at once, so that it outlives this program and never
// stays behind as a zombie; its input and output on /dev/null; the program
// and its arguments handed to the system as they are. It gets every signal
// at its default and none blocked, whatever this program ignores, handles or
// blocks: a program that ignores the file-size signal (IgnoreFileSizeSignal)
// must not pass that on, or a helper writing past the limit would go on with
// its file cut short instead of being stopped. Not started: the reason, with
// the path ("<path>: No such file or directory").
LaunchResult StartDetachedProgram(const std::string& absolutePath, const std::vector<std::string>& args);

}  // namespace kesta
