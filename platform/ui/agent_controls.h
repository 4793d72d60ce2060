// The agent list and the agent panel's text boxes as both programs' hub
// windows show them: the rows come from the agent table, the panel's texts go
// to the shared decisions of core/agent_panel.h.
#pragma once

#include "core/agent_panel.h"
#include "core/working_state.h"

class QLineEdit;
class QListWidget;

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
};

}  // namespace kesta
