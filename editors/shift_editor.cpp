/*
 * Backs the daily-shifts editor: a whole-week overview, plus an editor for one weekday's shift
 * texts and staff counts. Opening the overview snapshots every weekday's shift tables into the
 * gSaved tables. Each weekday OK validates its entries, stores them and saves the file. Leaving
 * the overview either saves again, or restores the snapshot and saves that. RunWeekdayOk runs its
 * checks in order (zero shifts, forbidden characters, empty times, unreadable times) and returns
 * the box to focus when it stops.
 */
#include "editors/shift_editor.h"

#include <algorithm>
#include <utility>

#include "core/log.h"
#include "core/schedule_file.h"
#include "core/shift_times.h"
#include "core/text_utils.h"
#include "platform/services.h"

namespace kesta {

namespace {

constexpr int LAST_WEEKDAY = 6;

}  // namespace

// ---- The overview ----

std::string ShiftLine(const WorkingState& s, int weekday, int shift)
{
    const std::string& text = s.gShiftText(weekday, shift);
    const int staff = s.gShiftStaff(weekday, shift);
    // gShiftStaff counts the slots beyond the first, so a value of 2 shows as "(x3)". A
    // single-slot shift shows its text alone.
    if (staff > 0) return text + " (x" + std::to_string(staff + 1) + ")";
    return text;
}

void TakeShiftSnapshot(WorkingState& s)
{
    // Copies all MAX_SHIFT slots of all seven weekdays, not only the counted shifts, so a restore
    // also brings back texts above a lowered count.
    for (int d = 0; d <= LAST_WEEKDAY; ++d) {
        s.gSavedShiftCount.Set(s.gShiftCount(d), d);
        for (int sh = 1; sh <= MAX_SHIFT; ++sh) {
            s.gSavedShiftText.Set(s.gShiftText(d, sh), d, sh);
            s.gSavedShiftStaff.Set(s.gShiftStaff(d, sh), d, sh);
        }
    }
}

void RestoreShiftSnapshot(WorkingState& s)
{
    for (int d = 0; d <= LAST_WEEKDAY; ++d) {
        s.gShiftCount.Set(s.gSavedShiftCount(d), d);
        for (int sh = 1; sh <= MAX_SHIFT; ++sh) {
            s.gShiftText.Set(s.gSavedShiftText(d, sh), d, sh);
            s.gShiftStaff.Set(s.gSavedShiftStaff(d, sh), d, sh);
        }
    }
}

void BeginDailyShiftsVisit(WorkingState& s)
{
    WriteLog(s, "Viewing daily shifts and times");
    TakeShiftSnapshot(s);
}

void KeepDailyShifts(WorkingState& s)
{
    WriteLog(s, "Saving daily shifts and times");
    SaveSchedule(s, "");
}

void DiscardDailyShifts(WorkingState& s)
{
    WriteLog(s, "Exiting without saving daily shifts and times");
    // Restores and then saves, because each weekday OK already wrote its changes to the file. This
    // save puts the snapshot back on disk as well.
    RestoreShiftSnapshot(s);
    SaveSchedule(s, "");
}

// ---- One weekday ----

WeekdayEntries StoredWeekdayEntries(const WorkingState& s, int weekday)
{
    WeekdayEntries e;
    // Clamped so that a stored count or staff value outside the editor's range cannot index past
    // the entry arrays.
    e.count = std::clamp(s.gShiftCount(weekday), 0, MAX_SHIFT);
    for (int i = 0; i < e.count; ++i) {
        e.text[static_cast<std::size_t>(i)] = s.gShiftText(weekday, i + 1);
        e.staff[static_cast<std::size_t>(i)] = std::clamp(s.gShiftStaff(weekday, i + 1), 0, MAX_SLOT);
    }
    return e;
}

int LastEmptyShiftBox(const WeekdayEntries& e, int n)
{
    // Returns the highest zero-based box below n whose text is empty, or -1 if none is. For
    // example, n = 3 with texts "9am-1pm", "", "" gives 2.
    int box = -1;
    for (int i = 0; i < std::min(n, MAX_SHIFT); ++i)
        if (e.text[static_cast<std::size_t>(i)].empty()) box = i;
    return box;
}

bool HasForbiddenShiftCharacter(std::string_view text)
{
    return BreaksFileField(text);
}

int FirstForbiddenShift(const WeekdayEntries& e)
{
    // Returns a one-based shift number, or 0 when every counted text is acceptable.
    for (int sh = 1; sh <= std::min(e.count, MAX_SHIFT); ++sh)
        if (HasForbiddenShiftCharacter(e.text[static_cast<std::size_t>(sh - 1)])) return sh;
    return 0;
}

ShiftProblem FindShiftProblem(const WeekdayEntries& e)
{
    for (int sh = 1; sh <= std::min(e.count, MAX_SHIFT); ++sh) {
        const std::string& text = e.text[static_cast<std::size_t>(sh - 1)];
        // An empty text is reported before parsing is tried, and the first problem in shift order
        // wins.
        if (text.empty()) return {ShiftProblem::Empty, sh};
        std::string start, end;
        if (!ParseShiftTimes(text, start, end)) return {ShiftProblem::Unreadable, sh};
    }
    return {};
}

std::string ZeroShiftQuestion(const WorkingState& s, int weekday)
{
    return "If you proceed, no agents will receive shifts on " + s.gWeekdayName(weekday) +
           ".  Are you sure you want to continue?";
}

std::string MissingTimeMessage(int shift)
{
    return "Please fill in the time for the " + OrdinalWord(shift) + " shift.";
}

std::string ForbiddenCharacterMessage(int shift)
{
    return "The time for the " + OrdinalWord(shift) +
           " shift may not contain the character \"|\" or a line break.  Please change the shift time.";
}

std::string TimeFormatQuestion(int shift)
{
    return WrapMessage("The time for the " + OrdinalWord(shift) +
                       " shift could not be interpreted.  If you use non-standard notation for shift times, you may "
                       "be unable to export the schedule to Microsoft Outlook or Calendar Creator.") +
           "\r\n\r\n" +
           WrapMessage("An acceptable format would be '9am-11:30am'.  Do you want to change the shift time?");
}

void StoreWeekdayShifts(WorkingState& s, int weekday, const WeekdayEntries& e)
{
    const int n = std::clamp(e.count, 0, MAX_SHIFT);
    s.gShiftCount.Set(n, weekday);
    for (int sh = 1; sh <= n; ++sh) {
        const auto i = static_cast<std::size_t>(sh - 1);
        s.gShiftText.Set(e.text[i], weekday, sh);
        // NO_STAFF_CHOSEN leaves the stored staff count as it is. Shifts above n keep their old
        // texts and staff; only the count hides them.
        if (e.staff[i] != NO_STAFF_CHOSEN) s.gShiftStaff.Set(std::clamp(e.staff[i], 0, MAX_SLOT), weekday, sh);
    }
}

WeekdayOkResult RunWeekdayOk(WorkingState& s, int weekday, const WeekdayEntries& e)
{
    const std::string& day = s.gWeekdayName(weekday);
    // With zero shifts the user must confirm. Answering No (the default) returns before anything
    // is logged or marked.
    if (e.count == 0 && MsgBox(WrapMessage(ZeroShiftQuestion(s, weekday)),
                               MSG_YES_NO | MSG_QUESTION | MSG_DEFAULT_BUTTON2) == ANSWER_NO)
        return {};

    // Logged and marked before the checks: a stopped OK leaves both behind.
    WriteLog(s, "Saving shifts and times for " + day);
    s.gDirty = DirtyState::Dirty;

    // A "|" or a line break would split the text's line or field in the
    // working file, and no other control character belongs there either, so
    // such a text is never stored.
    if (const int sh = FirstForbiddenShift(e); sh > 0) {
        MsgBox(WrapMessage(ForbiddenCharacterMessage(sh)), MSG_OK_ONLY | MSG_EXCLAMATION);
        // The returned box is zero-based, one less than the shift number.
        return {false, sh - 1, true};
    }

    const ShiftProblem problem = FindShiftProblem(e);
    if (problem.kind == ShiftProblem::Empty) {
        MsgBox(WrapMessage(MissingTimeMessage(problem.shift)), MSG_OK_ONLY | MSG_EXCLAMATION);
        return {false, problem.shift - 1, false};
    }
    // Any answer but No sends the user back to that box. No accepts the text as typed and goes on
    // to store it.
    if (problem.kind == ShiftProblem::Unreadable &&
        MsgBox(TimeFormatQuestion(problem.shift), MSG_YES_NO | MSG_EXCLAMATION | MSG_DEFAULT_BUTTON1) != ANSWER_NO)
        return {false, problem.shift - 1, true};

    WriteLog(s, (problem.kind == ShiftProblem::None ? "All times could be interpreted for "
                                                    : "Not all times could be interpreted for ") +
                    day);
    // Reached only when there is no problem or the user accepted an unreadable time. The file is
    // saved at once, which is why DiscardDailyShifts needs a save of its own.
    StoreWeekdayShifts(s, weekday, e);
    SaveSchedule(s, "");
    return {true, -1, false};
}

}  // namespace kesta
