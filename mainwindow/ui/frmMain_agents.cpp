// The main window's agent list and agent panel: the handlers of the agent
// frame's Add, Edit and Delete and of the panel that takes the place of the
// four command frames. The decisions are the shared ones of core/agent_panel.h
// in the main program's style.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "mainwindow/hub_view.h"
#include "mainwindow/ui/frmMain.h"
#include "mainwindow/ui/pictures.h"
#include "platform/services.h"
#include "platform/ui/qt_services.h"
#include "platform/ui/window_kit.h"
#include "platform/ui/window_utils.h"

namespace kesta {

void frmMain::BuildAgentPanel()
{
    CreateAgentPanelControls(*this, {{{{360, 480, 1005, 255},
                                       {360, 720, 2055, 285},
                                       {360, 1200, 1005, 255},
                                       {360, 1440, 2055, 285},
                                       {360, 1920, 2205, 255},
                                       {360, 2160, 3275, 285},
                                       {3620, 2160, 360, 280},
                                       {360, 3405, 1335, 375},
                                       {360, 3885, 1335, 375}}}});
    cmdResolveName->setIcon(QIcon(AddressCardPicture(QSize(32, 32))));
    cmdResolveName->setIconSize(QSize(Px(300), Px(220)));
    labFirstName->setBuddy(txtFirstName);
    labLastName->setBuddy(txtLastName);
    labEmail->setBuddy(txtEmail);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdResolveName, &QPushButton::clicked, this, [this] { cmdResolveName_Click(); });
    connect(txtEmail, &QLineEdit::textChanged, this, [this] { txtEmail_Change(); });
    // Enter in a box of the open panel presses OK (Escape: keyPressEvent).
    for (QLineEdit* box : {txtFirstName, txtLastName, txtEmail})
        connect(box, &QLineEdit::returnPressed, this, [this] {
            if (fraEditAgent->isVisible()) cmdOK->click();
        });
}

void frmMain::ShowAgentPanel(bool show)
{
    fraEditAgent->setVisible(show);
    for (QWidget* frame : {static_cast<QWidget*>(fraGenerate), static_cast<QWidget*>(fraViewEdit),
                           static_cast<QWidget*>(fraPrint), static_cast<QWidget*>(fraExport)})
        frame->setVisible(!show);
    cmdOK->setDefault(show);
}

void frmMain::FocusAgentField(AgentField field)
{
    QLineEdit* box = Boxes().Box(field);
    if (!box) return;
    box->setFocus();
    SelectAllText(box);
}

void frmMain::FillAgentList()
{
    FillAgentRows(lstAgents, s_);
}

void frmMain::SelectAgentRow(int row)
{
    SelectListRow(lstAgents, row);
}

void frmMain::cmdAdd_Click()
{
    s_.gFocusPending = 1;
    fraEditAgent->setTitle(QStringLiteral("Add an agent"));
    ShowAgentPanel(true);
    SetBusyPointer(true);
    s_.gAgentEditMode = AGENT_EDIT_ADD;
    DisableMainWindow();
    SetBusyPointer(false);
    FocusAgentField(AgentField::FirstName);
    DoEvents();
    SetBusyPointer(false);
}

void frmMain::cmdChange_Click()
{
    const int q = SelectedListRow(lstAgents);
    if (q < 0) {
        MsgBox(WrapMessage(SELECT_AGENT_MESSAGE), MSG_OK_ONLY | MSG_EXCLAMATION);
        return;
    }
    fraEditAgent->setTitle(QStringLiteral("Edit an agent"));
    ShowAgentPanel(true);
    SetBusyPointer(true);
    s_.gAgentEditMode = AGENT_EDIT_CHANGE;
    DisableMainWindow();
    s_.gEditAgentIndex = q;
    // Filling the box is a change of its text: the stored address shows
    // without the underline and goes to the address book again on OK.
    Boxes().Fill(s_, q + 1);
    FocusAgentField(AgentField::FirstName);
    DoEvents();
    SetBusyPointer(false);
}

void frmMain::cmdCancel_Click()
{
    Boxes().Clear();
    ShowAgentPanel(false);
    EnableMainWindow();
    SetBusyPointer(false);
}

void frmMain::cmdOK_Click()
{
    SetBusyPointer(true);
    s_.gDirty = DirtyState::Dirty;
    if (const auto address = ResolveOnOk(s_, FromQ(txtEmail->text()), Boxes().EmailUnderlined())) {
        txtEmail->setText(ToQ(*address));
        Boxes().SetEmailUnderlined(true);
        DoEvents();
    }

    const int mode = s_.gAgentEditMode;
    const int selected = SelectedListRow(lstAgents);
    const AgentOkResult result = AgentPanelOk(s_, MAIN_AGENT_PANEL, mode, Boxes().Texts(), selected);
    if (result.outcome == AgentOkOutcome::StayOpen) {
        FocusAgentField(result.focus);
        SetBusyPointer(false);
        return;
    }

    // The panel closes, after a committed change and after a duplicate alike.
    ShowAgentPanel(false);
    Boxes().Clear();
    // The moved row shows at its new place; the list selects nothing until
    // the user clicks or the window is activated again.
    if (result.outcome == AgentOkOutcome::Committed)
        ShowAgentRows(lstAgents, s_, RowSelectedAfterOk(MAIN_AGENT_PANEL, result, mode, selected));
    modUpdateAgentList();
    EnableMainWindow();
}

void frmMain::cmdDelete_Click()
{
    const int q = SelectedListRow(lstAgents);
    if (q < 0) {
        MsgBox(WrapMessage(SELECT_AGENT_MESSAGE), MSG_OK_ONLY | MSG_EXCLAMATION);
        return;
    }
    if (!AgentDelete(s_, MAIN_AGENT_PANEL, q)) return;
    ShowAgentRows(lstAgents, s_, -1);
    const int next = RowAfterDelete(lstAgents->count(), q);
    if (next >= 0) lstAgents->setCurrentRow(next);
    fraAgents->setTitle(ToQ(AgentFrameCaption(s_.gAgentCount)));
    // The agent-dependent commands follow the count, as the working state
    // gives them.
    const HubView view = ComputeHubView(s_, ProgramCommandsInstalled());
    for (const std::string& name : AgentCountControls()) ApplyEnabled(name, view.Enabled(name));
    modUpdateAgentList();
    SetBusyPointer(false);
    // The deleted agent's shifts stay in the schedule under its name.
    TellOfShiftsWithoutAgent(s_);
}

void frmMain::cmdResolveName_Click()
{
    if (Boxes().ResolveName(s_)) DoEvents();
}

void frmMain::lstAgents_Click()
{
    const int row = lstAgents->currentRow();
    if (row >= 0) s_.gAgentListIndex = row;
}

void frmMain::lstAgents_DblClick()
{
    lstAgents_Click();
    cmdChange_Click();
}

void frmMain::txtEmail_Change()
{
    Boxes().SetEmailUnderlined(false);
    DoEvents();
    // A dialog of the address book may have taken the activation.
    if (isVisible()) activateWindow();
}

void frmMain::modUpdateAgentList()
{
    fraAgents->setTitle(ToQ(AgentFrameCaption(s_.gAgentCount)));
    SaveAgentChange(s_);
}

}  // namespace kesta
