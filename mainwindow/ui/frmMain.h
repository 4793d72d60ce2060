// The main window: the hub of the main program.
//
// Controls keep their design names as Qt object names, so tests and other
// windows find them with findChild. A control of a control array gets its
// index appended without brackets: chkPrint(0) is "chkPrint0". Menus and menu
// items carry their menu names ("mnuFile", "mnuESchedule"); a submenu's own
// entry is its QMenu's menuAction().
//
// Geometry is the design's, in twips converted at 15 to a pixel. The design
// size of the window, 9015 x 6060 twips, is the area under the menu bar, in
// which the controls' positions are measured; the window is fixed at that
// area plus its menu bar.
#pragma once

#include <QMainWindow>

#include <array>
#include <functional>
#include <map>
#include <string>

#include "core/hub_window.h"
#include "core/working_state.h"
#include "mainwindow/hub_view.h"
#include "platform/ui/agent_controls.h"
#include "platform/ui/qt_hub.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollBar;

namespace kesta {

class frmMain : public QMainWindow, public QtHub<frmMain>, public AgentControls {
    Q_OBJECT

public:
    // Creates the window hidden and runs its load handler; it becomes the
    // program's hub for its lifetime.
    explicit frmMain(WorkingState& state, QWidget* parent = nullptr);
    ~frmMain() override;

    // Shows the window and refreshes it as on activation (the first show at
    // start-up, and every return from a window that took its place).
    void ShowHubWindow();

    // ---- HubWindow ----
    void DisableMainWindow() override;
    void EnableMainWindow() override;
    void FillAgentList() override;
    void modUpdateCmbViewEdit() override;
    bool IsBusy() const override { return busy_; }
    void ShowStatus(std::string_view text) override;
    void ShowProgress(std::string_view text) override;
    void SetProgress(double fraction) override;
    void HideProgress() override;
    void SelectAgentRow(int row) override;
    void ShowChoices() override;
    void RevealOpenDump() override;
    int EngineChoice() const override;
    void ChooseEngine(int index) override;

    // ---- Handlers ----
    void Form_Load();
    void Form_Activate();
    void Form_GotFocus();
    void OpenFromEditMenu(ViewEditTarget target);
    void cmdViewEdit_Click();
    void modPrintIndividualFormat(int n);
    void mnuHAbout_Click();
    void mnuHHelp_Click();
    void cmdVacations_Click();
    void cmdRestrictions_Click();
    void cmdHolidays_Click();
    void cmdNotes_Click();

    // ---- The agent list and the agent panel ----
    void cmdAdd_Click();
    void cmdChange_Click();
    void cmdCancel_Click();
    void cmdOK_Click();
    void cmdDelete_Click();
    void cmdResolveName_Click();
    void lstAgents_Click();
    void lstAgents_DblClick();
    void txtEmail_Change();
    // The agent frame's caption, the save of the working file and the
    // display names, after every change of the agents.
    void modUpdateAgentList();

    // ---- The File menu's opening and the month selector ----
    void mnuFile_Click();
    void vscDate_Change(int position);

    // True when name is a control, menu or menu item the window enables and
    // greys by name (the names the hub view and the busy state give).
    bool Switches(const std::string& name) const { return switches_.count(name) != 0; }

    // The help file the Help item shows (tests point it elsewhere).
    void SetHelpFile(const std::string& path) { helpFile_ = path; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void Switch(const std::string& name, bool on);
    void ApplyEnabled(const std::string& name, bool on);
    // Vacations, Restrictions, Holidays and Notes share one rule: open
    // runs with the selected agent (1-based).
    void OpenAgentWindow(const std::function<void(int agent)>& open);
    bool NoControlCanTakeFocus() const;
    void BuildAgentPanel();
    // The agent panel in place of the four command frames, or the frames back.
    void ShowAgentPanel(bool show);
    void FocusAgentField(AgentField field);

    WorkingState& s_;
    HubScope hubScope_;
    bool busy_ = false;
    int shownEngine_ = -1;  // the engine ShowChoices last put into the engine list
    std::string helpFile_;
    std::map<std::string, std::function<void(bool)>> switches_;

public:
    // The controls, under their design names (the agent frame and panel:
    // AgentControls).
    QWidget* central = nullptr;
    QFrame* fraMenuBorder = nullptr;
    QPushButton* cmdVacations = nullptr;
    QPushButton* cmdRestrictions = nullptr;
    QPushButton* cmdHolidays = nullptr;
    QPushButton* cmdNotes = nullptr;
    QGroupBox* fraDate = nullptr;
    QLabel* labDate = nullptr;
    QScrollBar* vscDate = nullptr;
    QGroupBox* fraStatus = nullptr;
    QLabel* labStatusHigh = nullptr;
    QLabel* labStatus = nullptr;
    QWidget* picStatus = nullptr;
    QFrame* shpStatus = nullptr;
    QGroupBox* fraGenerate = nullptr;
    QComboBox* cmbGenerate = nullptr;
    QPushButton* cmdGenerate = nullptr;
    QGroupBox* fraViewEdit = nullptr;
    QComboBox* cmbViewEdit = nullptr;
    QPushButton* cmdViewEdit = nullptr;
    QGroupBox* fraPrint = nullptr;
    QGroupBox* fraExport = nullptr;
    std::array<QCheckBox*, 6> chkPrint{};
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdExport = nullptr;

    QMenu* mnuFile = nullptr;
    QMenu* mnuFPrint = nullptr;
    QMenu* mnuFExport = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuGenerate = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHOpenDump = nullptr;
};

}  // namespace kesta
