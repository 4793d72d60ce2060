/*
 * Checks and applies the agent list panel's OK and delete actions. AgentPanelOk runs its checks in
 * a fixed order: empty names, text that would break a line of the file, a case-insensitive
 * duplicate, then capitalisation. Each check can stop the action with a message box, and the
 * behaviour follows an AgentPanelStyle. On success it inserts or replaces the agent, and the
 * returned position lets RowSelectedAfterOk pick the row to reselect. AgentDelete asks before
 * removing a row, and RowAfterDelete picks the row to show afterwards. Panel rows count from 0
 * while agents count from 1, hence the +1 at each lookup.
 */
#include "core/agent_panel.h"

#include "core/display_names.h"
#include "core/log.h"
#include "core/program_commands.h"
#include "core/schedule_file.h"
#include "core/text_utils.h"
#include "platform/services.h"

namespace kesta {

namespace {

// Only ASCII a to z are raised, so names differing only in the case of other letters are not found
// as duplicates.
std::string Upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

void Exclaim(std::string_view text)
{
    MsgBox(WrapMessage(text), MSG_OK_ONLY | MSG_EXCLAMATION);
}

// Wraps only when the style asks; Exclaim wraps every time.
std::string InStyle(const AgentPanelStyle& style, const std::string& text)
{
    return style.wrapMessages ? WrapMessage(text) : text;
}

void Log(WorkingState& s, const AgentPanelStyle& style, const std::string& line)
{
    if (style.writeLog) WriteLog(s, line);
}

std::string FullName(const WorkingState& s, int agent)
{
    return s.gAgentFirstName(agent) + " " + s.gAgentLastName(agent);
}

// The first name is checked first, so with both names empty the focus goes to the first name.
AgentField EmptyNameFocus(const AgentTexts& texts)
{
    return texts.first.empty() ? AgentField::FirstName : AgentField::LastName;
}

}  // namespace

std::string AgentArticle(std::string_view firstName)
{
    // An empty name gets "a"; otherwise only the first character counts, so "yves" gets "an"
    // because Y is in the vowel list.
    if (firstName.empty()) return "a";
    switch (Upper(firstName.substr(0, 1))[0]) {
        case 'A':
        case 'E':
        case 'I':
        case 'O':
        case 'U':
        case 'Y':
            return "an";
        default:
            return "a";
    }
}

int FindDuplicateAgent(const WorkingState& s, std::string_view last, std::string_view first, int skipAgent)
{
    const std::string lastUpper = Upper(last);
    const std::string firstUpper = Upper(first);
    // The scan returns the lowest matching agent number; a skipAgent of 0 skips nothing, because
    // agents start at 1.
    for (int a = 1; a <= s.gAgentCount; ++a) {
        if (a == skipAgent) continue;
        if (Upper(s.gAgentLastName(a)) == lastUpper && Upper(s.gAgentFirstName(a)) == firstUpper) return a;
    }
    return 0;
}

AgentField CapitalisationField(const AgentTexts& texts)
{
    // The first name is checked before the last, so only one field is reported even when both
    // differ from proper case.
    if (texts.first != ProperCase(texts.first)) return AgentField::FirstName;
    if (texts.last != ProperCase(texts.last)) return AgentField::LastName;
    return AgentField::None;
}

AgentField FieldBreakingFileLines(const AgentTexts& texts)
{
    if (BreaksFileField(texts.first)) return AgentField::FirstName;
    if (BreaksFileField(texts.last)) return AgentField::LastName;
    if (BreaksFileField(texts.email)) return AgentField::Email;
    return AgentField::None;
}

std::string FieldBreakingTextMessage(const AgentTexts& texts)
{
    const AgentField field = FieldBreakingFileLines(texts);
    // When no field breaks, this picks the email text, but the None test below still returns the
    // general message.
    const std::string& text = field == AgentField::FirstName  ? texts.first
                              : field == AgentField::LastName ? texts.last
                                                              : texts.email;
    const std::optional<char> refused = FirstFieldBreakingCharacter(text);
    // A refused '|' also gets the general message; any other refused character is named in words.
    if (field == AgentField::None || !refused || *refused == '|') return FIELD_BREAKING_TEXT_MESSAGE;
    return CONTROL_CHARACTER_MESSAGE_START + ControlCharacterWords(*refused) + CONTROL_CHARACTER_MESSAGE_END;
}

std::optional<std::string> ResolveOnOk(WorkingState& s, const std::string& emailText, bool underlined)
{
    // An underlined address or an empty email resolves to nothing, as does an empty answer from
    // the resolver.
    if (underlined || emailText.empty()) return std::nullopt;
    std::string address = Program().ResolveRecipient(s, emailText);
    if (address.empty()) return std::nullopt;
    return address;
}

std::string NameToResolve(const AgentTexts& texts)
{
    // The email wins when given; otherwise the typed "first last" is resolved.
    return texts.email.empty() ? texts.first + " " + texts.last : texts.email;
}

std::string ResolveTypedName(WorkingState& s, const AgentTexts& texts)
{
    return Program().ResolveRecipient(s, NameToResolve(texts));
}

AgentOkResult AgentPanelOk(WorkingState& s, const AgentPanelStyle& style, int mode, const AgentTexts& texts,
                           int editedRow)
{
    AgentOkResult result;
    // Any mode other than AGENT_EDIT_CHANGE is handled as an add.
    const bool editing = mode == AGENT_EDIT_CHANGE;
    const std::string typedName = texts.first + " " + texts.last;

    // An edit is logged before any check, but an add is logged only once the name checks have
    // passed.
    if (editing) Log(s, style, "Editing " + typedName + " in the agent list");
    if (texts.last.empty() || texts.first.empty()) {
        MsgBox(InStyle(style, editing ? style.emptyNameEdit : style.emptyNameAdd), MSG_OK_ONLY | MSG_EXCLAMATION);
        result.focus = EmptyNameFocus(texts);
        return result;
    }
    if (const AgentField field = FieldBreakingFileLines(texts); field != AgentField::None) {
        Exclaim(FieldBreakingTextMessage(texts));
        result.focus = field;
        return result;
    }
    if (!editing) Log(s, style, "Adding " + typedName + " to the agent list");

    // The agent being edited does not count as its own duplicate.
    const int duplicate = FindDuplicateAgent(s, texts.last, texts.first, editing ? editedRow + 1 : 0);
    if (duplicate != 0) {
        const std::string article = AgentArticle(s.gAgentFirstName(duplicate));
        const std::string stored = FullName(s, duplicate);
        MsgBox(InStyle(style, (editing ? "The agent list already contains " : "The list already contains ") + article +
                                  " " + stored + style.duplicateEnd),
               MSG_OK_ONLY | MSG_EXCLAMATION);
        // When adding, the log says "a" even where the message box said "an".
        Log(s, style, "Agent list already contains " + (editing ? article : std::string("a")) + " " + stored);
        result.outcome = AgentOkOutcome::Duplicate;
        return result;
    }

    if (const AgentField field = CapitalisationField(texts); field != AgentField::None) {
        // Yes sends the user back to the field; No commits the names exactly as typed.
        if (MsgBox(WrapMessage(CAPITALISATION_QUESTION), MSG_YES_NO | MSG_QUESTION) == ANSWER_YES) {
            result.focus = field;
            return result;
        }
    }

    // The position returned here is what RowSelectedAfterOk compares with the selected row.
    result.position = editing ? ReplaceAgent(s, editedRow, texts) : InsertAgent(s, texts);
    result.outcome = AgentOkOutcome::Committed;
    return result;
}

int RowSelectedAfterOk(const AgentPanelStyle& style, const AgentOkResult& result, int mode, int selectedRow)
{
    // -1 means no row is reselected; only adds keep a selection, and only when the style asks for
    // it.
    if (!style.addKeepsSelection || mode != AGENT_EDIT_ADD || selectedRow < 0) return -1;
    if (result.outcome != AgentOkOutcome::Committed) return selectedRow;
    // With row 5 selected, an agent inserted at position 3 moves the selection to 6, while one
    // inserted at 7 leaves it at 5.
    return selectedRow >= result.position ? selectedRow + 1 : selectedRow;
}

bool AgentDelete(WorkingState& s, const AgentPanelStyle& style, int q)
{
    // q is a 0-based row, so the agent deleted is number q + 1.
    if (q < 0 || q >= s.gAgentCount) return false;
    const std::string name = FullName(s, q + 1);
    const int answer =
        MsgBox(InStyle(style, style.deleteQuestion + name + "?"), MSG_YES_NO | MSG_QUESTION | MSG_DEFAULT_BUTTON2);
    if (answer != ANSWER_YES) return false;
    Log(s, style, "Deleting " + name);
    if (style.deleteSetsDirty) s.gDirty = DirtyState::Dirty;
    SetBusyPointer(true);
    // Both indexes are given the deleted row after removal.
    s.gEditAgentIndex = q;
    RemoveAgent(s, q);
    s.gAgentListIndex = q;
    return true;
}

int RowAfterDelete(int rows, int q)
{
    if (rows <= 0) return -1;
    // With 3 rows left, deleting row 3 selects row 2, while deleting row 1 keeps row 1; an empty
    // list gives -1.
    return q < rows ? q : rows - 1;
}

void SaveAgentChange(WorkingState& s)
{
    SaveSchedule(s, "");
    // Display names are rebuilt after the file is written, whatever SaveSchedule returns.
    BuildAgentDisplayNames(s);
}

void TellOfShiftsWithoutAgent(const WorkingState& s)
{
    const ShiftsWithoutAgent found = FindShiftsWithoutAgent(s);
    // Nothing is shown when every shift has a listed agent.
    if (found.shifts == 0) return;
    std::string names;
    for (const std::string& name : found.names) names += (names.empty() ? "" : ", ") + name;
    const bool oneName = found.names.size() == 1;
    // The wording follows the counts, e.g. one shift under one name gives "1 shift under a name"
    // and "that shift".
    const std::string text = "The schedule still holds " + std::to_string(found.shifts) +
                             (found.shifts == 1 ? " shift" : " shifts") + " under " + (oneName ? "a name" : "names") +
                             " that no agent in the list has: " + names +
                             ".  Generate the schedule again, or open it and give " +
                             (found.shifts == 1 ? "that shift" : "those shifts") + " to other agents.";
    Exclaim(text);
}

}  // namespace kesta
