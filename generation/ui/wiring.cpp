#include "generation/ui/wiring.h"

#include "core/hub_commands.h"
#include "core/hub_window.h"
#include "generation/generate_command.h"
#include "generation/ui/frmWholeCalendar.h"
#include "platform/services.h"

namespace kesta {

void WireGenerationWindows(WorkingState& s)
{
    // The view greys the hub and takes its place as it opens.
    SetHubCommand(HubCommand::OpenCalendar, [&s] { frmWholeCalendar::Open(s); });

    // Generate opens the view over the hub it greyed for its own work.
    const auto openCalendar = [&s] { frmWholeCalendar::Open(s); };
    SetHubCommand(HubCommand::Generate, [&s, openCalendar] { cmdGenerate_Click(s, openCalendar); });
    const std::pair<HubCommand, int> menuItems[] = {
        {HubCommand::GenerateSmartRandom, ENGINE_SMART_RANDOM},
        {HubCommand::GenerateShuffled, ENGINE_SHUFFLED},
        {HubCommand::GenerateSerialMixed, ENGINE_SERIAL_MIXED},
        {HubCommand::GenerateSerialHorizontal, ENGINE_SERIAL_HORIZONTAL},
    };
    for (const auto& [command, engine] : menuItems)
        SetHubCommand(command, [&s, engine, openCalendar] { GenerateWithEngine(s, engine, openCalendar); });
}

}  // namespace kesta
