// Shared set-up of the window tests: a fixture with scripted platform
// services, no program commands, a temporary data folder and a fresh working
// state; a hub that records what windows ask of it; and a few
// helpers that fill the state.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

#include "core/calendar.h"
#include "core/hub_window.h"
#include "core/program_commands.h"
#include "core/working_state.h"
#include "platform/scripted_services.h"
#include "tests/support/temp_dir.h"

namespace kesta::test {

// A state as start-up leaves it for an empty configuration in January 2027.
inline void EmptyConfiguration(WorkingState& s)
{
    InitCalendarTables(s);
    s.gExeName = "KESTA40";
    s.gFileTitle = NOT_SAVED_TITLE;
    s.gVersionMajor = VERSION_MAJOR;
    s.gVersionMinor = VERSION_MINOR;
    s.gVersionRevision = VERSION_REVISION;
    s.gCurrentMonth = 1;
    s.gCurrentYear = 2027;
}

inline void AddAgents(WorkingState& s, int count)
{
    s.gAgentCount = count;
    s.ResetAgentTables();
    for (int a = 1; a <= count; ++a) {
        s.gAgentLastName.Set("Agent" + std::to_string(100 + a), a);
        s.gAgentFirstName.Set(std::string("Pat"), a);
    }
}

// The enabled state of a control, menu or menu item by its name.
inline bool EnabledByName(QWidget* window, const std::string& name)
{
    const QString n = QString::fromStdString(name);
    if (auto* menu = window->findChild<QMenu*>(n)) return menu->menuAction()->isEnabled();
    if (auto* widget = window->findChild<QWidget*>(n)) return widget->isEnabled();
    if (auto* action = window->findChild<QAction*>(n)) return action->isEnabled();
    ADD_FAILURE() << "no control named " << name;
    return false;
}

// The usual start of a window test: scripted messages, inputs, file dialogs,
// clock and random source; no program commands installed (the quiet set
// answers), and whatever was installed restored afterwards. Each scripted question stays open a while before it
// is answered, with the program's events running meanwhile (window_test_main);
// a test that needs a slower person sets platform.messages.waitMs;
// a data folder of its own holding the working file and the log; a working
// state as start-up leaves it for an empty configuration in January 2027.
class HubFixture : public ::testing::Test {
protected:
    HubFixture()
    {
        EmptyConfiguration(s);
        s.gIniFile = home.File("Kesta40.ini");
        s.gLogFile = home.File("Kesta40.log");
    }
    ScriptedPlatform platform;
    // No program commands: the hub greys its commands, the editors their
    // Print buttons, and nothing resolves, unless a test installs a set: the
    // recording one (test::FakeCommands) or the running one, by making the
    // program object (KestaProgram, app/kesta_program.h) with its state.
    ProgramCommandsScope noCommands{nullptr};
    TempHome home;
    WorkingState s;
};

// A hub that does nothing but record, in order, what windows ask of it:
// "disable", "enable", "status <text>", "progress <text>", "hide", "return".
// It is the hub for its lifetime.
class RecordingHub : public HubWindow {
public:
    RecordingHub() : scope_(*this) {}

    void DisableMainWindow() override
    {
        busy_ = true;
        calls.push_back("disable");
    }
    void EnableMainWindow() override
    {
        busy_ = false;
        calls.push_back("enable");
    }
    void FillAgentList() override { calls.push_back("fill agents"); }
    void modUpdateCmbViewEdit() override {}
    bool IsBusy() const override { return busy_; }
    void ShowStatus(std::string_view text) override { calls.push_back("status " + std::string(text)); }
    void ShowProgress(std::string_view text) override { calls.push_back("progress " + std::string(text)); }
    void SetProgress(double fraction) override { progress = fraction; }
    void HideProgress() override {}
    void SelectAgentRow(int row) override { selectedRow = row; }
    void ShowChoices() override {}
    void RevealOpenDump() override {}
    void SetHubPointerBusy(bool) override {}
    int TextWidth(std::string_view text) const override { return static_cast<int>(text.size()) * 6; }
    HubPlacement Placement() const override { return placement; }
    void HideHub() override { calls.push_back("hide"); }
    void ReturnToHub() override
    {
        busy_ = false;
        calls.push_back("return");
    }

    std::vector<std::string> calls;
    HubPlacement placement{100, 100, 601, 424, HubWindowState::Normal, "Kesta for Windows rev 4.0  [not saved]"};
    double progress = 0;
    int selectedRow = -2;

private:
    bool busy_ = false;
    HubScope scope_;
};

}  // namespace kesta::test
