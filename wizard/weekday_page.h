// The wizard's page of one weekday: its texts, the checks its Next and Back
// run, the warning state of uninterpretable times, and the store.
#pragma once

#include <string>
#include <vector>

#include "core/working_state.h"

namespace kesta::wizard {

inline constexpr const char* PAGE_INSTRUCTIONS =
    "Choose the number of shifts per day above, then enter the hours that correspond to each shift.  "
    "By default, one agent is assigned to each shift, but you may choose up to four.";
inline constexpr const char* KEEP_WARNING_QUESTION =
    "Would you like to continue to be warned about shifts that cannot be interpreted?";
// A shift time goes into the working file's field, which a "|" or a line
// break would split.
inline constexpr const char* TIME_FIELD_BREAK_MESSAGE =
    "A shift time cannot contain the character \"|\" or a line break.";

// gShiftTimeWarnings once the user switched the warning off, and once the
// user chose to keep it.
inline constexpr int TIME_WARNINGS_OFF = -1;
inline constexpr int TIME_WARNINGS_KEPT = 10;

// "&Use " and the previous weekday's name; "" on Sunday's page (day 0).
std::string UseLastCaption(const WorkingState& s, int day);
// "Number of shifts on " and the weekday's name.
std::string ShiftsPerDayCaption(const WorkingState& s, int day);

std::string NoShiftsQuestion(const WorkingState& s, int day);
std::string EmptyTimeMessage(int shift);
// The two parts of the uninterpretable-time question, each to be wrapped
// on its own and joined by an empty line.
std::string UninterpretableTimeText(int shift);
inline constexpr const char* UNINTERPRETABLE_TIME_ADVICE =
    "An acceptable format would be '9am-11:30am'.  Do you wish to change the shift time?";

// The first problem among the first n time texts, as Next finds it: the first
// shift whose text is empty or that the time parser rejects; nothing past it
// is looked at.
struct TimeProblem {
    enum Kind { None, Empty, Uninterpretable } kind = None;
    int shift = 0;  // 1..6
};
TimeProblem FirstTimeProblem(const std::vector<std::string>& texts, int n);

// The last of the first n shifts whose text is empty (0 for none), as Back
// finds it; Back interprets no time.
int LastEmptyShift(const std::vector<std::string>& texts, int n);

// The first of the first n shifts whose text holds a "|" or a control
// character, a line break among them (0 for none).
int FieldBreakingShift(const std::vector<std::string>& texts, int n);

// True while uninterpretable times are warned about.
bool WarnsAboutTimes(int warnings);
// The user declined to correct an uninterpretable time: the count grows, and
// the answer says whether to ask the keep-warning question now.
bool DeclineTimeCorrection(int& warnings);

// Stores shifts 1..n of the weekday: the texts, and the staff figure of every
// shift that has one (-1 leaves the stored figure).
void StoreWeekday(WorkingState& s, int day, int n, const std::vector<std::string>& texts,
                  const std::vector<int>& staff);

}  // namespace kesta::wizard
