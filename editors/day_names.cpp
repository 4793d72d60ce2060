/*
 * Suggests and asks for the name of a holiday or noted day. Each of the two rule tables lists
 * fixed dates and n-th weekdays of a month. Suggest derives the day's weekday and occurrence from
 * the weekday of day 1, and lets every matching rule overwrite the default name.
 * DayNameQuestionFor builds the prompt and suggestion for the selected day. PromptDayName shows
 * them, asks again while DayNameRefused rejects the answer, and stores a non-empty name into the
 * table of the current mode.
 */
#include "editors/day_names.h"

#include "core/log.h"
#include "core/text_utils.h"
#include "platform/services.h"

namespace kesta {

namespace {

// Marks the unused half of a rule: the day of a weekday rule, or the weekday and occurrence of a
// fixed date.
constexpr int ANY = -1;
// The occurrence of the last Monday of May, which depends on May 1's weekday.
constexpr int LAST_MONDAY_OF_MAY = 0;

constexpr int SUNDAY = 0;
constexpr int MONDAY = 1;
constexpr int THURSDAY = 4;

// A date rule: a fixed month and day, or the n-th given weekday of a month.
struct DayRule {
    int month;
    int day;         // ANY for a weekday rule
    int weekday;     // ANY for a fixed date
    int occurrence;  // 1..5, or LAST_MONDAY_OF_MAY
    const char* name;
};

constexpr DayRule kHolidayRules[] = {
    {1, ANY, MONDAY, 3, "Martin Luther King, Jr. Day"},
    {2, ANY, MONDAY, 3, "President's Day"},
    {5, ANY, SUNDAY, 2, "Mother's Day"},
    {5, ANY, MONDAY, LAST_MONDAY_OF_MAY, "Memorial Day"},
    {6, ANY, SUNDAY, 3, "Father's Day"},
    {11, ANY, THURSDAY, 4, "Thanksgiving Day"},
    {1, 1, ANY, ANY, "New Year's Day"},
    {2, 14, ANY, ANY, "Valentine's Day"},
    {2, 22, ANY, ANY, "Washington's Birthday"},
    {3, 17, ANY, ANY, "St. Patrick's Day"},
    {6, 14, ANY, ANY, "Flag Day"},
    {7, 4, ANY, ANY, "Independence Day"},
    {9, ANY, MONDAY, 1, "Labor Day"},
    {10, 31, ANY, ANY, "Halloween"},
    {11, 11, ANY, ANY, "Veteran's Day"},
    {12, 24, ANY, ANY, "Christmas Eve"},
    {12, 25, ANY, ANY, "Christmas Day"},
    {12, 31, ANY, ANY, "New Year's Eve"},
};

constexpr DayRule kNotedDayRules[] = {
    {1, 1, ANY, ANY, "New Year's Day"},
    {1, ANY, MONDAY, 3, "Martin Luther King, Jr. Day"},
    {2, 14, ANY, ANY, "Valentine's Day"},
    {2, ANY, MONDAY, 3, "President's Day"},
    {2, 22, ANY, ANY, "Washington's Birthday"},
    {3, 17, ANY, ANY, "St. Patrick's Day"},
    {5, ANY, SUNDAY, 2, "Mother's Day"},
    {5, ANY, MONDAY, LAST_MONDAY_OF_MAY, "Memorial Day"},
    {6, 14, ANY, ANY, "Flag Day"},
    {6, ANY, SUNDAY, 3, "Father's Day"},
    {7, 4, ANY, ANY, "Independence Day"},
    {9, ANY, MONDAY, 1, "Labor Day"},
    {10, 31, ANY, ANY, "Halloween"},
    {11, 1, ANY, ANY, "All Saints' Day"},
    {11, 11, ANY, ANY, "Veteran's Day"},
    {11, ANY, THURSDAY, 4, "Thanksgiving Day"},
    {12, 24, ANY, ANY, "Christmas Eve"},
    {12, 25, ANY, ANY, "Christmas"},
    {12, 31, ANY, ANY, "New Year's Eve"},
};

// Fixed-date rules compare only month and day. Weekday rules also need the weekday and its
// occurrence to match.
bool Matches(const DayRule& r, int month, int day, int weekday, int occurrence, int firstWeekday)
{
    if (r.month != month) return false;
    if (r.day != ANY) return r.day == day;
    if (r.weekday != weekday) return false;
    if (r.occurrence == LAST_MONDAY_OF_MAY) {
        // May has 31 days: its fifth Monday exists when May 1 is a Saturday,
        // Sunday or Monday.
        const bool fiveMondays = firstWeekday == 6 || firstWeekday == 0 || firstWeekday == 1;
        // Example: when May 1 is a Tuesday, the Mondays are 7, 14, 21 and 28, so occurrence 4 is
        // the last. When May 1 is a Sunday, Monday the 30th has occurrence (30-1)/7+1 = 5.
        return occurrence == (fiveMondays ? 5 : 4);
    }
    return r.occurrence == occurrence;
}

template <std::size_t N>
std::string Suggest(const DayRule (&rules)[N], std::string suggestion, int month, int day, int firstWeekday)
{
    // Weekday of the day, with 0 = Sunday. Day 10 of a month starting on a Wednesday (3) gives (10
    // + 3 - 1) % 7 = 5, a Friday. The extra + 7 keeps the result within 0..6 even for a negative
    // sum.
    const int weekday = ((day + firstWeekday - 1) % 7 + 7) % 7;
    // Occurrence of that weekday within the month: days 1-7 are the first, days 8-14 the second,
    // so day 10 gives 2.
    const int occurrence = (day - 1) / 7 + 1;
    // Every matching rule replaces the suggestion, so a later one wins.
    for (const DayRule& r : rules)
        if (Matches(r, month, day, weekday, occurrence, firstWeekday)) suggestion = r.name;
    return suggestion;
}

}  // namespace

std::string SuggestedDayName(int mode, int month, int day, int firstWeekday)
{
    // A day before 1 skips the rules entirely and gets only the mode's default.
    if (day < 1) return mode == HOLIDAY_MODE_HOLIDAYS ? "Office Holiday" : "";
    if (mode == HOLIDAY_MODE_HOLIDAYS) return Suggest(kHolidayRules, "Office Holiday", month, day, firstWeekday);
    return Suggest(kNotedDayRules, "", month, day, firstWeekday);
}

DayNameQuestion DayNameQuestionFor(const WorkingState& s)
{
    const std::string monthDay = s.gMonthName(s.gCurrentMonth) + " " + std::to_string(s.gSelectedDay);
    DayNameQuestion q;
    q.prompt = s.gHolidayFormMode == HOLIDAY_MODE_HOLIDAYS ? "Enter the name of the holiday on " + monthDay + "."
                                                           : "Enter notes for " + monthDay + ".";
    q.suggestion = SuggestedDayName(s.gHolidayFormMode, s.gCurrentMonth, s.gSelectedDay, s.gFirstWeekday);
    return q;
}

bool DayNameRefused(std::string_view name)
{
    return BreaksFileField(name);
}

bool PromptDayName(WorkingState& s)
{
    const DayNameQuestion q = DayNameQuestionFor(s);
    std::string answer = InputBox(q.prompt, {}, q.suggestion);
    // The refusal check comes before the empty check. Each retry offers the refused text back, so
    // the user can edit it rather than retype it.
    while (DayNameRefused(answer)) {
        MsgBox(WrapMessage(DAY_NAME_REFUSED_MESSAGE), MSG_OK_ONLY | MSG_EXCLAMATION);
        answer = InputBox(q.prompt, {}, answer);
    }
    // An empty answer leaves both name tables as they were, and the false result keeps the day
    // unmarked in the grid.
    if (answer.empty()) return false;

    // The name is stored at once, before the grid's OK. This is why the grid's Cancel needs
    // KeepDayNames to put names back.
    const int day = s.gSelectedDay;
    const std::string monthDay = s.gMonthName(s.gCurrentMonth) + " " + std::to_string(day);
    if (s.gHolidayFormMode == HOLIDAY_MODE_HOLIDAYS) {
        s.gHolidayName.Set(answer, day);
        WriteLog(s, "Naming the holiday on " + monthDay + " " + answer);
    } else {
        s.gNotedDayText.Set(answer, day);
        WriteLog(s, "Naming the noted day on " + monthDay + " " + answer);
    }
    return true;
}

}  // namespace kesta
