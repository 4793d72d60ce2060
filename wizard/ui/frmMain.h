// The wizard window: the hub of the setup program Kesta40Setup.
//
// It walks a new user through three steps: the agent list (with its own
// agent editor in the lower right), the weekday pages (one frmDay per
// weekday, Sunday to Saturday, laid exactly over this window), and the final
// question, which may start Kesta40 from the program folder. It answers the
// hub interface like the main window, so the shared start-up and file code
// run here unchanged: the agent frame, list and buttons are real; every other
// member the main window has (report boxes, engine list, month selector,
// status panel, menus) has nothing to show here, so those requests do nothing,
// and "Printer Format" and the engine choice pass through in the working state.
//
// Controls keep their design names as object names; a control of a control
// array gets its index appended ("labWizard1").
#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <string>

#include "core/hub_window.h"
#include "core/working_state.h"
#include "wizard/wizard_steps.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kesta::wizard {

class frmDay;

class frmMain : public QWidget, public HubWindow {
    Q_OBJECT

public:
    // Creates the window hidden and runs its load handler (which writes the
    // file-type registration); it becomes the program's hub for its lifetime.
    explicit frmMain(WorkingState& state, QWidget* parent = nullptr);
    ~frmMain() override;

    // Shows the window and refreshes it as on activation.
    void ShowHubWindow();

    // How the program ends (the event loop stops); tests record it instead.
    void SetProgramEnd(std::function<void()> end) { endProgram_ = std::move(end); }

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
    void SetHubPointerBusy(bool busy) override;
    int TextWidth(std::string_view text) const override;
    HubPlacement Placement() const override;
    void HideHub() override;
    void ReturnToHub() override;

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

    // The controls, under their design names.
    QGroupBox* fraAgents = nullptr;
    QListWidget* lstAgents = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdChange = nullptr;
    QPushButton* cmdDelete = nullptr;
    QGroupBox* fraSetupAgents = nullptr;
    QGroupBox* fraSetupShifts = nullptr;
    QGroupBox* fraSetupComplete = nullptr;
    QLabel* labSetupAgents = nullptr;
    QLabel* labSetupShifts = nullptr;
    QLabel* labSetupComplete = nullptr;
    QGroupBox* fraCheckStatus = nullptr;
    std::array<QLabel*, 4> labWizard{};
    std::array<QLabel*, 4> labCheck{};
    std::array<QLabel*, 4> labNow{};
    QGroupBox* fraEditAgent = nullptr;
    QLineEdit* txtFirstName = nullptr;
    QLineEdit* txtLastName = nullptr;
    QLineEdit* txtEmail = nullptr;
    QPushButton* cmdResolveName = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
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
    void EndProgram();
    void AskRunMainProgram();

    WorkingState& s_;
    HubScope hubScope_;
    bool busy_ = false;
    WizardStep step_ = WizardStep::Agents;
    frmDay* page_ = nullptr;
    std::function<void()> endProgram_;
};

}  // namespace kesta::wizard
