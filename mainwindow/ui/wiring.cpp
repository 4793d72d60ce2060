#include "mainwindow/ui/wiring.h"

#include <QCoreApplication>

#include "core/hub_commands.h"
#include "core/hub_window.h"
#include "mainwindow/config_dump.h"
#include "mainwindow/file_commands.h"
#include "mainwindow/ui/frmMain.h"

namespace kesta {

namespace {

// The main window, when it is the hub (not in the wizard program).
frmMain* MainWindow()
{
    return dynamic_cast<frmMain*>(&Hub());
}

}  // namespace

void WireMainwindowWindows(WorkingState& s)
{
    SetHubCommand(HubCommand::FileNew, [&s] { FileNew(s); });
    SetHubCommand(HubCommand::FileOpen, [&s] { FileOpen(s); });
    SetHubCommand(HubCommand::FileSaveAs, [&s] { FileSaveAs(s); });
    // Exit ends the program at once, without the log's closing line.
    SetHubCommand(HubCommand::FileExit, [&s] {
        if (FileExit(s)) QCoreApplication::exit(0);
    });
    SetHubCommand(HubCommand::DumpCreate, [&s] { DumpCreate(s); });
    // The restored configuration shows: agents, month, caption, choices.
    SetHubCommand(HubCommand::DumpOpen, [&s] {
        if (DumpOpen(s)) Hub().ReturnToHub();
    });
    SetMonthScrollHandler([](int position) {
        if (frmMain* w = MainWindow()) w->vscDate_Change(position);
    });
}

}  // namespace kesta
