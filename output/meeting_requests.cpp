#include "output/meeting_requests.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/convert.h"
#include "core/hub_window.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/shift_times.h"
#include "core/text_utils.h"
#include "output/export_run.h"
#include "output/mail_services.h"
#include "platform/services.h"
#include "platform/smtp_message.h"

namespace kesta {

namespace {

constexpr const char* ACTIVITY = "Exporting the schedule to Microsoft Outlook";

// What the phase knows so far: what it has reported (each agent once, each
// unreadable shift of a weekday once), and whether the mail server failed as
// a whole. After such a failure no further request is tried: each would wait
// for the same timeout or refusal, once for every slot of the month. A
// request the server refuses fails that one request.
struct PhaseState {
    explicit PhaseState(MailSession& session) : mail(session) {}

    MailSession& mail;
    std::vector<bool> agents;
    std::set<std::pair<int, int>> shifts;  // weekday, shift
    MailServerWatch server;
    std::optional<int> sequence;  // taken with the first request the phase sends
    // The agent whose slots are being sent: their requests so far, how each
    // fared (those not counted here the server did not take), and where their
    // failure line's reason ends in the report.
    struct AgentFates {
        int requests = 0;
        int sent = 0;
        int mayHaveArrived = 0;
        int notTried = 0;
        std::optional<std::size_t> reasonEnd;
    } agent;
};

// "1 was", "3 were".
std::string Were(int n)
{
    return std::to_string(n) + (n == 1 ? " was" : " were");
}

void Report(WorkingState& s, const std::string& line, const std::string& logLine)
{
    s.gExportResults += "\r\n" + line;
    WriteLog(s, logLine);
}

// One held slot: the invitation, or the reason there is none.
void ExportHeldSlot(WorkingState& s, PhaseState& phase, int agent, int day, int shift, double progress)
{
    const int wd = s.WeekdayOfDay(day);
    const std::string& text = s.gShiftText(wd, shift);
    const auto clock = ReadShiftClock(text);
    if (!clock) {
        if (!phase.shifts.insert({wd, shift}).second) return;
        const std::string line =
            "Failed to interpret the " + OrdinalWord(shift) + " shift on " + s.gWeekdayName(wd) + "  (" + text + ")";
        Report(s, line, line);
        return;
    }
    const std::string address = WithoutLineBreaks(s.gAgentEmail(agent));
    if (address.empty()) {
        if (phase.agents[static_cast<std::size_t>(agent)]) return;
        phase.agents[static_cast<std::size_t>(agent)] = true;
        const std::string who = s.gAgentFirstName(agent) + " " + s.gAgentLastName(agent);
        Report(s, "Failed to create an Outlook appointment for " + who + "  (No recipient name entered)",
               "Failed to create Outlook appointment for " + who + "  (No recipient name entered)");
        return;
    }
    const std::optional<SmtpResult>& serverFailure = phase.server.failure();
    if (!phase.sequence && !serverFailure)
        if (const MailAccount* account = phase.mail.Account())
            phase.sequence = TakeInvitationSequence(s, account->from);
    const bool tried = !serverFailure;
    const SmtpResult result =
        serverFailure ? NotTriedAfter(*serverFailure)
                      : SendShiftAppointment(s, phase.mail, agent, day, shift, *clock, phase.sequence.value_or(0));
    PhaseState::AgentFates& fates = phase.agent;
    ++fates.requests;
    if (result.ok())
        ++fates.sent;
    else if (!tried)
        ++fates.notTried;
    else if (result.mayHaveArrived)
        ++fates.mayHaveArrived;
    if (!result.ok() && !phase.agents[static_cast<std::size_t>(agent)]) {
        phase.agents[static_cast<std::size_t>(agent)] = true;
        // The log keeps the whole description; the results line what this
        // request alone has to say.
        const std::string description = WithoutLineBreaks(result.description);
        const std::string reason = WithoutLineBreaks(MessageFailureReason(result));
        const std::string error = std::to_string(result.error);
        if (result.mayHaveArrived)
            Report(
                s, "An Outlook appointment for " + address + " may have arrived  (" + reason + ")",
                "Outlook appointment for " + address + " may have arrived, error " + error + " (" + description + ")");
        else
            Report(s,
                   "Failed to create an Outlook appointment for " + address +
                       (reason.empty() ? "  (error " + error + ")" : "  (" + reason + ")"),
                   "Failed to create Outlook appointment for " + address + " with error " + error + " (" + description +
                       ")");
        fates.reasonEnd = s.gExportResults.size() - 1;
    }
    // Logged where the e-mail phase logs it: after the failure it follows.
    if (tried && phase.server.Ends(result))
        WriteLog(s, phase.server.Culprit() + "; no further Outlook appointments are tried");
    Hub().SetProgress(progress);
    DoEvents();
}

// After an agent's last slot: an agent of several requests who did not get
// them all is told the fate of each, whichever failed first, in her failure
// line and in the log: how many went out, how many may have arrived, how many
// were never tried once the phase had ended; the rest the server did not take.
void EndAgent(WorkingState& s, PhaseState& phase, int agent)
{
    const PhaseState::AgentFates& fates = phase.agent;
    if (fates.reasonEnd && fates.requests > 1) {
        std::string others;
        if (fates.mayHaveArrived > 0) others += ", " + std::to_string(fates.mayHaveArrived) + " may have arrived";
        if (fates.notTried > 0) others += ", " + Were(fates.notTried) + " not tried";
        const std::string count = std::to_string(fates.sent) + " of " + std::to_string(fates.requests);
        s.gExportResults.insert(*fates.reasonEnd, "; " + count + " appointments were sent" + others);
        WriteLog(s, "Sent " + count + " Outlook appointments to " + WithoutLineBreaks(s.gAgentEmail(agent)) + others);
    }
    phase.agent = {};
}

}  // namespace

int MonthCellCount(const WorkingState& s)
{
    int cells = 0;
    for (int day = 1; day <= s.DaysInWorkingMonth(); ++day) {
        const int wd = s.WeekdayOfDay(day);
        for (int shift = 1; shift <= std::min(s.gShiftCount(wd), MAX_SHIFT); ++shift)
            cells += std::max(0, s.gShiftStaff(wd, shift)) + 1;
    }
    return cells;
}

int TakeInvitationSequence(const WorkingState& s, const std::string& sender)
{
    const std::string key =
        (s.gRegistryBaseKey.empty() ? std::string(REGISTRY_BASE_KEY) : s.gRegistryBaseKey) + "\\Invitations";
    const std::string name = AsciiLower(sender) + " " + std::to_string(s.gCurrentYear) + "-" +
                             (s.gCurrentMonth < 10 ? "0" : "") + std::to_string(s.gCurrentMonth);
    // The last send left the SEQUENCE to use now. Anything but a count (a
    // store edited by hand) starts again at 0.
    const std::string stored = RegReadString(HKEY_LOCAL_MACHINE, key, name);
    int sequence = 0;
    if (!stored.empty() && stored.size() <= 9 && stored.find_first_not_of("0123456789") == std::string::npos)
        sequence = std::stoi(stored);
    RegWriteString(HKEY_LOCAL_MACHINE, key, name, std::to_string(sequence + 1));
    return sequence;
}

SmtpResult SendShiftAppointment(WorkingState& s, MailSession& mail, int agent, int day, int shift,
                                const ShiftClock& clock, int sequence)
{
    SmtpResult result;
    // No signing on here: a profile that cannot sign on would be tried (and
    // logged) again for every slot of the month.
    const MailAccount* account = mail.Account();
    if (!account) {
        result.error = SMTP_ERROR_NOT_SIGNED_ON;
        result.description = "no mail profile to send with";
        return result;
    }
    const std::string& address = s.gAgentEmail(agent);
    if (!IsValidMailAddress(address)) {
        result.error = SMTP_ERROR_INVALID_ADDRESS;
        result.description = "The recipient's address is not a valid e-mail address";
        return result;
    }
    Invitation invitation;
    invitation.uid = ShiftInvitationUid(account->from, address, s.gCurrentYear, s.gCurrentMonth, day, shift);
    invitation.sequence = sequence;
    invitation.stamp = std::time(nullptr);
    const ShiftMoments moments = ShiftMomentsOn(s.gCurrentYear, s.gCurrentMonth, day, clock);
    invitation.start = moments.start;
    invitation.end = moments.end;
    invitation.organizer = account->from;
    invitation.attendee = address;
    invitation.summary = s.gOutlookSubject;
    invitation.description = s.gOutlookBody;

    MailMessage message;
    message.to = address;
    message.subject = s.gOutlookSubject;
    message.parts.push_back(MailPart{"text/plain; charset=UTF-8", s.gOutlookBody});
    message.parts.push_back(MailPart{"text/calendar; charset=UTF-8; method=REQUEST", BuildInvitation(invitation)});
    return mail.Send(s, std::move(message));
}

void RunOutlookPhase(WorkingState& s, MailSession& mail)
{
    WriteLog(s, ACTIVITY);
    Hub().ShowProgress(std::string(ACTIVITY) + " . . .");
    Hub().SetProgress(0);
    DoEvents();

    s.gExportResults.clear();
    const int agents = std::max(0, s.gAgentCount);
    const double total = static_cast<double>(MonthCellCount(s)) * agents;
    mail.Open(s);

    PhaseState phase(mail);
    phase.agents.assign(static_cast<std::size_t>(agents) + 1, false);
    long long done = 1;
    for (int agent = 1; agent <= agents; ++agent) {
        for (int day = 1; day <= s.DaysInWorkingMonth(); ++day) {
            const int wd = s.WeekdayOfDay(day);
            for (int shift = 1; shift <= std::min(s.gShiftCount(wd), MAX_SHIFT); ++shift) {
                for (int slot = 0; slot <= s.gShiftStaff(wd, shift); ++slot) {
                    if (CellHoldsAgent(s, day, shift, slot, agent))
                        ExportHeldSlot(s, phase, agent, day, shift, static_cast<double>(done) / total);
                    ++done;
                }
            }
        }
        EndAgent(s, phase, agent);
    }

    // The person learns first that the server failed, and why, before the
    // line of each agent.
    if (phase.server.failure()) s.gExportResults.insert(0, "\r\n" + phase.server.Heading("Outlook appointment"));
    if (!s.gExportResults.empty()) {
        const int answer = MsgBox(WrapMessage("At least one agent failed to receive an Outlook appointment.  "
                                              "Would you like to see the results?"),
                                  MSG_YES_NO + MSG_EXCLAMATION);
        if (answer == ANSWER_YES) MsgBox(WrapMessage(s.gExportResults), MSG_OK_ONLY + MSG_INFORMATION);
    }
    Hub().HideProgress();
}

}  // namespace kesta
