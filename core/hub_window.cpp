#include "core/hub_window.h"

#include "core/utf8.h"
#include "core/working_state.h"

namespace kesta {

std::string HubCaption(const WorkingState& s)
{
    std::string caption = std::string(APP_TITLE) + " ";
    // A main program run under another name shows no file title.
    if (s.gExeName == "KESTA40") caption += s.gFileTitle;
    return caption;
}

namespace {

// Answers every call without effect: logic runs the same with no window.
class QuietHub final : public HubWindow {
public:
    void DisableMainWindow() override {}
    void EnableMainWindow() override {}
    void FillAgentList() override {}
    void modUpdateCmbViewEdit() override {}
    bool IsBusy() const override { return false; }
    void ShowStatus(std::string_view) override {}
    void ShowProgress(std::string_view) override {}
    void SetProgress(double) override {}
    void HideProgress() override {}
    void SelectAgentRow(int) override {}
    void ShowChoices() override {}
    void RevealOpenDump() override {}
    void SetHubPointerBusy(bool) override {}
    // About seven pixels per character of the hub's bold 8-point font.
    int TextWidth(std::string_view text) const override { return static_cast<int>(CodePointCount(text)) * 7; }
    HubPlacement Placement() const override { return {}; }
    void HideHub() override {}
    void ReturnToHub() override {}
};

QuietHub& Quiet()
{
    static QuietHub quiet;
    return quiet;
}

HubWindow*& Current()
{
    static HubWindow* current = nullptr;
    return current;
}

}  // namespace

HubWindow& Hub()
{
    HubWindow* h = Current();
    return h ? *h : Quiet();
}

HubScope::HubScope(HubWindow& hub) : saved_(Current())
{
    Current() = &hub;
}

HubScope::~HubScope()
{
    Current() = saved_;
}

}  // namespace kesta
