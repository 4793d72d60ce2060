/*
 * Brackets a command run. BlankLeaveEmptySlots turns "Leave empty" cells into ten blanks and
 * records them, and RestoreLeaveEmptySlots puts them back. HubRun greys the hub from its
 * constructor; its End (also called by the destructor) restores the cells recorded by
 * BlankLeaveEmpty and gives the hub back, once only, guarded by ended_. HandOver sets ended_, so
 * neither the cells nor the hub are given back. WindowRun does the same for another window through
 * its callback.
 */
#include "core/hub_run.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/hub_window.h"
#include "core/working_state.h"
#include "platform/services.h"

namespace kesta {

namespace {

// What a "Leave empty" slot holds while a run is on: blank space in every
// report and no agent's name in any export.
const std::string BLANKED_SLOT(10, ' ');

}  // namespace

std::vector<LeftEmptyCell> BlankLeaveEmptySlots(WorkingState& s)
{
    std::vector<LeftEmptyCell> cells;
    for (int day = 1; day <= s.DaysInWorkingMonth(); ++day) {
        if (s.gHolidayFlag(day) == 1) continue;
        const int wd = s.WeekdayOfDay(day);
        // Slots run from 0 through gShiftStaff inclusive; holidays (flag 1) are skipped.
        for (int shift = 1; shift <= std::min(s.gShiftCount(wd), MAX_SHIFT); ++shift) {
            for (int slot = 0; slot <= s.gShiftStaff(wd, shift); ++slot) {
                if (s.gSchedule(day, shift, slot) != LEAVE_EMPTY) continue;
                s.gSchedule.Set(BLANKED_SLOT, day, shift, slot);
                cells.push_back({day, shift, slot});
            }
        }
    }
    return cells;
}

void RestoreLeaveEmptySlots(WorkingState& s, const std::vector<LeftEmptyCell>& cells)
{
    // A cell that no longer holds the ten blanks was changed during the run and keeps its new
    // value.
    for (const LeftEmptyCell& c : cells)
        if (s.gSchedule(c.day, c.shift, c.slot) == BLANKED_SLOT)
            s.gSchedule.Set(std::string(LEAVE_EMPTY), c.day, c.shift, c.slot);
}

void GiveHubBack()
{
    Hub().EnableMainWindow();
    DoEvents();
    SetBusyPointer(false);
}

HubRun::HubRun(std::string_view status)
{
    Hub().ShowStatus(status);
    Hub().DisableMainWindow();
    SetBusyPointer(true);
    DoEvents();
}

HubRun::~HubRun()
{
    End();
}

void HubRun::BlankLeaveEmpty(WorkingState& s)
{
    s_ = &s;
    blanked_ = BlankLeaveEmptySlots(s);
    DoEvents();
}

void HubRun::End()
{
    if (ended_) return;
    ended_ = true;
    if (s_) RestoreLeaveEmptySlots(*s_, blanked_);
    GiveHubBack();
}

void HubRun::HandOver()
{
    // After this, End and the destructor do nothing: blanked cells stay blank and the hub stays
    // greyed.
    ended_ = true;
}

WindowRun::WindowRun(std::function<void(bool enabled)> enableWindow) : enableWindow_(std::move(enableWindow))
{
    SetBusyPointer(true);
    if (enableWindow_) enableWindow_(false);
    DoEvents();
}

WindowRun::~WindowRun()
{
    End();
}

void WindowRun::End()
{
    if (ended_) return;
    ended_ = true;
    if (enableWindow_) enableWindow_(true);
    SetBusyPointer(false);
}

}  // namespace kesta
