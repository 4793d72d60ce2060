// The e-mail phase of the export run: every agent with an address gets one
// message listing the shifts they hold in the working month.
//
//      March 7   (Thursday)   9am-11:30am
//      March 17  (Sunday)     8am-noon
//
// The blanks after the day and the weekday line the columns up in a
// fixed-width font. Each message goes to the agent's stored address alone.
#pragma once

#include <string>

#include "core/working_state.h"
#include "output/mail_services.h"

namespace kesta {

// One duty line (with its CR LF) for a shift on a day of the working month.
std::string DutyLine(const WorkingState& s, int day, int shift);

// CR LF, the lead-in gEmailBody, CR LF CR LF, then the agent's duty lines in
// day and shift order (a shift held twice on one day is listed once).
std::string ScheduleMailBody(const WorkingState& s, int agent);

// Sends every agent their message, collects the failures in gExportResults
// and offers them at the end. A message the server refuses fails that agent
// alone. After a failure of the mail server as a whole nothing more is tried:
// the agent it happened to is reported with its reason, every agent after as
// not sent (NotTriedAfter). Shows its progress in the hub's status panel.
// The messages go through `mail`.
void RunEmailPhase(WorkingState& s, MailSession& mail);

}  // namespace kesta
