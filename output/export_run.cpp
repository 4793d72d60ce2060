#include "output/export_run.h"

#include <exception>
#include <new>

#include "core/hub_run.h"
#include "core/hub_window.h"
#include "core/log.h"
#include "core/mail_profile.h"
#include "core/paths.h"
#include "core/shift_times.h"
#include "core/text_utils.h"
#include "output/csv_calendar_creator.h"
#include "output/mail_export.h"
#include "output/mail_services.h"
#include "output/meeting_requests.h"
#include "platform/services.h"

namespace kesta {

namespace {

constexpr int QUESTION_STYLE = MSG_YES_NO + MSG_EXCLAMATION + MSG_DEFAULT_BUTTON2;  // 308

// The folder the Calendar Creator file was saved in last during this run of
// the program; the save dialog starts there.
std::string& LastExportFolder()
{
    static std::string folder;
    return folder;
}

bool Ticked(const WorkingState& s, int box)
{
    return s.gPrintBoxes[static_cast<std::size_t>(box)] == 1;
}

void Untick(WorkingState& s, int box)
{
    s.gPrintBoxes[static_cast<std::size_t>(box)] = 0;
    Hub().ShowChoices();
}

bool Asks(const std::string& question)
{
    return MsgBox(question, QUESTION_STYLE) != ANSWER_NO;
}

// A phase never ends the run: whatever escapes it is logged, and the run goes
// on to the next phase and its end steps. A phase that ran out of memory is
// told to the person too, with `toldAfter` (where to find what it did).
template <typename Phase>
void RunPhase(WorkingState& s, const char* what, const char* toldAfter, Phase&& phase)
{
    try {
        phase();
    } catch (const std::bad_alloc&) {
        const std::string stopped = std::string("The ") + what + " export stopped before its end";
        WriteLog(s, stopped + ": there was not enough memory to go on");
        Hub().HideProgress();
        MsgBox(WrapMessage(stopped + ": there was not enough memory to go on." + toldAfter),
               MSG_OK_ONLY + MSG_EXCLAMATION);
    } catch (const std::exception& e) {
        WriteLog(s, std::string("The ") + what + " export stopped: " + e.what());
    } catch (...) {
        WriteLog(s, std::string("The ") + what + " export stopped");
    }
}

// The checks; false when they end the command.
bool RunChecks(WorkingState& s, const MailProfiles& profiles, std::string& exportPath)
{
    // 1. and 2. Exports the system cannot do are dropped from this run. The
    // mail profile is looked up now, not taken from start-up: the person may
    // have written the profile file while the program ran.
    LookUpMailProfile(s, profiles);
    if (s.gMapiProfile.empty() && Ticked(s, EXPORT_BOX_EMAIL)) {
        MsgBox(WrapMessage(NoMailProfileMessage()), MSG_OK_ONLY + MSG_EXCLAMATION);
        Untick(s, EXPORT_BOX_EMAIL);
    }
    if (!s.gOutlookInstalled && Ticked(s, EXPORT_BOX_OUTLOOK)) {
        MsgBox(WrapMessage(NoInvitationProfileMessage()), MSG_OK_ONLY + MSG_EXCLAMATION);
        Untick(s, EXPORT_BOX_OUTLOOK);
    }
    // 3. E-mail addresses.
    s.gExportResults.clear();
    if (Ticked(s, EXPORT_BOX_EMAIL)) {
        const AgentList missing = AgentsWithoutAddress(s);
        s.gExportResults = missing.lines;
        if (missing.count > 0 && !Asks(MissingAddressQuestion(missing, false))) return false;
    }
    // 4. Outlook addresses and shifts.
    s.gExportResults.clear();
    if (Ticked(s, EXPORT_BOX_OUTLOOK)) {
        const AgentList missing = AgentsWithoutAddress(s);
        s.gExportResults = missing.lines;
        if (missing.count > 0 && !Asks(MissingAddressQuestion(missing, true))) return false;
        const ShiftList shifts = UnreadableShiftTexts(s);
        if (shifts.count > 0 && !Asks(UnreadableShiftQuestion(shifts, false))) return false;
    }
    // 5. The Calendar Creator file and shifts.
    if (Ticked(s, EXPORT_BOX_CALENDAR_CREATOR)) {
        FileDialogRequest request;
        request.title = "Export to Calendar Creator format";
        request.filter = "Calendar Creator export files (*.csv);;All files (*.*)";
        request.folder = LastExportFolder().empty() ? HomeFolder() : LastExportFolder();
        request.fileName = DefaultCalendarCreatorFileName(s);
        request.defaultSuffix = "csv";
        const auto chosen = Services().fileDialog ? Services().fileDialog->Save(request) : std::nullopt;
        if (!chosen || chosen->empty()) return false;
        exportPath = *chosen;
        LastExportFolder() = FolderFromPath(exportPath);
        const ShiftList shifts = UnreadableShiftTexts(s);
        if (shifts.count > 0 && !Asks(UnreadableShiftQuestion(shifts, true))) return false;
    }
    return true;
}

}  // namespace

void LookUpMailProfile(WorkingState& s, const MailProfiles& profiles)
{
    s.gMapiProfile = profiles.defaultProfile;
    s.gOutlookInstalled = profiles.DefaultCanSend();
    ForgetOutdatedMapiSession(s, profiles);
}

std::string NoMailProfileMessage()
{
    return "No mail profile could be found.  Please set up your e-mail account in " + MailProfileFile() + " and retry.";
}

std::string NoInvitationProfileMessage()
{
    return "Meeting requests need a mail profile with an SMTP URL and a From address.  Please set up your e-mail "
           "account in " +
           MailProfileFile() + " and retry.";
}

AgentList AgentsWithoutAddress(const WorkingState& s)
{
    AgentList list;
    for (int agent = 1; agent <= s.gAgentCount; ++agent) {
        if (!s.gAgentEmail(agent).empty()) continue;
        ++list.count;
        list.lines += "\r\n     " + s.gAgentFirstName(agent) + " " + s.gAgentLastName(agent);
    }
    return list;
}

ShiftList UnreadableShiftTexts(const WorkingState& s)
{
    ShiftList list;
    for (int wd = 0; wd <= 6; ++wd) {
        for (int shift = 1; shift <= std::min(s.gShiftCount(wd), MAX_SHIFT); ++shift) {
            std::string start, end;
            if (ParseShiftTimes(s.gShiftText(wd, shift), start, end)) continue;
            ++list.count;
            list.lines += "\r\n     " + s.gWeekdayName(wd) + ", " + s.gShiftText(wd, shift);
        }
    }
    return list;
}

std::string ListQuestion(const std::string& lead, const std::string& list, const std::string& closing, bool wrapClosing)
{
    return WrapMessage(lead) + "\r\n" + list + "\r\n\r\n" + (wrapClosing ? WrapMessage(closing) : closing);
}

std::string MissingAddressQuestion(const AgentList& agents, bool outlook)
{
    const bool one = agents.count == 1;
    std::string lead;
    std::string closing;
    if (outlook) {
        lead = one ? "The following agent does not have an Outlook e-mail address configured:"
                   : "The following agents do not have Outlook e-mail addresses configured:";
        closing = one ? "Appointments will not be created for this agent.  Are you sure you want to continue?"
                      : "Appointments will not be created for these agents.  Are you sure you want to continue?";
    } else {
        lead = one ? "The following agent does not have an e-mail address configured:"
                   : "The following agents do not have e-mail addresses configured:";
        closing = one ? "The schedule will not be sent to this agent.  Are you sure you want to continue?"
                      : "The schedule will not be sent to these agents.  Are you sure you want to continue?";
    }
    return ListQuestion(lead, agents.lines, closing, true);
}

std::string UnreadableShiftQuestion(const ShiftList& shifts, bool calendarCreator)
{
    const std::string lead = std::string("The following shift") + (shifts.count > 1 ? "s" : "") +
                             " could not be interpreted.  Non-standard shift notations will prevent " +
                             (calendarCreator ? "Calendar Creator entries" : "Outlook appointments") +
                             " from being created.  An acceptable format would be '9am-11:30am'.";
    return ListQuestion(lead, shifts.lines, "Are you sure you want to continue?", false);
}

std::string DefaultCalendarCreatorFileName(const WorkingState& s)
{
    return std::to_string(s.gCurrentYear) + " " + s.gMonthName(s.gCurrentMonth) + ".csv";
}

bool CellHoldsAgent(const WorkingState& s, int day, int shift, int slot, int agent)
{
    const std::string& name = s.gAgentDisplayName(agent);
    return !name.empty() && s.gSchedule(day, shift, slot) == name;
}

void cmdExport_Click(WorkingState& s)
{
    // 0. Nothing to export: nothing is shown, logged or changed.
    if (!Ticked(s, EXPORT_BOX_EMAIL) && !Ticked(s, EXPORT_BOX_OUTLOOK) && !Ticked(s, EXPORT_BOX_CALENDAR_CREATOR))
        return;
    // The mail profile file is read once for the whole command: the checks
    // and every message go by what it held at this moment, even when the
    // person saves it again while a question is open or a phase runs.
    MailProfiles profiles = ReadMailProfiles();
    std::string exportPath;
    if (!RunChecks(s, profiles, exportPath)) return;

    // The run. Its end steps always run, whatever a phase does: the grid and
    // the hub come back as the run ends.
    WriteLog(s, "Exporting the schedule for " + s.gMonthName(s.gCurrentMonth));
    s.gExportResults.clear();
    HubRun run("Exporting the schedule . . .");
    run.BlankLeaveEmpty(s);
    const MailRun mailRun(std::move(profiles));

    const char* agentsInLog = "  The log names each agent it came to.";
    if (Ticked(s, EXPORT_BOX_EMAIL)) RunPhase(s, "e-mail", agentsInLog, [&] { RunEmailPhase(s); });
    if (Ticked(s, EXPORT_BOX_OUTLOOK)) RunPhase(s, "Outlook", agentsInLog, [&] { RunOutlookPhase(s); });
    if (Ticked(s, EXPORT_BOX_CALENDAR_CREATOR))
        RunPhase(s, "Calendar Creator", "", [&] { RunCalendarCreatorPhase(s, exportPath); });
}

}  // namespace kesta
