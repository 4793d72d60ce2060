// What an engine tells the windows while it runs.
//
// The engines are plain functions over the working state; the main window
// shows their progress (status texts, the progress bar, the moving selection
// of the agent list) and lets window messages through between steps. Windows
// implement this interface; tests use SilentObserver.
#pragma once

#include <string>

namespace kesta {

class IEngineObserver {
public:
    virtual ~IEngineObserver() = default;
    // One more cell filled: cellsDone of cellsTotal (the progress bar).
    virtual void Progress(int cellsDone, int cellsTotal) = 0;
    // The upper status line of the main window.
    virtual void Status(const std::string& text) = 0;
    // Selects a row of the main window's agent list (agent number - 1; -1 none).
    virtual void SelectAgent(int listIndex) = 0;
    // Lets pending window messages through.
    virtual void LetMessagesThrough() = 0;
    // Brings the main window to the front again.
    virtual void ShowMainWindow() = 0;
};

class SilentObserver : public IEngineObserver {
public:
    void Progress(int, int) override {}
    void Status(const std::string&) override {}
    void SelectAgent(int) override {}
    void LetMessagesThrough() override {}
    void ShowMainWindow() override {}
};

// Width in twips of the progress bar after cellsDone of cellsTotal cells; the
// bar is full (3780) at the last cell.
inline float ProgressBarWidth(int cellsDone, int cellsTotal)
{
    if (cellsTotal <= 0) return 0.0f;
    return static_cast<float>(3780.0 * cellsDone / cellsTotal);
}

}  // namespace kesta
