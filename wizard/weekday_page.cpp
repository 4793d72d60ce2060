/*
 * Builds the weekday page's texts from the weekday names and runs the checks on its shift-time
 * texts: Next takes FirstTimeProblem, Back takes LastEmptyShift, and both read texts through
 * TextAt, so a list shorter than n counts its missing shifts as empty. The warning counter moves
 * only through DeclineTimeCorrection, and StoreWeekday writes the page into the working state.
 */
#include "wizard/weekday_page.h"

#include "core/shift_times.h"
#include "core/text_utils.h"

namespace kesta::wizard {

namespace {

// An index outside the vector yields a static empty string, so a short list never reads past its
// end, and the reference stays valid after return.
const std::string& TextAt(const std::vector<std::string>& texts, int i)
{
    static const std::string empty;
    return i >= 0 && i < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(i)] : empty;
}

}  // namespace

std::string UseLastCaption(const WorkingState& s, int day)
{
    // Day 3's page, for example, names day 2; Sunday's page has no earlier weekday to copy.
    return day > 0 ? "&Use " + s.gWeekdayName(day - 1) : std::string();
}

std::string ShiftsPerDayCaption(const WorkingState& s, int day)
{
    return "Number of shifts on " + s.gWeekdayName(day);
}

std::string NoShiftsQuestion(const WorkingState& s, int day)
{
    return "If you proceed, no agents will receive shifts on " + s.gWeekdayName(day) +
           ".  Are you sure you want to continue?";
}

std::string EmptyTimeMessage(int shift)
{
    return "Please fill in the time for the " + OrdinalWord(shift) + " shift.";
}

std::string UninterpretableTimeText(int shift)
{
    return "The time for the " + OrdinalWord(shift) +
           " shift could not be interpreted.  If you use non-standard notation for shift times, you may be unable "
           "to export the schedule to Outlook.";
}

TimeProblem FirstTimeProblem(const std::vector<std::string>& texts, int n)
{
    // Shifts count from 1 while their texts sit at 0..n-1.
    for (int i = 1; i <= n; ++i) {
        const std::string& text = TextAt(texts, i - 1);
        if (text.empty()) return {TimeProblem::Empty, i};
        std::string start, end;
        // The parsed start and end are dropped; only whether parsing succeeds matters.
        if (!ParseShiftTimes(text, start, end)) return {TimeProblem::Uninterpretable, i};
    }
    return {};
}

int LastEmptyShift(const std::vector<std::string>& texts, int n)
{
    int last = 0;
    for (int i = 1; i <= n; ++i)
        if (TextAt(texts, i - 1).empty()) last = i;
    return last;
}

int FieldBreakingShift(const std::vector<std::string>& texts, int n)
{
    for (int i = 1; i <= n; ++i)
        if (BreaksFileField(TextAt(texts, i - 1))) return i;
    return 0;
}

bool WarnsAboutTimes(int warnings)
{
    // Any count but -1, the kept value 10 included, still warns.
    return warnings != TIME_WARNINGS_OFF;
}

bool DeclineTimeCorrection(int& warnings)
{
    // From 0, the first decline gives 1 and no question, the second gives 2 and asks, and so on
    // through 9; from 10 up the question is never asked again.
    ++warnings;
    return warnings > 1 && warnings < TIME_WARNINGS_KEPT;
}

void StoreWeekday(WorkingState& s, int day, int n, const std::vector<std::string>& texts, const std::vector<int>& staff)
{
    for (int sh = 1; sh <= n; ++sh) {
        s.gShiftText.Set(TextAt(texts, sh - 1), day, sh);
        // A staff list shorter than n gives -1 for the missing shifts, and any figure outside
        // 0..MAX_SLOT likewise leaves the stored one.
        const int figure = sh - 1 < static_cast<int>(staff.size()) ? staff[static_cast<std::size_t>(sh - 1)] : -1;
        if (figure >= 0 && figure <= MAX_SLOT) s.gShiftStaff.Set(figure, day, sh);
    }
}

}  // namespace kesta::wizard
