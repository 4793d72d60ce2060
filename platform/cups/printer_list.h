// Whether this machine has a print server, and the printers it lists.
//
// Three cases differ for the person. With no print server at all (no CUPS
// library, no socket at the place libcups looks and no server named in the
// CUPS settings) the PDF printer is all there is. A server that is there but
// refuses or does not answer is not the same: a report meant for one of its
// printers must be told as not printed, not written to a file in its place.
// A server that answers lists its printers. The list is read afresh each time
// it is asked for, on a connection of its own with a wait of a few seconds,
// so a server that comes back, or a printer added meanwhile, is found.
#pragma once

#include <string>
#include <vector>

#include "platform/cups/timings.h"

namespace kesta {

enum class CupsPresence {
    None,  // no print server on this machine
    Down,  // a server is there but refused or did not answer
    Up,    // it answered
};

struct CupsPrinterList {
    CupsPresence presence = CupsPresence::None;
    // The destinations, "queue" or "queue/instance", in the server's order.
    std::vector<std::string> names;
    // The user's default destination (the user's own choice, else the
    // server's), "" when there is none.
    std::string defaultName;
    // Why there is no server, or why it cannot be used; "" when it answered.
    std::string reason;
    // Down because it is there and says nothing (it took no connection, or
    // no question, within the wait), rather than because it refused.
    bool silent = false;
};

// A destination's queue, where its jobs go and what is asked about it, and
// its instance (the queue with options saved by the user), "" when it is the
// queue itself.
std::string QueueOf(const std::string& destination);
std::string InstanceOf(const std::string& destination);

// Asks the print server libcups is set to (CUPS_SERVER, the user's
// client.conf, else the local scheduler's socket). Waits a few seconds at
// most (the timings' list bounds); may be called from any thread.
CupsPrinterList ReadCupsPrinters(const CupsTimings& timings);

// What the user's lpoptions files say about destinations, as libcups reads
// them: the default ("Default name[/instance]", the last one counting) and
// the instances ("Dest name/instance").
struct CupsUserDestinations {
    std::string defaultName;
    std::vector<std::string> instances;
};
void ReadLpOptions(const std::string& text, CupsUserDestinations& into);

// Whether a client.conf text names a server ("ServerName host").
bool ClientConfNamesServer(const std::string& text);

}  // namespace kesta
