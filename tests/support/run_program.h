// Runs a program to its end, without a shell, and collects what it wrote.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kesta::test {

struct ProgramRun {
    int exitCode = -1;   // 127 when the program could not be started
    std::string output;  // standard output and standard error together
};

// argv[0] is the program's path; extraEnv is added to this process's environment.
ProgramRun RunProgram(const std::vector<std::string>& argv,
                      const std::vector<std::pair<std::string, std::string>>& extraEnv = {});

}  // namespace kesta::test
