// An X server of a test's own (Xvfb) and the tools that drive it, for the
// end-to-end tests that type into and click on the real programs.
//
// Everything here waits for a state the X server reports (the server
// accepting a client, a window shown, the keyboard focus on it, the pointer
// over it), never for a moment: the programs under test start and draw at
// their own pace, which on a busy machine may be many times the usual one.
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
// with the object. The display is handed out once the server has answered a
// client of its own, and the server never resets itself between clients, so
// a program that connects while no other client is connected finds it there.
class XServer {
public:
    explicit XServer(const std::string& xvfb);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    // ":n", or "" when the server did not start.
    const std::string& Display() const { return display_; }

private:
    void Start(const std::string& xvfb);
    void Stop();

    pid_t pid_ = -1;
    std::string display_;
};

// Whether an X server on display n accepts a new client: the connection
// set-up of the X protocol, answered with success.
bool AcceptsClients(int display);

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
    // The first visible window a search finds that is not among `known` (ids
    // a line each), once one shows; "" when none does.
    std::string WaitForNewWindow(const std::vector<std::string>& search, const std::string& known);
    // The window with the keyboard focus, "" when no program's window has it.
    std::string FocusedWindow();
    // A window of the process that has the keyboard focus, once it is one
    // not among `known` (ids a line each): a window that took the focus when
    // it showed. While the focus passes from one window to the next it may
    // be on none, or on another window of the program a moment.
    std::string WaitForFocusOnNewWindow(pid_t pid, const std::string& known);
    // Waits until the window has the keyboard focus, given by its program.
    bool WaitForFocus(const std::string& window);
    // Gives the window the keyboard focus and waits until it has it.
    bool Focus(const std::string& window);
    // Moves the pointer to a place in the window, in pixels from its top
    // left corner, and clicks there once the pointer is over that window
    // (shown, and not under another); false when it never is.
    bool Click(const std::string& window, int x, int y);
    void Keys(const std::string& keys) { Xdo({"key", "--clearmodifiers", keys}); }
    void Type(const std::string& text) { Xdo({"type", "--delay", "20", text}); }

    std::string xdotool;
    std::unique_ptr<XServer> x;
};

}  // namespace kesta::test
