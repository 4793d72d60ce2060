// Waiting in a test for what happens in its own time: a job the server
// settles, a line the log gets, a question a worker asks. The condition, the
// limit and what to say when it does not come stand on one line:
//
//   ASSERT_TRUE(test::WaitUntil([&] { return Log().find(printed) != npos; }, 60s)) << Log();
//
// The program's event pump runs meanwhile (in a window test, the Qt event
// loop, so that what the program does from it goes on). The limit bounds a
// hang; it is never a speed: choose it far above what the wait takes on a
// busy machine, and apart from every wait of the program's own.
#pragma once

#include <chrono>
#include <thread>

#include "platform/services.h"

namespace kesta::test {

// Whether `condition` came to hold within `limit`.
template <typename Condition>
bool WaitUntil(Condition&& condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        if (IEventPump* pump = Services().eventPump) pump->ProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace kesta::test
