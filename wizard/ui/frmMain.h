// The wizard window: the hub of the setup program Kesta40Setup.
//
// It walks a new user through three steps: the agent list (with its own
// agent editor in the lower right), the weekday pages (one frmDay per
// weekday, Sunday to Saturday, laid exactly over this window), and the final
// question, which may start Kesta40 from the program folder. That question
// and Cancel end the program through the program's commands (EndProgram).
// It answers the hub interface like the main window, so the shared start-up
// and file code run here unchanged: the agent frame, list and buttons are
// real; every other member the main window has (report boxes, engine list,
// month selector, status panel, menus) has nothing to show here, so those
// requests do nothing, and "Printer Format" and the engine choice pass
// through in the working state.
//
// Controls keep their design names as object names; a control of a control
// array gets its index appended ("labWizard1").
#pragma once

#include <QWidget>

#include <array>
#include <string>

#include "core/hub_window.h"
#include "core/working_state.h"
#include "platform/ui/agent_controls.h"
#include "platform/ui/qt_hub.h"
#include "wizard/wizard_steps.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kesta::wizard {

class frmDay;

class frmMain : public QWidget, public QtHub<frmMain>, public AgentControls {
    Q_OBJECT

public:
    // Creates the window hidden and runs its load handler (which writes the
    // file-type registration); it becomes the program's hub for its lifetime.
    explicit frmMain(WorkingState& state, QWidget* parent = nullptr);
    ~frmMain() override;

    // Shows the window and refreshes it as on activation.
    void ShowHubWindow();

    // ---- HubWindow ----
    void DisableMainWindow() override;
    void EnableMainWindow() override;
    void FillAgentList() override;
    void modUpdateCmbViewEdit() override {}
    bool IsBusy() const override { return busy_; }
    void ShowStatus(std::string_view) override {}
    void ShowProgress(std::string_view) override {}
    void SetProgress(double) override {}
    void HideProgress() override {}
    void SelectAgentRow(int row) override;
    void ShowChoices() override {}
    void RevealOpenDump() override {}

    // ---- Handlers ----
    void Form_Load();
    void Form_Activate();
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdCancelSetup_Click();
    void cmdAdd_Click();
    void cmdChange_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void cmdResolveName_Click();
    void lstAgents_DblClick();
    void modUpdateAgentList();

    WizardStep Step() const { return step_; }
    // The weekday page on screen, or null.
    frmDay* Page() const { return page_; }

    // The controls, under their design names (the agent frame and panel:
    // AgentControls).
    QGroupBox* fraSetupAgents = nullptr;
    QGroupBox* fraSetupShifts = nullptr;
    QGroupBox* fraSetupComplete = nullptr;
    QGroupBox* fraCheckStatus = nullptr;
    std::array<QLabel*, 4> labWizard{};
    std::array<QLabel*, 4> labCheck{};
    std::array<QLabel*, 4> labNow{};
    QPushButton* cmdCancelSetup = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdNext = nullptr;
    QFrame* fraBlank = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void ShowStep(WizardStep step);
    void ShowStatusPanel(WizardStep step);
    void SetAgentControls(bool on);
    void CloseAgentPanel();
    void OpenPage(int day);
    void PageClosed(int day, int handBack);
    void AskRunMainProgram();

    WorkingState& s_;
    HubScope hubScope_;
    bool busy_ = false;
    WizardStep step_ = WizardStep::Agents;
    frmDay* page_ = nullptr;
};

}  // namespace kesta::wizard
