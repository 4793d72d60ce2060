#include "platform/cups_queue.h"

#include <cups/cups.h>

namespace kesta {

CupsQueues ListCupsQueues()
{
    CupsQueues queues;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& d = dests[i];
        if (!d.name) continue;
        std::string name = d.name;
        if (d.instance && *d.instance) name += std::string("/") + d.instance;
        if (d.is_default) queues.defaultName = name;
        queues.names.push_back(std::move(name));
    }
    cupsFreeDests(count, dests);
    return queues;
}

DocumentResult SubmitCupsJob(const std::string& destination, const std::string& pdfPath, const std::string& title,
                             const CupsJobOptions& options)
{
    // An instance is the queue with saved options; the job goes to the queue.
    const std::string queue = destination.substr(0, destination.find('/'));
    const std::string where = "printer " + destination;

    cups_option_t* opts = nullptr;
    int n = 0;
    if (!options.media.empty()) n = cupsAddOption("media", options.media.c_str(), n, &opts);
    if (options.landscape) n = cupsAddOption("landscape", "", n, &opts);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.c_str(), pdfPath.c_str(), title.c_str(), n, opts);
    cupsFreeOptions(n, opts);

    // 0 is no job: the server refused it or could not be asked.
    if (job == 0) {
        const char* why = cupsLastErrorString();
        std::string reason = why && *why ? why : ippErrorString(cupsLastError());
        if (reason.empty()) reason = "the printer did not take the job";
        return {false, where, reason};
    }
    return {true, where + " (job " + queue + "-" + std::to_string(job) + ")", {}};
}

}  // namespace kesta
