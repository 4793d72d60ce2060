/*
 * Decides whether the print server answers, and remembers recent verdicts under a server:port key
 * so repeated probes skip the network. ProbeCupsServer checks Found first; on a miss it opens its
 * own connection, asks about the queue, and stores the verdict with Remember. Silent and
 * Unreachable verdicts expire after a caller-given time. Answers verdicts are kept only while
 * BeginPrint/EndPrint calls are open, counted in prints_. One mutex guards the map and the
 * counter.
 */
#include "platform/cups/answer_memory.h"

#include "platform/cups/connection.h"
#include "platform/cups/printer_list.h"
#include "platform/cups/requests.h"

namespace kesta {

std::string CupsAnswerMemory::Key(const CupsLibrary& cups)
{
    const char* server = cups.server();
    // Example: server "localhost" on port 631 gives "localhost:631".
    return std::string(server ? server : "") + ":" + std::to_string(cups.port());
}

std::optional<CupsServerAnswer> CupsAnswerMemory::Found(const std::string& key, double silentSeconds)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = found_.find(key);
    if (found == found_.end()) return std::nullopt;
    const auto& [when, answer] = found->second;
    // Answers entries never age here; EndPrint removes them. Other verdicts count only within
    // silentSeconds, and a stale one is erased so the server is asked again.
    if (answer == CupsServerAnswer::Answers || Clock::now() - when < std::chrono::duration<double>(silentSeconds))
        return answer;
    found_.erase(found);
    return std::nullopt;
}

void CupsAnswerMemory::Remember(const std::string& key, CupsServerAnswer answer)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    // An answer is kept only within a print.
    if (answer == CupsServerAnswer::Answers && prints_ == 0) return;
    found_[key] = {Clock::now(), answer};
}

void CupsAnswerMemory::BeginPrint()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    ++prints_;
}

void CupsAnswerMemory::Forget()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    found_.clear();
}

void CupsAnswerMemory::EndPrint()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    // Prints may nest: after two BeginPrint calls, the first EndPrint only lowers 2 to 1 and
    // returns; the second lowers it to 0 and clears. A call with the count at 0 also clears.
    if (prints_ > 0 && --prints_ > 0) return;
    // Silent and Unreachable entries stay and expire by age in Found.
    std::erase_if(found_, [](const auto& f) { return f.second.second == CupsServerAnswer::Answers; });
}

CupsServerAnswer ProbeCupsServer(const std::string& destination, const CupsTimings& timings, CupsAnswerMemory& memory)
{
    std::string error;
    const CupsLibrary* cups = Cups(error);
    if (!cups) return CupsServerAnswer::Unreachable;
    const std::string key = CupsAnswerMemory::Key(*cups);
    if (const auto found = memory.Found(key, timings.silentMemorySeconds)) return *found;
    const CupsConnection conn(*cups, timings.tickSeconds, timings.probeSeconds, nullptr, nullptr,
                              timings.probeConnectMs);
    if (!conn.http()) {
        // Refused at once, it is not there; a connection that was never
        // taken up within the whole wait is a server that does not answer.
        const CupsServerAnswer answer = conn.Refused() ? CupsServerAnswer::Unreachable : CupsServerAnswer::Silent;
        memory.Remember(key, answer);
        return answer;
    }
    // Any answer will do, an error too: the server is there to be asked.
    if (ipp_t* q = AskAbout(*cups, conn.http(), IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri",
                            QueueResource(QueueOf(destination)), {"printer-state"}))
        cups->deleteIpp(q);
    // The reply itself is discarded; only a timeout while waiting for it marks the server silent.
    const CupsServerAnswer answer = conn.TimedOut() ? CupsServerAnswer::Silent : CupsServerAnswer::Answers;
    memory.Remember(key, answer);
    return answer;
}

}  // namespace kesta
