// The bracket around a command that works while the hub waits (print,
// export, generate, open, save): the hub shows what is going on, greyed,
// under the busy pointer, and is handed back however the command ends. A
// window other than the hub that waits on a run of its own (an editor's page
// printing) has the same bracket, WindowRun.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace kesta {

struct WorkingState;

// A cell of the schedule grid that held "Leave empty".
struct LeftEmptyCell {
    int day = 0, shift = 0, slot = 0;
};

// Turns every "Leave empty" slot of a day that is not a holiday into ten
// blanks, so the reports print it blank and the exports match no agent with
// it; returns the cells it changed. Shifts the grid cannot hold are passed
// over: whatever a weekday's shift count says, no cell beyond the grid's
// last shift holds anything.
std::vector<LeftEmptyCell> BlankLeaveEmptySlots(WorkingState& s);
// Puts "Leave empty" back into exactly those cells (where they still hold the
// ten blanks); nothing else of the grid changes.
void RestoreLeaveEmptySlots(WorkingState& s, const std::vector<LeftEmptyCell>& cells);

// Gives the greyed hub back: enabled, the messages let through so that it
// shows, the default pointer.
void GiveHubBack();

// One command's run over the greyed hub. Made, it shows `status` in the hub's
// status panel, greys the hub, shows the busy pointer and lets the messages
// through so that all of it shows; gone, it puts back the "Leave empty" cells
// it blanked and gives the hub back, unless the run was handed over to a
// window that takes the hub's place.
class HubRun {
public:
    explicit HubRun(std::string_view status);
    ~HubRun();
    HubRun(const HubRun&) = delete;
    HubRun& operator=(const HubRun&) = delete;

    // Blanks the month's "Leave empty" cells for the length of the run (see
    // BlankLeaveEmptySlots) and lets the messages through.
    void BlankLeaveEmpty(WorkingState& s);
    // Ends the run now: the cells are put back and the hub is given back.
    void End();
    // The run goes on in a window that takes the hub's place and hands it
    // back itself: the end does nothing.
    void HandOver();

private:
    WorkingState* s_ = nullptr;
    std::vector<LeftEmptyCell> blanked_;
    bool ended_ = false;
};

// The same bracket over a window other than the hub (an editor printing its
// page), which `enableWindow` greys (false) and gives back (true). Made, it
// greys the window, shows the busy pointer and lets the messages through so
// that both show; gone, it gives the window back and the default pointer.
class WindowRun {
public:
    explicit WindowRun(std::function<void(bool enabled)> enableWindow);
    ~WindowRun();
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    // Ends the run now: the window is given back, then the default pointer.
    void End();

private:
    std::function<void(bool enabled)> enableWindow_;
    bool ended_ = false;
};

}  // namespace kesta
