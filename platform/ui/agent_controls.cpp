#include "platform/ui/agent_controls.h"

#include <QLineEdit>
#include <QListWidget>

#include "platform/ui/qt_services.h"

namespace kesta {

void FillAgentRows(QListWidget* list, WorkingState& s)
{
    list->blockSignals(true);
    list->clear();
    for (int a = 1; a <= s.gAgentCount; ++a) list->addItem(ToQ(AgentRowText(s, a)));
    list->blockSignals(false);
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
    SelectListRow(list, select);
    list->blockSignals(false);
}

void SelectListRow(QListWidget* list, int row)
{
    if (row >= 0 && row < list->count()) {
        list->setCurrentRow(row);
    } else {
        list->setCurrentRow(-1);
        list->clearSelection();
    }
}

int SelectedListRow(const QListWidget* list)
{
    const int row = list->currentRow();
    if (row < 0 || list->selectedItems().isEmpty()) return -1;
    return row;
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
    return nullptr;
}

void AgentBoxes::SetEmailUnderlined(bool underlined) const
{
    QFont f = email->font();
    f.setUnderline(underlined);
    email->setFont(f);
}

bool AgentBoxes::EmailUnderlined() const
{
    return email->font().underline();
}

}  // namespace kesta
