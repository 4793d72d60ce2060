// An X server of a test's own (Xvfb) and the tools that drive it, for the
// end-to-end tests that type into and click on the real programs.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace kesta::test {

// Asks again every tenth of a second until the answer is not empty; "" when
// a minute has passed. Windows of the programs under test come and go at
// their own pace.
std::string Until(const std::function<std::string()>& answer);

// The path of a program on PATH, or "".
std::string FindTool(const std::string& name);

// An X server for the test alone; it picks a free display itself and ends
// with the object.
class XServer {
public:
    explicit XServer(const std::string& xvfb);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    // ":n", or "" when the server did not start.
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace kesta::test
