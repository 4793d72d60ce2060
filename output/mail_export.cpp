#include "output/mail_export.h"

#include <algorithm>

#include "core/hub_window.h"
#include "core/log.h"
#include "core/text_utils.h"
#include "core/utf8.h"
#include "output/export_run.h"
#include "output/mail_services.h"
#include "platform/services.h"
#include "platform/smtp_transport.h"

namespace kesta {

namespace {

std::string Blanks(long n)
{
    return std::string(static_cast<std::size_t>(std::max(0L, n)), ' ');
}

}  // namespace

std::string DutyLine(const WorkingState& s, int day, int shift)
{
    const int wd = s.WeekdayOfDay(day);
    const std::string dayText = std::to_string(day);
    const std::string& weekday = s.gWeekdayName(wd);
    return "     " + s.gMonthName(s.gCurrentMonth) + " " + dayText + Blanks(2 - static_cast<long>(dayText.size())) +
           "  (" + weekday + ")  " + Blanks(9 - static_cast<long>(CodePointCount(weekday))) + s.gShiftText(wd, shift) +
           "\r\n";
}

std::string ScheduleMailBody(const WorkingState& s, int agent)
{
    std::string body = "\r\n" + s.gEmailBody + "\r\n\r\n";
    for (int day = 1; day <= s.DaysInWorkingMonth(); ++day) {
        const int wd = s.WeekdayOfDay(day);
        for (int shift = 1; shift <= std::min(s.gShiftCount(wd), MAX_SHIFT); ++shift) {
            for (int slot = 0; slot <= s.gShiftStaff(wd, shift); ++slot) {
                if (CellHoldsAgent(s, day, shift, slot, agent)) {
                    body += DutyLine(s, day, shift);
                    break;
                }
            }
        }
    }
    return body;
}

void RunEmailPhase(WorkingState& s, MailSession& mail)
{
    WriteLog(s, "Exporting the schedule to e-mail");
    Hub().ShowProgress("Exporting the schedule to e-mail . . .");
    Hub().SetProgress(0);
    DoEvents();
    s.gExportResults.clear();

    // Once the mail server has failed as a whole (it cannot be reached, never
    // greets or refuses to, times out, drops the connection again on a new
    // one, refuses the login), every further message would wait for the same
    // timeout or refusal: nothing more is tried, and the agents left are
    // reported as not sent rather than with a reason that was not theirs. A
    // message the server refuses (a recipient, or the message once it has
    // read it) fails that agent alone, and one whose connection broke after
    // its end is told as one that may have arrived.
    MailServerWatch watch;
    for (int agent = 1; agent <= s.gAgentCount; ++agent) {
        const std::string& address = s.gAgentEmail(agent);
        if (!address.empty() && watch.failure()) {
            ReportSendFailure(s, address, NotTriedAfter(*watch.failure()));
        } else if (!address.empty()) {
            const SmtpResult result = mail.SendText(s, address, s.gEmailSubject, ScheduleMailBody(s, agent));
            if (watch.Ends(result)) WriteLog(s, watch.Culprit() + "; no further e-mail messages are tried");
        } else {
            const std::string line = "Failed to send e-mail to " + s.gAgentFirstName(agent) + " " +
                                     s.gAgentLastName(agent) + "  (No e-mail address entered)";
            s.gExportResults += "\r\n" + line;
            WriteLog(s, line);
        }
        Hub().SetProgress(static_cast<double>(agent) / s.gAgentCount);
        DoEvents();
    }
    // The person learns first that the server failed, and why, before the
    // line of each agent.
    if (watch.failure()) s.gExportResults.insert(0, "\r\n" + watch.Heading("e-mail message"));
    Hub().HideProgress();

    if (!s.gExportResults.empty()) {
        const int answer = MsgBox(WrapMessage("At least one agent failed to receive the e-mail message.  "
                                              "Would you like to see the results?"),
                                  MSG_YES_NO + MSG_EXCLAMATION);
        if (answer == ANSWER_YES) MsgBox(WrapMessage(s.gExportResults), MSG_OK_ONLY + MSG_INFORMATION);
    }
}

}  // namespace kesta
