// The weekly shift pattern: what the daily shifts overview shows and does on
// a visit, and the checks and storing of one weekday's shifts.
//
// The weekday editor's window and the setup wizard's weekday pages both hold
// a weekday's entries in their controls; they hand them here as a
// WeekdayEntries and act on what comes back (which box gets the focus,
// whether the window closes).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "core/working_state.h"

namespace kesta {

// ---- The overview ----

// The line a shift shows: its time text, followed by " (x" agents ")" when
// more than one agent works it ("9am-11:30am (x2)").
std::string ShiftLine(const WorkingState& s, int weekday, int shift);

// Copies the whole shift table (all six shift numbers of every weekday, those
// above a weekday's count included) into the snapshot, and back.
void TakeShiftSnapshot(WorkingState& s);
void RestoreShiftSnapshot(WorkingState& s);

// A visit of the overview: opening logs and takes the snapshot; OK logs and
// writes the working file; Cancel logs, puts the snapshot back and writes the
// working file, so that the visit leaves no change behind (gDirty stays as
// the weekday editor left it).
void BeginDailyShiftsVisit(WorkingState& s);
void KeepDailyShifts(WorkingState& s);
void DiscardDailyShifts(WorkingState& s);

// ---- One weekday ----

// What a weekday's window holds: the chosen count, and per shift box (0 to 5,
// shift box + 1) its time text and the chosen staff option (0 to 3 for 1 to 4
// agents, NO_STAFF_CHOSEN when none of the four is selected).
inline constexpr int NO_STAFF_CHOSEN = -1;
struct WeekdayEntries {
    int count = 0;
    std::array<std::string, MAX_SHIFT> text{};
    std::array<int, MAX_SHIFT> staff{NO_STAFF_CHOSEN, NO_STAFF_CHOSEN, NO_STAFF_CHOSEN,
                                     NO_STAFF_CHOSEN, NO_STAFF_CHOSEN, NO_STAFF_CHOSEN};
};

// What the weekday editor shows when it opens: the stored count, and for the
// shifts up to it their texts and staff figures; the boxes above stay empty
// with no staff chosen.
WeekdayEntries StoredWeekdayEntries(const WorkingState& s, int weekday);

// The count rule's focus: the last empty box among the first n, or -1.
int LastEmptyShiftBox(const WeekdayEntries& e, int n);

// A time text that would break the working file's lines or fields: a "|" or
// a control character.
bool HasForbiddenShiftCharacter(std::string_view text);

// The first shown shift (1 to count) whose text holds a forbidden character, or 0.
int FirstForbiddenShift(const WeekdayEntries& e);

// The scan of OK: shifts 1 to the count in order, stopping at the first one
// whose text is empty, or else is not read as a start and end time.
struct ShiftProblem {
    enum Kind { None, Empty, Unreadable };
    Kind kind = None;
    int shift = 0;  // 1..6 when kind is not None
};
ShiftProblem FindShiftProblem(const WeekdayEntries& e);

// The editor's messages (not yet wrapped for the first three; the time-format
// question comes wrapped, paragraph by paragraph).
std::string ZeroShiftQuestion(const WorkingState& s, int weekday);
std::string MissingTimeMessage(int shift);
std::string ForbiddenCharacterMessage(int shift);
std::string TimeFormatQuestion(int shift);

// Stores the count and, for shifts 1 to the count, the texts as typed and the
// chosen staff figures (a shift with no staff chosen keeps its stored figure).
// Entries above the count are left as they are.
void StoreWeekdayShifts(WorkingState& s, int weekday, const WeekdayEntries& e);

// The weekday editor's OK: asks, checks, logs, stores and writes the working
// file. When it stays, focusBox is the box that gets the focus (-1: none) and
// selectAll says whether its whole text is selected.
struct WeekdayOkResult {
    bool stored = false;
    int focusBox = -1;
    bool selectAll = false;
};
WeekdayOkResult RunWeekdayOk(WorkingState& s, int weekday, const WeekdayEntries& e);

}  // namespace kesta
