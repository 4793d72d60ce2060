#include "mainwindow/ui/wiring.h"

#include "core/hub_window.h"
#include "mainwindow/hub_commands.h"
#include "mainwindow/recipient_resolver.h"
#include "mainwindow/ui/frmMain.h"
#include "output/mail_resolver.h"

namespace kesta {

namespace {

// The main window, when it is the hub (not in the wizard program).
frmMain* MainWindow()
{
    return dynamic_cast<frmMain*>(&Hub());
}

void WireToMainWindow(HubCommand command, void (frmMain::*handler)())
{
    SetHubCommand(command, [handler] {
        if (frmMain* w = MainWindow()) (w->*handler)();
    });
}

}  // namespace

void WireMainwindowWindows(WorkingState&)
{
    WireToMainWindow(HubCommand::AgentAdd, &frmMain::cmdAdd_Click);
    WireToMainWindow(HubCommand::AgentEdit, &frmMain::cmdChange_Click);
    WireToMainWindow(HubCommand::AgentDelete, &frmMain::cmdDelete_Click);
    // The agent editor looks e-mail names up in the mail profile's address book.
    SetRecipientResolver(&ResolveMapiRecipient);
}

}  // namespace kesta
