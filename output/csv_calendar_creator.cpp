/*
 * Turns the working month into Calendar Creator import text and writes it to disk. ReadWeekTimes
 * reads each weekday's shift texts once into 24-hour start and end times. BuildCalendarCreatorFile
 * uses those times to collect the unreadable shifts as problem lines, then writes one line per
 * slot each agent holds on a readable shift, then the holiday and noted-day lines.
 * RunCalendarCreatorPhase builds and writes the file, reports a failed write, and then offers the
 * problem lines.
 */
#include "output/csv_calendar_creator.h"

#include <array>
#include <cerrno>
#include <new>

#include "core/convert.h"
#include "core/hub_window.h"
#include "core/log.h"
#include "core/shift_times.h"
#include "core/text_file.h"
#include "core/text_utils.h"
#include "output/export_run.h"
#include "platform/services.h"

namespace kesta {

namespace {

const char* const ENTRY_ENDING = ",1,Kesta schedule ,,";
const char* const HOLIDAY_ENDING = ",1,Holiday,,";
const char* const NOTED_DAY_ENDING = ",1,Noted day,,";
const char* const NO_TIME = ",0:00,0:00,";

// What the time texts of the week say, read once: the month asks about the
// same shift on every one of its weekdays, for every agent.
struct ShiftTimes {
    bool accepted = false;
    std::string start, end;  // "9:00"
};

using WeekTimes = std::array<std::array<ShiftTimes, MAX_SHIFT + 1>, 7>;

// Row index is the weekday 0 to 6 and column index is the shift number; column 0 is never filled,
// so shift numbers index the array directly.
WeekTimes ReadWeekTimes(const WorkingState& s)
{
    WeekTimes week{};
    for (int wd = 0; wd < 7; ++wd) {
        for (int shift = 1; shift <= std::min(s.gShiftCount(wd), MAX_SHIFT); ++shift) {
            std::string start, end;
            ShiftTimes& t = week[wd][shift];
            // A rejected shift keeps empty times; every caller checks accepted before using them.
            t.accepted = ParseShiftTimes(s.gShiftText(wd, shift), start, end);
            if (t.accepted) {
                t.start = CalendarCreatorTime(start);
                t.end = CalendarCreatorTime(end);
            }
        }
    }
    return week;
}

// The text depends only on weekday and shift, so each week of the month produces the same line for
// the same unreadable shift.
std::string ProblemLine(const WorkingState& s, int weekday, int shift)
{
    return "Failed to interpret the " + OrdinalWord(shift) + " shift on " + s.gWeekdayName(weekday) + "  (" +
           s.gShiftText(weekday, shift) + ")";
}

// Lets a shift that fails on several days of the month give a single problem line.
bool ContainsNoCase(const std::vector<std::string>& lines, const std::string& line)
{
    for (const auto& l : lines)
        if (EqualsNoCase(l, line)) return true;
    return false;
}

}  // namespace

std::string CsvField(std::string_view text)
{
    // Text without a comma, quote or line break passes unchanged; "Smith, J." becomes "\"Smith,
    // J.\"" and a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string CalendarCreatorTime(std::string_view t)
{
    // "hh:mm AM"
    if (t.size() != 8 || t[2] != ':' || t[5] != ' ') return {};
    const auto hour = StrictWholeNumber(t.substr(0, 2));
    const auto minute = StrictWholeNumber(t.substr(3, 2));
    const std::string_view half = t.substr(6, 2);
    // Hour must be 1 to 12 and minute 0 to 59; any other value gives an empty string.
    if (!hour || !minute || *hour < 1 || *hour > 12 || *minute < 0 || *minute > 59) return {};
    if (half != "AM" && half != "PM") return {};
    // Example: "12:30 AM" gives 12 % 12 + 0 = 0, so "0:30"; "01:15 PM" gives 1 + 12, so "13:15".
    // The minutes keep their two digits.
    const long long h24 = *hour % 12 + (half == "PM" ? 12 : 0);
    return std::to_string(h24) + ":" + std::string(t.substr(3, 2));
}

std::string CalendarCreatorDate(int month, int day, int year)
{
    return std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
}

CalendarCreatorFile BuildCalendarCreatorFile(const WorkingState& s)
{
    CalendarCreatorFile file;
    const WeekTimes week = ReadWeekTimes(s);
    const int days = s.DaysInWorkingMonth();

    // Shifts that cannot be read, in the order the month meets them.
    if (s.gAgentCount >= 1) {
        for (int day = 1; day <= days; ++day) {
            const int wd = s.WeekdayOfDay(day);
            for (int shift = 1; shift <= std::min(s.gShiftCount(wd), MAX_SHIFT); ++shift) {
                if (week[wd][shift].accepted) continue;
                const std::string line = ProblemLine(s, wd, shift);
                if (!ContainsNoCase(file.problems, line)) file.problems.push_back(line);
            }
        }
    }

    std::string& out = file.text;
    for (int agent = 1; agent <= s.gAgentCount; ++agent) {
        const std::string& name = s.gAgentDisplayName(agent);
        int entries = 0;
        for (int day = 1; day <= days; ++day) {
            const int wd = s.WeekdayOfDay(day);
            for (int shift = 1; shift <= std::min(s.gShiftCount(wd), MAX_SHIFT); ++shift) {
                const ShiftTimes& t = week[wd][shift];
                if (!t.accepted) continue;
                // Slots run from 0 through gShiftStaff inclusive, so a staff value of 2 checks
                // three slots.
                for (int slot = 0; slot <= s.gShiftStaff(wd, shift); ++slot) {
                    if (!CellHoldsAgent(s, day, shift, slot, agent)) continue;
                    out += CalendarCreatorDate(s.gCurrentMonth, day, s.gCurrentYear);
                    out += ',' + t.start + ',' + t.end + ',';
                    // entries counts across the whole month for this agent; padding is added
                    // before quoting, so the blanks stay inside any quotes.
                    out += CsvField(name + std::string(static_cast<std::size_t>(entries), ' '));
                    out += ENTRY_ENDING;
                    out += "\r\n";
                    ++entries;
                }
            }
        }
    }
    for (int day = 1; day <= days; ++day) {
        const std::string date = CalendarCreatorDate(s.gCurrentMonth, day, s.gCurrentYear);
        // Only a flag equal to exactly 1 writes a line; a day can have both a holiday line and a
        // noted-day line.
        if (s.gHolidayFlag(day) == 1) out += date + NO_TIME + CsvField(s.gHolidayName(day)) + HOLIDAY_ENDING + "\r\n";
        if (s.gNotedDayFlag(day) == 1)
            out += date + NO_TIME + CsvField(s.gNotedDayText(day)) + NOTED_DAY_ENDING + "\r\n";
    }
    return file;
}

void RunCalendarCreatorPhase(WorkingState& s, const std::string& path)
{
    WriteLog(s, "Exporting the schedule to Calendar Creator format");
    Hub().ShowStatus("Exporting the schedule to Calendar Creator format . . .");
    DoEvents();

    // A month whose file does not fit into the memory left is not saved,
    // as a file that cannot be written is not; the old file stays.
    CalendarCreatorFile file;
    // Defaults describe an out-of-memory failure, so a bad_alloc thrown before WriteFileAtomic
    // runs is still reported with a reason.
    WriteResult written = WriteResult::Failed;
    int error = ENOMEM;
    try {
        file = BuildCalendarCreatorFile(s);
        written = WriteFileAtomic(path, file.text, error);
    } catch (const std::bad_alloc&) {
        written = WriteResult::Failed;
        error = ENOMEM;
    }
    std::string problems;
    for (const auto& line : file.problems) {
        // Each line is preceded by CR LF, so the message text starts with a line break.
        problems += "\r\n" + line;
        WriteLog(s, line);
    }

    if (written != WriteResult::Ok) {
        const std::string why = WriteFailureReason(path, written, error);
        WriteLog(s, "Failed to write the Calendar Creator file " + path + ": " + why);
        MsgBox(WrapMessage("The Calendar Creator file " + path + " was not saved because " + why +
                           ".  Please choose another file and retry."),
               MSG_OK_ONLY + MSG_EXCLAMATION);
    }

    // The problem lines are offered even when the write failed.
    if (!problems.empty()) {
        const int answer = MsgBox(WrapMessage("At least one shift could not be exported to Calendar Creator format.  "
                                              "Would you like to see the results?"),
                                  MSG_YES_NO + MSG_EXCLAMATION);
        if (answer == ANSWER_YES) MsgBox(WrapMessage(problems), MSG_OK_ONLY + MSG_INFORMATION);
    }
}

}  // namespace kesta
