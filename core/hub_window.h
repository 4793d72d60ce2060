// The hub window: the window every command starts from and every other window
// hands control back to. In the main program it is the main window, in the
// wizard program the wizard window; core code reaches it only through this
// interface (Hub()), never through a concrete window, so it builds without Qt.
//
// Until a window installs itself, Hub() answers with a quiet hub that does
// nothing, so logic code and its tests run without any window.
#pragma once

#include <string>
#include <string_view>

namespace kesta {

struct WorkingState;

// The hub's caption: "Kesta for Windows rev 4.0 " and, in the main program
// (gExeName "KESTA40"), gFileTitle, which brings its own leading blank.
std::string HubCaption(const WorkingState& s);

enum class HubWindowState { Normal, Minimized, Maximized };

// What a window that takes the hub's place copies: the hub's position and size
// (pixels, the window's client area on screen), its window state and caption.
struct HubPlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    HubWindowState state = HubWindowState::Normal;
    std::string caption;
};

// Full width of the progress bar in the status panel, in twips (the bar's box
// is 3825 twips wide).
inline constexpr int PROGRESS_FULL_TWIPS = 3780;

class HubWindow {
public:
    virtual ~HubWindow() = default;

    // ---- Busy and working states ----
    // Greys every command of the hub, lets pending window messages through so
    // the grey shows, and shows the hub (bringing it back if a window hid it).
    // Leaves the pointer, the status panel and the captions alone.
    virtual void DisableMainWindow() = 0;
    // Recomputes the caption, the agent frame's caption, the View/edit list and
    // every enabled state from the working state, ends the status panel, sets
    // the default pointer and shows the hub.
    virtual void EnableMainWindow() = 0;
    // Rebuilds the agent list from the agent table and restores its selection
    // (gAgentListIndex ends equal to the selected row).
    virtual void FillAgentList() = 0;
    // Refills the View/edit list and switches the Edit menu's Schedule and All
    // constraints items.
    virtual void modUpdateCmbViewEdit() = 0;
    // True between DisableMainWindow and the next EnableMainWindow.
    virtual bool IsBusy() const = 0;

    // ---- Status panel, used by the callers of DisableMainWindow in order ----
    // 1. Month frame hidden, status frame shown with the activity text
    //    (texts end in " . . .").
    virtual void ShowStatus(std::string_view text) = 0;
    // 2. For measurable work: the text moves above the progress bar, which shows.
    virtual void ShowProgress(std::string_view text) = 0;
    //    The bar's width becomes fraction x PROGRESS_FULL_TWIPS (fraction 0..1);
    //    the caller lets pending window messages through after each step.
    virtual void SetProgress(double fraction) = 0;
    //    The caller hides the bar when its loop ends.
    virtual void HideProgress() = 0;
    // 3. EnableMainWindow ends the panel.

    // ---- Members other parts touch ----
    // Moves the agent list's selection to row (agent row + 1 is the agent);
    // -1 selects nothing.
    virtual void SelectAgentRow(int row) = 0;
    // The engine list and the report and export boxes show what the working
    // state holds (gSchedulingEngine, gPrintBoxes); called after a file set them.
    virtual void ShowChoices() = 0;
    // Makes the hidden "Open a configuration dump file..." item visible for
    // the rest of the run.
    virtual void RevealOpenDump() = 0;
    // The hub's own pointer (not the screen-wide one): the hourglass while the
    // about box is open.
    virtual void SetHubPointerBusy(bool busy) = 0;
    // Width of a text in pixels in the hub's own font (messages are wrapped to it).
    virtual int TextWidth(std::string_view text) const = 0;
    // The engine list's selected position (-1: none). A pick there is only a
    // choice: gSchedulingEngine changes when the Generate command runs it.
    virtual int EngineChoice() const { return engineChoice_; }
    // Selects a position of the engine list (the Generate command, with the
    // engine it was given).
    virtual void ChooseEngine(int index) { engineChoice_ = index; }

    // ---- Window hand-over ----
    // Where the hub is, for a window that takes its place.
    virtual HubPlacement Placement() const = 0;
    // Hides the hub (a window took its place).
    virtual void HideHub() = 0;
    // A window that took the hub's place has closed: the hub shows again and
    // refreshes itself as when it becomes active (caption, agent list, month,
    // enabled states). This is the only way back; activation events of the
    // windowing system (a message box closing, say) never re-enable the hub.
    virtual void ReturnToHub() = 0;

private:
    int engineChoice_ = 0;
};

// The hub of the running program, or the quiet hub when none is installed.
HubWindow& Hub();

// Installs a hub for the lifetime of the scope (the hub window itself, tests).
class HubScope {
public:
    explicit HubScope(HubWindow& hub);
    ~HubScope();
    HubScope(const HubScope&) = delete;
    HubScope& operator=(const HubScope&) = delete;

private:
    HubWindow* saved_;
};

}  // namespace kesta
