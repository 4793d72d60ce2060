// A real program of the build, started as a process of its own for an
// end-to-end test: a temporary data folder, unattended messages (written to
// standard error with their default answer) and the offscreen platform unless
// the test asks for another.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace kesta::test {

class Program {
public:
    // extraEnv is set last, so it may replace any of the settings above.
    Program(const std::string& exe, const std::string& home, const std::vector<std::string>& args,
            const std::string& stderrFile, const std::vector<std::pair<std::string, std::string>>& extraEnv = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The exit code, or -1 when it did not end in time.
    int Wait(std::chrono::milliseconds limit = std::chrono::seconds(60));
    bool Running();
    void Kill();
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

// Waits until the file holds the text (or the time is up).
bool WaitFor(const std::string& file, const std::string& text,
             std::chrono::milliseconds limit = std::chrono::seconds(60));

}  // namespace kesta::test
