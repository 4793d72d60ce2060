// The part of the hub interface that every Qt hub window (the main window,
// the wizard window) answers alike, from the window itself.
#pragma once

#include <string_view>

#include "core/hub_window.h"
#include "platform/ui/window_kit.h"

namespace kesta {

// Window derives from a QWidget and from QtHub<Window>, and has ShowHubWindow
// (shows the window and refreshes it as on activation).
template <class Window>
class QtHub : public HubWindow {
public:
    void SetHubPointerBusy(bool busy) override { SetPointerBusy(Self(), busy); }
    int TextWidth(std::string_view text) const override { return HubTextWidth(text); }
    HubPlacement Placement() const override { return PlacementOf(static_cast<const Window&>(*this)); }
    void HideHub() override { Self().hide(); }
    void ReturnToHub() override { Self().ShowHubWindow(); }

private:
    Window& Self() { return static_cast<Window&>(*this); }
};

}  // namespace kesta
