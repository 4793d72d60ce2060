// Shared set-up of the export tests: a recording hub and a small month.
#pragma once

#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/hub_window.h"
#include "core/working_state.h"

namespace kesta::test {

// A hub that records what the export run asks of it (the window tests have
// their own in tests/support/hub_fixture.h, which needs Qt).
class ExportHub : public HubWindow {
public:
    void DisableMainWindow() override
    {
        busy = true;
        calls.push_back("disable");
    }
    void EnableMainWindow() override
    {
        busy = false;
        calls.push_back("enable");
    }
    void FillAgentList() override {}
    void modUpdateCmbViewEdit() override {}
    bool IsBusy() const override { return busy; }
    void ShowStatus(std::string_view text) override { calls.push_back("status " + std::string(text)); }
    void ShowProgress(std::string_view text) override { calls.push_back("progress " + std::string(text)); }
    void SetProgress(double fraction) override { lastProgress = fraction; }
    void HideProgress() override { calls.push_back("hide progress"); }
    void SelectAgentRow(int) override {}
    void ShowChoices() override { calls.push_back("choices"); }
    void RevealOpenDump() override {}
    void SetHubPointerBusy(bool) override {}
    int TextWidth(std::string_view text) const override { return static_cast<int>(text.size()) * 7; }
    HubPlacement Placement() const override { return {}; }
    void HideHub() override {}
    void ReturnToHub() override {}

    bool busy = false;
    double lastProgress = -1;
    std::vector<std::string> calls;
};

// March 2024 (day 1 a Friday) with three agents, two of them namesakes:
//   Friday    1 "9am-11:30am" (two agents), 2 "1:30pm-5pm"
//   Saturday  1 "noon-4pm"
//   Monday    1 "Mornings" (a text no time can be read from)
// Day 15 is a holiday "Audit, Q1" and a noted day; day 8 is a noted day.
inline void SmallMonth(WorkingState& s)
{
    InitCalendarTables(s);
    s.gCurrentMonth = 3;
    s.gCurrentYear = 2024;
    ComputeMonthLayout(s);
    s.gAgentCount = 3;
    s.ResetAgentTables();
    const char* last[] = {"", "Smith", "Smith", "Jones"};
    const char* first[] = {"", "John", "Paul", "Ann"};
    const char* shown[] = {"", "Smith (J.)", "Smith (P.)", "Jones"};
    for (int a = 1; a <= 3; ++a) {
        s.gAgentLastName.Set(std::string(last[a]), a);
        s.gAgentFirstName.Set(std::string(first[a]), a);
        s.gAgentDisplayName.Set(std::string(shown[a]), a);
        s.gAgentFirstDisplayName.Set(std::string(first[a]), a);
    }
    s.gShiftCount.Set(2, 5);
    s.gShiftText.Set(std::string("9am-11:30am"), 5, 1);
    s.gShiftStaff.Set(1, 5, 1);
    s.gShiftText.Set(std::string("1:30pm-5pm"), 5, 2);
    s.gShiftStaff.Set(0, 5, 2);
    s.gShiftCount.Set(1, 6);
    s.gShiftText.Set(std::string("noon-4pm"), 6, 1);
    s.gShiftStaff.Set(0, 6, 1);
    s.gShiftCount.Set(1, 1);
    s.gShiftText.Set(std::string("Mornings"), 1, 1);
    s.gShiftStaff.Set(0, 1, 1);

    auto put = [&s](int day, int shift, int slot, const char* name) {
        s.gSchedule.Set(std::string(name), day, shift, slot);
    };
    put(1, 1, 0, "Smith (J.)");
    put(1, 1, 1, "Jones");
    put(1, 2, 0, "Smith (P.)");
    put(2, 1, 0, "Smith (J.)");
    put(4, 1, 0, "Jones");
    put(8, 1, 0, LEAVE_EMPTY);
    put(8, 1, 1, "Smith (J.)");
    put(8, 2, 0, "Jones");
    put(22, 1, 0, "Smith (P.)");
    put(22, 1, 1, "Smith (J.)");
    put(22, 2, 0, "Smith (J.)");
    s.gScheduleExists = 1;

    s.gHolidayFlag.Set(1, 15);
    s.gHolidayName.Set(std::string("Audit, Q1"), 15);
    s.gNotedDayFlag.Set(1, 8);
    s.gNotedDayText.Set(std::string("Team meeting"), 8);
    s.gNotedDayFlag.Set(1, 15);
    s.gNotedDayText.Set(std::string("Bring \"badges\""), 15);
}

}  // namespace kesta::test
