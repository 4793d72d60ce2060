/*
 * Derives the hub window's display from the working state as plain data: the View/edit entries,
 * each control's name with its enabled flag, and which window an entry's text opens.
 * ComputeHubView builds one HubView, whose enabled list the window applies by name and
 * HubView::Enabled looks up. PrintIndividualFormat swaps gPrintBoxes and gPrinterFormat for a
 * single ticked box around caller-supplied print and export callbacks, then puts both back.
 */
#include "mainwindow/hub_view.h"

namespace kesta {

bool HasConstraints(const WorkingState& s)
{
    // Any nonzero flag counts as present, not only 1.
    return s.gHasVacations != 0 || s.gHasHolidays != 0 || s.gHasNotedDays != 0 || s.gHasRestrictions != 0;
}

std::vector<std::string> ViewEditEntries(const WorkingState& s)
{
    std::vector<std::string> entries;
    // With no schedule and no constraints only the shifts and fonts entries remain, the two-entry
    // minimum.
    if (s.gScheduleExists == 1) entries.emplace_back(VIEW_EDIT_SCHEDULE);
    entries.emplace_back(VIEW_EDIT_SHIFTS);
    if (HasConstraints(s)) entries.emplace_back(VIEW_EDIT_CONSTRAINTS);
    entries.emplace_back(VIEW_EDIT_FONTS);
    return entries;
}

std::string MonthLabel(const WorkingState& s)
{
    return s.gMonthName(s.gCurrentMonth) + " " + std::to_string(s.gCurrentYear);
}

ViewEditTarget ViewEditTargetOf(std::string_view entry)
{
    // Comparison is exact and case-sensitive; any other text, an empty one included, yields None.
    if (entry == VIEW_EDIT_FONTS) return ViewEditTarget::PrintSetup;
    if (entry == VIEW_EDIT_CONSTRAINTS) return ViewEditTarget::Constraints;
    if (entry == VIEW_EDIT_SCHEDULE) return ViewEditTarget::Calendar;
    if (entry == VIEW_EDIT_SHIFTS) return ViewEditTarget::DailyShifts;
    return ViewEditTarget::None;
}

void OpenViewEditTarget(ProgramCommands& program, WorkingState& s, ViewEditTarget target)
{
    switch (target) {
        case ViewEditTarget::PrintSetup:
            program.OpenPrintSetup(s);
            return;
        case ViewEditTarget::Constraints:
            program.OpenConstraints(s);
            return;
        case ViewEditTarget::Calendar:
            program.OpenCalendar(s);
            return;
        case ViewEditTarget::DailyShifts:
            program.OpenDailyShifts(s);
            return;
        case ViewEditTarget::None:
            return;
    }
}

const std::vector<std::string>& AgentCountControls()
{
    static const std::vector<std::string> names{"cmdChange",   "cmdDelete",   "cmdVacations", "cmdRestrictions",
                                                "cmdHolidays", "cmdGenerate", "cmbGenerate",  "cmdNotes"};
    return names;
}

const std::vector<std::string>& BusyControls()
{
    static const std::vector<std::string> names{
        "lstAgents",   "cmdAdd",    "cmdChange",   "cmdDelete",   "cmdVacations", "cmdRestrictions", "cmdHolidays",
        "cmdNotes",    "labDate",   "cmbViewEdit", "cmdViewEdit", "cmbGenerate",  "cmdGenerate",     "mnuFPrint",
        "mnuFExport",  "chkPrint0", "chkPrint1",   "chkPrint2",   "chkPrint3",    "chkPrint4",       "chkPrint5",
        "fraPrint",    "fraExport", "cmdPrint",    "cmdExport",   "vscDate",      "mnuFile",         "mnuEdit",
        "mnuGenerate", "mnuHelp",   "fraAgents",   "fraDate",     "fraViewEdit",  "fraGenerate"};
    return names;
}

bool HubView::Enabled(std::string_view name) const
{
    // A linear scan that returns the first pair with the name; ComputeHubView adds each name once,
    // so the first match is the only one.
    for (const auto& [n, on] : enabled)
        if (n == name) return on;
    return false;
}

HubView ComputeHubView(const WorkingState& s, bool commands)
{
    HubView v;
    v.caption = HubCaption(s);
    v.agentFrameCaption = AgentFrameCaption(s.gAgentCount);
    v.viewEditEntries = ViewEditEntries(s);

    // Only a gScheduleExists of exactly 1 counts as a schedule, while HasConstraints accepts any
    // nonzero flag.
    const bool schedule = s.gScheduleExists == 1;
    const bool agents = s.gAgentCount != 0;
    const bool constraints = HasConstraints(s);
    auto add = [&](const char* name, bool on) { v.enabled.emplace_back(name, on); };

    // The agent frame: Add and the list always; the rest only with agents.
    add("fraAgents", true);
    add("lstAgents", true);
    add("cmdAdd", true);
    add("cmdChange", agents);
    add("cmdDelete", agents);
    // Vacations, Restrictions, Holidays and Notes also need the program's commands; Change and
    // Delete need only agents.
    add("cmdVacations", agents && commands);
    add("cmdRestrictions", agents && commands);
    add("cmdHolidays", agents && commands);
    add("cmdNotes", agents && commands);

    add("fraDate", true);
    add("labDate", true);
    add("vscDate", commands);

    add("fraGenerate", true);
    add("cmbGenerate", agents);
    add("cmdGenerate", agents && commands);

    add("fraViewEdit", true);
    add("cmbViewEdit", true);
    add("cmdViewEdit", commands);

    // Print and export only while a schedule exists.
    add("fraPrint", schedule);
    add("fraExport", schedule);
    // Built by number, chkPrint0 to chkPrint5, one per position of gPrintBoxes.
    for (int i = 0; i < 6; ++i) v.enabled.emplace_back("chkPrint" + std::to_string(i), schedule);
    add("cmdPrint", schedule && commands);
    add("cmdExport", schedule && commands);

    add("mnuFile", true);
    add("mnuEdit", true);
    add("mnuGenerate", true);
    add("mnuHelp", true);
    add("mnuFPrint", schedule);
    add("mnuFExport", schedule);

    // Menu items below the top level: the busy state leaves them alone; they
    // are usable with the program's commands.
    add("mnuFNew", commands);
    add("mnuFOpen", commands);
    add("mnuFSaveAs", commands);
    add("mnuFExit", commands);
    add("mnuFPCalendar", commands);
    add("mnuFPGrid", commands);
    add("mnuFPTearsheet", commands);
    add("mnuFEEmail", commands);
    add("mnuFEOutlook", commands);
    add("mnuFECreator", commands);
    add("mnuESchedule", schedule && commands);
    add("mnuEShifts", commands);
    add("mnuEConstraints", constraints && commands);
    add("mnuEFonts", commands);
    add("mnuGSmartRandom", commands);
    add("mnuGShuffled", commands);
    add("mnuGMixed", commands);
    add("mnuGHorizontal", commands);
    // Help and About stay enabled even without the program's commands.
    add("mnuHHelp", true);
    add("mnuHDump", commands);
    add("mnuHOpenDump", commands);
    add("mnuHAbout", true);
    return v;
}

std::string PrintBoxDigits(const std::array<int, 6>& boxes)
{
    std::string digits;
    // Only exactly 1 writes '1'; any other value writes '0'. Example: {1,0,2,1,0,0} gives
    // "100100".
    for (int b : boxes) digits += b == 1 ? '1' : '0';
    return digits;
}

void PrintIndividualFormat(WorkingState& s, int n, const std::function<void()>& print,
                           const std::function<void()>& exportSchedule, const std::function<void()>& boxesChanged)
{
    // An out-of-range n returns before any state changes.
    if (n < 1 || n > 6) return;
    const std::array<int, 6> userBoxes = s.gPrintBoxes;
    // gPrinterFormat is first rebuilt from the current boxes, so the value restored at the end
    // matches the user's ticks.
    s.gPrinterFormat = PrintBoxDigits(userBoxes);
    const std::string saved = s.gPrinterFormat;

    std::string one = "000000";
    // Example: n = 3 gives "001000", so only gPrintBoxes[2] is 1 while print and export run.
    one[static_cast<std::size_t>(n - 1)] = '1';
    s.gPrinterFormat = one;
    for (std::size_t i = 0; i < 6; ++i) s.gPrintBoxes[i] = one[i] == '1' ? 1 : 0;
    // Each callback is optional and skipped when empty; boxesChanged runs after each change of the
    // boxes.
    if (boxesChanged) boxesChanged();

    if (print) print();
    if (exportSchedule) exportSchedule();

    // The user's ticks come back as they were (a greyed box stays greyed).
    s.gPrinterFormat = saved;
    // Restoring from userBoxes rather than from the digits keeps box values other than 1, which
    // the digits had turned into 0.
    s.gPrintBoxes = userBoxes;
    if (boxesChanged) boxesChanged();
}

}  // namespace kesta
