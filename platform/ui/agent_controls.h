// The agent list and the agent panel's text boxes as both programs' hub
// windows show them: the rows come from the agent table, the panel's texts go
// to the shared decisions of core/agent_panel.h.
#pragma once

#include <array>

#include "core/agent_panel.h"

class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kesta {

// Rebuilds the list from the agent table (row a - 1 is agent a) and selects
// the remembered row (AgentListSelection), which gAgentListIndex then holds.
void FillAgentRows(QListWidget* list, WorkingState& s);

// Rebuilds the list from the agent table with row select selected (-1: none),
// without running the list's click: gAgentListIndex keeps its value.
void ShowAgentRows(QListWidget* list, const WorkingState& s, int select);

// Selects the row, or nothing when it is no row of the list.
void SelectListRow(QListWidget* list, int row);

// The selected row of the list, or -1 (a current row that is not selected
// counts as none).
int SelectedListRow(const QListWidget* list);

// After an Add the hub's enabling puts the focus on the Add button
// (gFocusPending): there when the button can take it; the request ends
// either way.
void TakePendingAddFocus(WorkingState& s, QPushButton* add);

// The panel's three text boxes.
struct AgentBoxes {
    QLineEdit* first = nullptr;
    QLineEdit* last = nullptr;
    QLineEdit* email = nullptr;

    AgentTexts Texts() const;
    // The stored texts of agent a (last name first, as the panel fills them).
    void Fill(const WorkingState& s, int agent) const;
    void Clear() const;
    // The box of the field, or null for None.
    QLineEdit* Box(AgentField field) const;
    // The e-mail box's underline: its text came from the address book.
    void SetEmailUnderlined(bool underlined) const;
    bool EmailUnderlined() const;
    // The resolve button: looks up the e-mail text, or with none the names
    // (NameToResolve); an address found replaces the e-mail text, underlined.
    // False when nothing was found and nothing changed.
    bool ResolveName(WorkingState& s) const;
};

// The agent frame and the agent panel of a hub window under their design
// names: both programs' hub windows carry the same controls.
struct AgentControls {
    QGroupBox* fraAgents = nullptr;
    QListWidget* lstAgents = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdChange = nullptr;
    QPushButton* cmdDelete = nullptr;
    QGroupBox* fraEditAgent = nullptr;
    QLabel* labFirstName = nullptr;
    QLineEdit* txtFirstName = nullptr;
    QLabel* labLastName = nullptr;
    QLineEdit* txtLastName = nullptr;
    QLabel* labEmail = nullptr;
    QLineEdit* txtEmail = nullptr;
    QPushButton* cmdResolveName = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    AgentBoxes Boxes() const { return AgentBoxes{txtFirstName, txtLastName, txtEmail}; }

    // Escape while the agent panel is open presses its Cancel, in either
    // program's hub window; true when the key was taken.
    bool CancelPanelOnEscape(const QKeyEvent* event) const;
};

// Where the agent panel's controls stand in fraEditAgent, in twips (left,
// top, width, height), in this order: labFirstName, txtFirstName,
// labLastName, txtLastName, labEmail, txtEmail, cmdResolveName, cmdOK,
// cmdCancel. All zero for a panel that a layout places.
struct AgentPanelPlaces {
    std::array<std::array<int, 4>, 9> places{};
};

// Creates the agent panel's controls in c.fraEditAgent under their names,
// with their captions; the resolve button gets its tool tip and no caption
// (each window gives it its picture).
void CreateAgentPanelControls(AgentControls& c, const AgentPanelPlaces& at = {});

}  // namespace kesta
