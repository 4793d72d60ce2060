// An X server of a test's own (Xvfb) and the tools that drive it, for the
// end-to-end tests that type into and click on the real programs.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// The start of a test that drives the real programs on an X server of its
// own with xdotool; skipped where either tool is missing.
class XDesktopTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Runs xdotool with the arguments; its output without the last line break.
    std::string Xdo(std::vector<std::string> args);
    // The window ids a search answers, a line each. A window that goes away
    // while the search looks at it makes xdotool print an X error among them,
    // which is no window.
    std::string SearchWindows(std::vector<std::string> search);
    // The first window a search finds, or "".
    std::string FirstWindow(const std::vector<std::string>& search);
    void Keys(const std::string& keys) { Xdo({"key", "--clearmodifiers", keys}); }
    void Type(const std::string& text) { Xdo({"type", "--delay", "20", text}); }

    std::string xdotool;
    std::unique_ptr<XServer> x;
};

}  // namespace kesta::test
