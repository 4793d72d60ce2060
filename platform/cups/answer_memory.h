// The question whether the print server answers, and the memory of what it
// was found to be a moment ago. A server found silent (or not there) is
// taken as such for a short while without being asked again, so that the
// documents of one print are not each held up by it; one that answered within
// a print is not asked again before each of its documents. Each Print asks
// afresh.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/cups/library.h"
#include "platform/cups/server_answer.h"
#include "platform/cups/timings.h"

namespace kesta {

class CupsAnswerMemory {
public:
    // The server libcups is set to, by name and port.
    static std::string Key(const CupsLibrary& cups);
    // What the server was found to be a moment ago: silent or not there
    // within `silentSeconds`, or answering within the print under way.
    std::optional<CupsServerAnswer> Found(const std::string& key, double silentSeconds);
    void Remember(const std::string& key, CupsServerAnswer answer);
    // A print: what answered during it is taken as answering until its end.
    void BeginPrint();
    void EndPrint();
    // Everything found so far: the server is asked afresh.
    void Forget();

private:
    using Clock = std::chrono::steady_clock;
    std::mutex mutex_;
    std::map<std::string, std::pair<Clock::time_point, CupsServerAnswer>> found_;
    int prints_ = 0;
};

// Whether the server answers a question about the destination's queue, asked
// on a connection of its own with a wait of a few seconds, unless `memory`
// knows already; what it found is remembered.
CupsServerAnswer ProbeCupsServer(const std::string& destination, const CupsTimings& timings, CupsAnswerMemory& memory);

}  // namespace kesta
