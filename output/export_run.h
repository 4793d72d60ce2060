// The Export command: the checks before anything leaves the program, then the
// run of the ticked exports (e-mail, meeting requests, Calendar Creator file).
//
// The checks are plain functions so that their texts can be tested alone;
// cmdExport_Click asks the questions, shows the save dialog, disables the hub
// while the phases run and always gives the hub and the schedule grid back.
#pragma once

#include <string>
#include <vector>

#include "core/hub_run.h"  // the 'Leave empty' cells blanked while the exports run
#include "core/mail_profile.h"
#include "core/working_state.h"
#include "output/mail_services.h"

namespace kesta {

// The report and export boxes of the hub (gPrintBoxes) the command reads.
inline constexpr int EXPORT_BOX_EMAIL = 3;
inline constexpr int EXPORT_BOX_OUTLOOK = 4;
inline constexpr int EXPORT_BOX_CALENDAR_CREATOR = 5;

// Takes the mail profile file as it was read for this export into
// gMapiProfile and gOutlookInstalled (the default profile can send
// invitations), and drops the mail session's sign-on when it was made with
// settings the file no longer holds.
void LookUpMailProfile(WorkingState& s, MailSession& mail, const MailProfiles& profiles);

// What the E-mail and the Outlook calendar exports are refused with when the
// mail profile file gives no profile to send with; both name the file.
std::string NoMailProfileMessage();
std::string NoInvitationProfileMessage();

// The agents without an address: their count and the list, one line each
// (CR LF, five blanks, first name, a blank, last name).
struct AgentList {
    int count = 0;
    std::string lines;
};
AgentList AgentsWithoutAddress(const WorkingState& s);

// The configured shifts (weekdays 0 to 6, shifts 1 to the weekday's count)
// whose time text cannot be read: CR LF, five blanks, weekday, ", ", text.
struct ShiftList {
    int count = 0;
    std::string lines;
};
ShiftList UnreadableShiftTexts(const WorkingState& s);

// A question with a list: the wrapped lead sentence, CR LF, the list, CR LF
// CR LF and the closing question (wrapped or as it is).
std::string ListQuestion(const std::string& lead, const std::string& list, const std::string& closing,
                         bool wrapClosing);

// The question about agents without an address, for the e-mail export or the
// Outlook export.
std::string MissingAddressQuestion(const AgentList& agents, bool outlook);

// The question about unreadable shift texts, for the Outlook export or the
// Calendar Creator export.
std::string UnreadableShiftQuestion(const ShiftList& shifts, bool calendarCreator);

// "2024 March.csv" for March 2024.
std::string DefaultCalendarCreatorFileName(const WorkingState& s);

// True when the cell of the grid at day, shift and slot is the agent's: it
// holds the agent's display name. An agent whose display name is empty holds
// no cell, or every blank slot of the month would be theirs. Every export
// matches cells to agents by this one rule.
bool CellHoldsAgent(const WorkingState& s, int day, int shift, int slot, int agent);

// The Export button's handler (also run by the File menu's one-format items).
// The messages and invitations go through `mail`; the Calendar Creator file's
// save dialog starts in gExportFolder, which it sets to the folder chosen.
void cmdExport_Click(WorkingState& s, MailSession& mail);

}  // namespace kesta
