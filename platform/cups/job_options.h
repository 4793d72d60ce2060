// The options a job is sent with: what the program asks the queue for beyond
// its own defaults.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kesta {

struct CupsJobOptions {
    std::string media;  // the paper's name ("Letter", "A4"); "" leaves the queue's own
};

// The options as name and value, as the job is made with them.
std::vector<std::pair<std::string, std::string>> CupsJobOptionList(const CupsJobOptions& options);

}  // namespace kesta
