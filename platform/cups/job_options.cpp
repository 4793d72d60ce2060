/*
 * Turns the job's options into name and value pairs, adding "media" only when a paper is named.
 */
#include "platform/cups/job_options.h"

namespace kesta {

std::vector<std::pair<std::string, std::string>> CupsJobOptionList(const CupsJobOptions& options)
{
    std::vector<std::pair<std::string, std::string>> list;
    if (!options.media.empty()) list.emplace_back("media", options.media);
    return list;
}

}  // namespace kesta
