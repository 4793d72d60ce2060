// The day editor's decisions: what its lists hold, which frames and lists a
// day shows and what they preselect, and what OK writes back into the grid.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/working_state.h"

namespace kesta {

// The entries of every list: the display names in agent order, then "Leave empty".
std::vector<std::string> DayEditorEntries(const WorkingState& s);

// Gives an empty calendar or office-grid title its default ("March 2001
// Kesta Schedule"). The calendar view does it as it loads, when it also
// refills the day editor's lists (frmIndividualDay::FillDayEditorCombos),
// and so does the opening of a schedule file.
void DefaultScheduleTitles(WorkingState& s);

struct DayEditorSlot {
    int slot = 0;       // 0..3
    std::string held;   // what the grid cell holds
    int selected = -1;  // the last entry equal to it; -1 when none is
    bool operator==(const DayEditorSlot&) const = default;
};

struct DayEditorShift {
    int shift = 0;                     // 1..6, shown in frame shift - 1
    std::string caption;               // "First shift: " and the shift's time text
    std::vector<DayEditorSlot> cells;  // one per slot of the shift
    bool operator==(const DayEditorShift&) const = default;
};

// The frames and lists that day `day` shows, preselected from the grid.
std::vector<DayEditorShift> DayEditorShifts(const WorkingState& s, int day, const std::vector<std::string>& entries);

// What OK stores in a slot: the entry the list shows, or, when the list has no
// selection (its cell matched no entry and the user left it alone), exactly
// what the cell held.
std::string DayEditorSlotText(const std::vector<std::string>& entries, int selected, const std::string& held);

// OK: writes every slot the day shows back into the grid (chosen(shift, slot)
// is the list's selected position, -1 for none) and marks the schedule changed.
void WriteDayEditorSlots(WorkingState& s, int day, const std::vector<std::string>& entries,
                         const std::function<int(int shift, int slot)>& chosen);

// "March 5": the month's name and the day, for the editor's log lines.
std::string DayEditorDayText(const WorkingState& s, int day);

}  // namespace kesta
