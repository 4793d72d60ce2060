// Shared set-up of the hub window tests.
#pragma once

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <string>

#include "core/calendar.h"
#include "core/working_state.h"
#include "mainwindow/hub_commands.h"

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

// Wires every command of the hub to a counter.
inline void WireEverything(int& runs)
{
    for (int c = 0; c < static_cast<int>(HubCommand::COUNT_); ++c)
        SetHubCommand(static_cast<HubCommand>(c), [&runs] { ++runs; });
    SetMonthScrollHandler([&runs](int) { ++runs; });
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

}  // namespace kesta::test
