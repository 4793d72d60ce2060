/*
 * Adapts the shared main-editor helpers to the wizard's agent editor, turning 0-based list rows
 * into 1-based agent numbers where those helpers need them.
 */
#include "wizard/agent_editor.h"

#include "mainwindow/hub_view.h"

namespace kesta::wizard {

std::string EmptyNameMessage(int mode)
{
    return mode == AGENT_EDIT_CHANGE ? "Please enter both the first and last name!"
                                     : "Please enter first and last name.";
}

bool NameMissing(const std::string& first, const std::string& last)
{
    return first.empty() || last.empty();
}

int FindDuplicate(const WorkingState& s, const std::string& first, const std::string& last, int mode, int editedRow)
{
    // The edited row becomes its agent number (row 2 is agent 3) so the search can skip that
    // agent; add mode passes 0. The helper takes the last name before the first.
    return FindDuplicateAgent(s, last, first, mode == AGENT_EDIT_CHANGE ? editedRow + 1 : 0);
}

std::string DuplicateMessage(const WorkingState& s, int mode, int k)
{
    // The message uses the names as stored for agent k, not as typed.
    const std::string& first = s.gAgentFirstName(k);
    const std::string start =
        mode == AGENT_EDIT_CHANGE ? "The agent list already contains " : "The list already contains ";
    return start + AgentArticle(first) + " " + first + " " + s.gAgentLastName(k) + "!";
}

std::string DeleteQuestion(const WorkingState& s, int row)
{
    // Row 0 shows agent 1, hence row + 1.
    return "Are you sure you want to delete " + s.gAgentFirstName(row + 1) + " " + s.gAgentLastName(row + 1) + "?";
}

int CommitAdd(WorkingState& s, const std::string& first, const std::string& last, const std::string& email)
{
    return InsertAgent(s, AgentTexts{first, last, email});
}

int CommitEdit(WorkingState& s, int row, const std::string& first, const std::string& last, const std::string& email)
{
    return ReplaceAgent(s, row, AgentTexts{first, last, email});
}

int DeleteAgent(WorkingState& s, int row)
{
    // A row outside 0..gAgentCount-1 changes nothing and reports -1.
    if (row < 0 || row >= s.gAgentCount) return -1;
    // The removed row is recorded before the removal, and the list index is set to it afterwards.
    s.gEditAgentIndex = row;
    RemoveAgent(s, row);
    s.gAgentListIndex = row;
    return RowAfterDelete(s.gAgentCount, row);
}

std::string ActivatedAgentFrameCaption(int agentCount)
{
    const std::string caption = AgentFrameCaption(agentCount);
    const auto paren = caption.find('(');
    // Cuts at the parenthesis and adds one blank there, so "Agent list (3 agents)" becomes "Agent
    // list  (3 agents)".
    return caption.substr(0, paren) + " " + caption.substr(paren);
}

}  // namespace kesta::wizard
