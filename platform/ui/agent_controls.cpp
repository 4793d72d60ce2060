/*
 * Fills and reads the hub window's agent list and agent panel. The list rows are rebuilt from the
 * agent table with the list's signals blocked, so clearing and adding rows never reaches the
 * list's handlers. AgentBoxes wraps the panel's three text boxes for reading, filling and
 * resolving, and CreateAgentPanelControls makes the panel's controls from a table of places.
 */
#include "platform/ui/agent_controls.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/ui/qt_services.h"
#include "platform/ui/window_kit.h"

namespace kesta {

void FillAgentRows(QListWidget* list, WorkingState& s)
{
    // Signals are blocked only for the rebuild; the selection further down happens after they are
    // unblocked, so the list's selection handlers do see it.
    list->blockSignals(true);
    list->clear();
    for (int a = 1; a <= s.gAgentCount; ++a) list->addItem(ToQ(AgentRowText(s, a)));
    list->blockSignals(false);
    // A negative row selects nothing and leaves gAgentListIndex as it was.
    const int row = AgentListSelection(list->count(), s.gAgentListIndex);
    if (row >= 0) {
        list->setCurrentRow(row);
        s.gAgentListIndex = row;
    }
}

void ShowAgentRows(QListWidget* list, const WorkingState& s, int select)
{
    list->blockSignals(true);
    list->clear();
    for (int a = 1; a <= s.gAgentCount; ++a) list->addItem(ToQ(AgentRowText(s, a)));
    // Unlike FillAgentRows, the row is selected while signals are still blocked, so no handler
    // sees the change.
    SelectListRow(list, select);
    list->blockSignals(false);
}

void SelectListRow(QListWidget* list, int row)
{
    if (row >= 0 && row < list->count()) {
        list->setCurrentRow(row);
    } else {
        // Any row outside 0..count-1 (-1, or 5 in a three-row list) clears the current row, and
        // clearSelection also drops any items still selected.
        list->setCurrentRow(-1);
        list->clearSelection();
    }
}

int SelectedListRow(const QListWidget* list)
{
    const int row = list->currentRow();
    // A list can keep a current row with nothing selected, for example after clearSelection; that
    // case counts as -1 here.
    if (row < 0 || list->selectedItems().isEmpty()) return -1;
    return row;
}

void TakePendingAddFocus(WorkingState& s, QPushButton* add)
{
    // Only the value 1 is a pending Add focus request; any other value returns without changing
    // gFocusPending.
    if (s.gFocusPending != 1) return;
    if (add->isEnabled() && add->isVisible()) add->setFocus();
    // Cleared even when the button could not take the focus, so the request is never carried over
    // to a later enabling.
    s.gFocusPending = 0;
}

AgentTexts AgentBoxes::Texts() const
{
    return {FromQ(first->text()), FromQ(last->text()), FromQ(email->text())};
}

void AgentBoxes::Fill(const WorkingState& s, int agent) const
{
    last->setText(ToQ(s.gAgentLastName(agent)));
    first->setText(ToQ(s.gAgentFirstName(agent)));
    email->setText(ToQ(s.gAgentEmail(agent)));
}

void AgentBoxes::Clear() const
{
    last->clear();
    first->clear();
    email->clear();
}

QLineEdit* AgentBoxes::Box(AgentField field) const
{
    switch (field) {
        case AgentField::FirstName:
            return first;
        case AgentField::LastName:
            return last;
        case AgentField::Email:
            return email;
        case AgentField::None:
            break;
    }
    // None, and any value outside the enum, falls through to null.
    return nullptr;
}

void AgentBoxes::SetEmailUnderlined(bool underlined) const
{
    // font() returns a copy, so the underline is set on it and the font is set back.
    QFont f = email->font();
    f.setUnderline(underlined);
    email->setFont(f);
}

bool AgentBoxes::EmailUnderlined() const
{
    return email->font().underline();
}

bool AgentBoxes::ResolveName(WorkingState& s) const
{
    const std::string address = ResolveTypedName(s, Texts());
    // An empty address means nothing was found, and the boxes stay as they were.
    if (address.empty()) return false;
    email->setText(ToQ(address));
    SetEmailUnderlined(true);
    return true;
}

bool AgentControls::CancelPanelOnEscape(const QKeyEvent* event) const
{
    // Any modifier, or a hidden panel, leaves the key to the window.
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier || !fraEditAgent->isVisible())
        return false;
    cmdCancel->click();
    return true;
}

void CreateAgentPanelControls(AgentControls& c, const AgentPanelPlaces& at)
{
    QGroupBox* frame = c.fraEditAgent;
    // Each lambda reads its control's place by index from at.places; with the default all-zero
    // places every control starts at zero position and size.
    auto label = [&](const char* name, const char* caption, std::size_t i) {
        const auto& [left, top, width, height] = at.places[i];
        return Label(frame, name, caption, left, top, width, height);
    };
    auto box = [&](const char* name, std::size_t i) {
        const auto& [left, top, width, height] = at.places[i];
        return TextBox(frame, name, left, top, width, height);
    };
    auto button = [&](const char* name, const char* caption, std::size_t i) {
        const auto& [left, top, width, height] = at.places[i];
        return Button(frame, name, caption, left, top, width, height);
    };
    c.labFirstName = label("labFirstName", "First name:", 0);
    c.txtFirstName = box("txtFirstName", 1);
    c.labLastName = label("labLastName", "Last name:", 2);
    c.txtLastName = box("txtLastName", 3);
    c.labEmail = label("labEmail", "E-mail address (optional):", 4);
    c.txtEmail = box("txtEmail", 5);
    c.cmdResolveName = button("cmdResolveName", "", 6);
    c.cmdResolveName->setToolTip(QStringLiteral("Look up the e-mail address"));
    c.cmdOK = button("cmdOK", "&OK", 7);
    c.cmdCancel = button("cmdCancel", "Cance&l", 8);
}

}  // namespace kesta
