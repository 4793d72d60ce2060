// The meeting-request phase of the export run ("Outlook calendar"): every
// agent gets one invitation for every slot they hold in the working month,
// sent as iMIP mail (a text part and a text/calendar part with
// method=REQUEST) through the mail session, so each shift lands in the
// agent's calendar. A month sent again keeps each invitation's UID and
// raises its SEQUENCE, so the agent's calendar updates the shift instead of
// showing it twice.
//
// Failures are remembered per agent, and per weekday and shift for time
// texts that cannot be read, so every one is reported exactly once.
#pragma once

#include <string>

#include "core/working_state.h"
#include "output/icalendar.h"
#include "output/mail_services.h"
#include "platform/smtp_transport.h"

namespace kesta {

// The number of grid cells of the working month (every day, holidays
// included: the slots of each of its weekday's shifts).
int MonthCellCount(const WorkingState& s);

// Sends one invitation for a shift the agent holds on a day of the working
// month: ORGANIZER the session's From, ATTENDEE the agent's address, subject
// gOutlookSubject, text gOutlookBody, the UID of that agent, day and shift
// (ShiftInvitationUid) with this SEQUENCE. Needs an open mail session
// (MailSession::Open); sends nothing without one, nor when the address is not
// valid.
SmtpResult SendShiftAppointment(WorkingState& s, MailSession& mail, int agent, int day, int shift,
                                const ShiftClock& clock, int sequence);

// The SEQUENCE for sending the working month's invitations from this sender
// once more: 0 the first time, then one higher on every call. Counted in the
// settings store (gRegistryBaseKey\Invitations, one value per sender and
// month), so calendars replace the invitations of an earlier send.
int TakeInvitationSequence(const WorkingState& s, const std::string& sender);

// The phase: progress in the hub's status panel, failures collected in
// gExportResults and offered at the end. An agent of several requests who
// did not get them all is told, whichever failed first, how many of how many
// were sent, how many may have arrived and how many were not tried. The
// invitations go through `mail`.
void RunOutlookPhase(WorkingState& s, MailSession& mail);

}  // namespace kesta
