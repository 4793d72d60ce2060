/*
 * Builds what the day editor shows for one day and writes its choices back. DayEditorEntries gives
 * the list entries and DayEditorShifts uses them to preselect each slot. WriteDayEditorSlots maps
 * each list position back to text through DayEditorSlotText. Both calls must get the same entries
 * vector, so that a position names the same agent.
 */
#include "generation/day_editor.h"

#include <algorithm>

#include "core/log.h"

namespace kesta {

namespace {

const char* const kOrdinals[MAX_SHIFT] = {
    "First shift: ", "Second shift: ", "Third shift: ", "Fourth shift: ", "Fifth shift: ", "Sixth shift: "};

int ShiftsOf(const WorkingState& s, int weekday)
{
    // The clamp keeps kOrdinals in range when a file holds more than six shifts, and a negative
    // count gives no shifts.
    return std::clamp(s.gShiftCount(weekday), 0, MAX_SHIFT);
}

int LastSlotOf(const WorkingState& s, int weekday, int shift)
{
    // There is no lower clamp, so a staff figure of -1 makes the slot loops run zero times.
    return std::min(s.gShiftStaff(weekday, shift), MAX_SLOT);
}

}  // namespace

std::vector<std::string> DayEditorEntries(const WorkingState& s)
{
    std::vector<std::string> entries;
    for (int a = 1; a <= s.gAgentCount; ++a) entries.push_back(s.gAgentDisplayName(a));
    entries.emplace_back(LEAVE_EMPTY);
    return entries;
}

void DefaultScheduleTitles(WorkingState& s)
{
    const std::string title = s.gMonthName(s.gCurrentMonth) + " " + std::to_string(s.gCurrentYear) + " Kesta Schedule";
    if (s.gCalendarTitle.empty()) s.gCalendarTitle = title;
    if (s.gGridTitle.empty()) s.gGridTitle = title;
}

std::vector<DayEditorShift> DayEditorShifts(const WorkingState& s, int day, const std::vector<std::string>& entries)
{
    std::vector<DayEditorShift> shifts;
    const int weekday = s.WeekdayOfDay(day);
    for (int sh = 1; sh <= ShiftsOf(s, weekday); ++sh) {
        DayEditorShift shift;
        shift.shift = sh;
        shift.caption = kOrdinals[sh - 1] + s.gShiftText(weekday, sh);
        for (int k = 0; k <= LastSlotOf(s, weekday, sh); ++k) {
            DayEditorSlot slot;
            slot.slot = k;
            slot.held = s.gSchedule(day, sh, k);
            // Every matching entry overwrites selected, so a duplicated name selects its last
            // position. Text matching no entry leaves -1.
            for (std::size_t i = 0; i < entries.size(); ++i)
                if (entries[i] == slot.held) slot.selected = static_cast<int>(i);
            shift.cells.push_back(slot);
        }
        shifts.push_back(shift);
    }
    return shifts;
}

std::string DayEditorSlotText(const std::vector<std::string>& entries, int selected, const std::string& held)
{
    if (selected >= 0 && selected < static_cast<int>(entries.size()))
        return entries[static_cast<std::size_t>(selected)];
    return held;
}

void WriteDayEditorSlots(WorkingState& s, int day, const std::vector<std::string>& entries,
                         const std::function<int(int shift, int slot)>& chosen)
{
    // Marked dirty before writing, even when every slot keeps its text.
    s.gDirty = DirtyState::Dirty;
    const int weekday = s.WeekdayOfDay(day);
    for (int sh = 1; sh <= ShiftsOf(s, weekday); ++sh)
        for (int k = 0; k <= LastSlotOf(s, weekday, sh); ++k)
            s.gSchedule.Set(DayEditorSlotText(entries, chosen(sh, k), s.gSchedule(day, sh, k)), day, sh, k);
}

std::string DayEditorDayText(const WorkingState& s, int day)
{
    return s.gMonthName(s.gCurrentMonth) + " " + std::to_string(day);
}

}  // namespace kesta
