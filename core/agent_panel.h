// The decisions of the agent panel: the checks its OK runs and in what order,
// the messages and log lines, the delete question, and the moves that commit
// a change. Both programs' windows (the main window's agent panel, the setup
// wizard's) hold the text boxes and call these with their own AgentPanelStyle;
// what a function returns is what the window shows next.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/agent_table.h"
#include "core/working_state.h"

namespace kesta {

inline constexpr int AGENT_EDIT_ADD = 0;
inline constexpr int AGENT_EDIT_CHANGE = 1;

inline constexpr const char* SELECT_AGENT_MESSAGE = "Please select an agent from the agent list.";
inline constexpr const char* EMPTY_NAME_MESSAGE = "Please enter the first and last name for this agent.";
inline constexpr const char* CAPITALISATION_QUESTION =
    "For more professional printed reports, only the first letter of each name should be capitalized.  Would you "
    "like to correct the name now?";
// The working file keeps one agent per line with its fields split by "|"; the
// same message refuses any other control character.
inline constexpr const char* FIELD_BREAKING_TEXT_MESSAGE =
    "Names and e-mail addresses cannot contain a vertical bar (|) or a line break.  Please correct the text.";

// The same refusal for a control character names it: a tab pasted from a
// spreadsheet cannot be seen in the box.
inline constexpr const char* CONTROL_CHARACTER_MESSAGE_START = "Names and e-mail addresses cannot contain ";
inline constexpr const char* CONTROL_CHARACTER_MESSAGE_END = ".  Please correct the text.";

// Where the two programs' agent panels differ; the checks, their order and
// the moves are the same.
struct AgentPanelStyle {
    // Messages of their own (empty name, duplicate, delete question) pass
    // through WrapMessage. The capitalisation question and the refusal of
    // file-breaking text are wrapped in both programs.
    bool wrapMessages;
    // OK and Delete write their log lines.
    bool writeLog;
    const char* emptyNameAdd;
    const char* emptyNameEdit;
    // What follows the found agent's names in the duplicate message.
    const char* duplicateEnd;
    // The delete question up to the agent's names.
    const char* deleteQuestion;
    // A confirmed Delete marks the working state changed.
    bool deleteSetsDirty;
    // After an Add the list keeps the agent that was selected before;
    // otherwise nothing is selected after OK.
    bool addKeepsSelection;
};

inline constexpr AgentPanelStyle MAIN_AGENT_PANEL{
    true,
    true,
    EMPTY_NAME_MESSAGE,
    EMPTY_NAME_MESSAGE,
    ".  Please enter a different name.",
    "Deleting an agent will erase any vacations and shift restrictions.  Are you sure you want to delete ",
    true,
    false};

inline constexpr AgentPanelStyle SETUP_AGENT_PANEL{false,
                                                   false,
                                                   "Please enter first and last name.",
                                                   "Please enter both the first and last name!",
                                                   "!",
                                                   "Are you sure you want to delete ",
                                                   false,
                                                   true};

// The box of the agent panel a check points the user to.
enum class AgentField { None, FirstName, LastName, Email };

// "an" when the first name's first letter, upper-cased, is A, E, I, O, U or
// Y; else "a".
std::string AgentArticle(std::string_view firstName);

// The first agent (1..gAgentCount, leaving out skipAgent) whose last and first
// names equal the given ones without regard to case; 0 when there is none.
int FindDuplicateAgent(const WorkingState& s, std::string_view last, std::string_view first, int skipAgent = 0);

// The box whose text differs from its proper-cased form (first name before
// last name), or None.
AgentField CapitalisationField(const AgentTexts& texts);

// The first box whose text holds a "|" or a control character (a line break,
// a form feed or an escape pasted with a name), or None.
AgentField FieldBreakingFileLines(const AgentTexts& texts);

// The refusal of the texts FieldBreakingFileLines finds: the "|" message,
// or, when the first character refused is a control character, the same
// sentence naming that character ("...cannot contain a tab.  ...").
std::string FieldBreakingTextMessage(const AgentTexts& texts);

// The e-mail resolution of OK: a text that is not empty and did not come from
// the address book (not underlined) is looked up; the result is the address
// that replaces it, or nothing (the text stays as typed).
std::optional<std::string> ResolveOnOk(WorkingState& s, const std::string& emailText, bool underlined);

// The text the resolve button looks up: the e-mail text, or when that is
// empty the first name, a blank and the last name.
std::string NameToResolve(const AgentTexts& texts);

// The resolve button's lookup of NameToResolve: the address found, or "".
std::string ResolveTypedName(WorkingState& s, const AgentTexts& texts);

enum class AgentOkOutcome {
    StayOpen,   // a check stopped OK; the panel stays open, focus on `focus`
    Duplicate,  // the name exists: nothing changed, the panel closes
    Committed,  // the agent was added or changed; the panel closes
};

struct AgentOkResult {
    AgentOkOutcome outcome = AgentOkOutcome::StayOpen;
    AgentField focus = AgentField::None;
    // The list position of the agent added or changed (Committed).
    int position = -1;
};

// OK of the agent panel after any e-mail resolution (the main window has set
// gDirty): the empty-name test, the refusal of texts that would break the
// working file's lines, the duplicate search, the capitalisation question,
// with the style's messages and log lines, and the move that commits the
// change. mode is AGENT_EDIT_ADD or AGENT_EDIT_CHANGE; editedRow is the list
// position of the agent being edited. The caller then closes the panel
// (Duplicate, Committed) and runs SaveAgentChange.
AgentOkResult AgentPanelOk(WorkingState& s, const AgentPanelStyle& style, int mode, const AgentTexts& texts,
                           int editedRow);

// The list row selected once OK has closed the panel: none, or after an Add
// in a style that keeps it, the row the earlier selection moved to
// (selectedRow was selected before, the new agent went to position).
int RowSelectedAfterOk(const AgentPanelStyle& style, const AgentOkResult& result, int mode, int selectedRow);

// Delete of the agent at list position q: the style's question (No by
// default) and, on Yes, the log line and gDirty where the style has them, the
// busy pointer, gEditAgentIndex and gAgentListIndex, and the removal. True
// when the agent was deleted; the caller then selects RowAfterDelete and runs
// SaveAgentChange.
bool AgentDelete(WorkingState& s, const AgentPanelStyle& style, int q);

// The row selected after deleting position q from a list that now holds rows
// rows: the agent that followed the deleted one, else the last row, else -1.
int RowAfterDelete(int rows, int q);

// After every change of the agents: the working file is rewritten and the
// display names rebuilt.
void SaveAgentChange(WorkingState& s);

// After a Delete: when the working month's schedule still holds shifts under
// names no agent has (the deleted agent's stay in the schedule), the person
// is told how many and under which names. Nothing is said otherwise.
void TellOfShiftsWithoutAgent(const WorkingState& s);

}  // namespace kesta
