/*
 * Finds the paper a queue prints on by default. It marks the queue's driver description with its
 * defaults and the destination's options, then reads the chosen page size. The server is probed
 * first, then asked on a connection of the program's own, bounded by the paper time limit.
 */
#include "platform/cups/paper.h"

#include <unistd.h>

#include <ctime>

#include "platform/cups/answer_memory.h"
#include "platform/cups/connection.h"
#include "platform/cups/printer_list.h"

namespace kesta {

// The default marked, then the options of the destination (the server's
// defaults, the user's own).
CupsPaper AskPaper(const std::string& destination, const CupsTimings& timings, CupsAnswerMemory& memory)
{
    CupsPaper paper;
    std::string error;
    const CupsLibrary* cups = Cups(error);
    // Without the library the server is told unreachable and the probe is skipped.
    paper.answer = cups ? ProbeCupsServer(destination, timings, memory) : CupsServerAnswer::Unreachable;
    if (paper.answer != CupsServerAnswer::Answers) return paper;
    const std::string key = CupsAnswerMemory::Key(*cups);
    const CupsConnection conn(*cups, timings.tickSeconds, timings.paperSeconds, nullptr, nullptr,
                              timings.probeConnectMs);
    if (!conn.http()) {
        paper.answer = CupsServerAnswer::Unreachable;
        return paper;
    }
    const std::string queue = QueueOf(destination);
    const std::string instance = InstanceOf(destination);
    // An empty instance is passed as null, which asks for the queue itself rather than a named
    // instance.
    cups_dest_t* dest = cups->getNamedDest(conn.http(), queue.c_str(), instance.empty() ? nullptr : instance.c_str());
    if (dest) {
        paper.known = true;
        char file[1024] = "";
        time_t modified = 0;
        // The description is fetched into a temporary file named in `file`; it is unlinked right
        // after being opened, whether or not it parsed.
        if (cups->getPpd(conn.http(), queue.c_str(), &modified, file, sizeof file) == HTTP_STATUS_OK) {
            ppd_file_t* ppd = cups->ppdOpen(file);
            ::unlink(file);
            if (ppd) {
                cups->ppdMarkDefaults(ppd);
                cups->markOptions(ppd, dest->num_options, dest->options);
                const ppd_choice_t* choice = cups->ppdFindMarkedChoice(ppd, "PageSize");
                const ppd_size_t* size = choice ? cups->ppdPageSize(ppd, choice->choice) : nullptr;
                // A size of zero width or length names no paper, so known may be true while named
                // stays false.
                if (size && size->width > 0 && size->length > 0) {
                    paper.named = true;
                    paper.key = size->name;
                    paper.width = size->width;
                    paper.length = size->length;
                    paper.left = size->left;
                    paper.bottom = size->bottom;
                    paper.right = size->right;
                    paper.top = size->top;
                }
                cups->ppdClose(ppd);
            }
        }
        cups->freeDests(1, dest);
    }
    // Checked after every question: a time-out anywhere returns an empty paper with answer Silent
    // rather than part of one.
    if (conn.TimedOut()) {
        memory.Remember(key, CupsServerAnswer::Silent);
        return CupsPaper{};
    }
    return paper;
}

}  // namespace kesta
