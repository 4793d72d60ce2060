// How long the program waits on the print server, and how long it takes
// what the server said as still so. The program runs with these; a test sets
// its own (a memory of no length, say) rather than waiting them out.
#pragma once

namespace kesta {

struct CupsTimings {
    // Connecting, where a question says nothing else.
    int connectMs = 5000;
    // Whether the server answers at all: connecting, and the question in all.
    int probeConnectMs = 3000;
    double probeSeconds = 3;
    // A question from a worker, and the check whether a server answers,
    // look this often whether to give up.
    double tickSeconds = 0.2;
    // A job's question, in all.
    double statusSeconds = 5;
    // A job's hand-off goes on while data moves: a server reading a large job
    // answers every piece; it serves every client in one loop, so one busy
    // with another's request may be quiet a few seconds.
    double submitSilenceSeconds = 10;
    // How long the window waits for a hand-off, and for the paper: a call
    // into libcups may wait on the server longer than the connection's own
    // bounds (it reconnects on its own), so the wait has an end of its own.
    double handOffWaitSeconds = 60;
    double paperWaitSeconds = 5;
    // The paper's question, in all.
    double paperSeconds = 3;
    // The printer list: connecting, the whole listing and its tick, and the
    // window's wait for it.
    int listConnectMs = 3000;
    double listSeconds = 4;
    double listTickSeconds = 0.25;
    double listWaitSeconds = 10;
    // How long a server found silent (or not there) is taken as still so:
    // the documents of one print follow each other within that, so they are
    // not each held up by it, and a print a little later asks it again.
    double silentMemorySeconds = 10;
    // A job found on the server for a hand-off that got no answer was made
    // at most this long before the hand-off began, by the server's clock.
    long long lostJobSlackSeconds = 60;
};

}  // namespace kesta
