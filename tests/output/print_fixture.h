// Shared set-up of the printing tests: a month with shifts and a schedule, a
// recording printer, and a hub that records what the run asks of it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar.h"
#include "core/hub_window.h"
#include "core/working_state.h"
#include "output/printer.h"
#include "platform/recording_print_device.h"
#include "platform/scripted_services.h"
#include "tests/support/temp_dir.h"

namespace kesta::test {

// Records "disable", "enable" and "status <text>" in order.
class PrintRecordingHub : public HubWindow {
public:
    PrintRecordingHub() : scope_(*this) {}
    void DisableMainWindow() override { calls.push_back("disable"); }
    void EnableMainWindow() override { calls.push_back("enable"); }
    void FillAgentList() override {}
    void modUpdateCmbViewEdit() override {}
    bool IsBusy() const override { return false; }
    void ShowStatus(std::string_view text) override { calls.push_back("status " + std::string(text)); }
    void ShowProgress(std::string_view) override {}
    void SetProgress(double) override {}
    void HideProgress() override {}
    void SelectAgentRow(int) override {}
    void ShowChoices() override {}
    void RevealOpenDump() override {}
    void SetHubPointerBusy(bool) override {}
    int TextWidth(std::string_view text) const override { return static_cast<int>(text.size()) * 6; }
    HubPlacement Placement() const override { return {}; }
    void HideHub() override {}
    void ReturnToHub() override {}

    std::vector<std::string> calls;

private:
    HubScope scope_;
};

// The agent named in a slot: "A<day>-<shift>-<slot>".
inline std::string SlotName(int day, int shift, int slot)
{
    return "A" + std::to_string(day) + "-" + std::to_string(shift) + "-" + std::to_string(slot);
}

class PrintFixture : public ::testing::Test {
protected:
    PrintFixture()
    {
        InitCalendarTables(s);
        s.gIniFile = home.File("Kesta40.ini");
        s.gLogFile = home.File("Kesta40.log");
        SetMonth(3, 2027);  // starts on a Monday, five rows
        s.gCalendarTitle = "March 2027 Kesta Schedule";
        s.gCalendarNotes = "Notes";
        s.gCalendarFont = "Times New Roman";
        s.gCalendarCopies = "1";
        s.gCalendarUseFirstName = "0";
        s.gCalendarHideTimeText = "0";
        s.gPrintBoxes = {1, 0, 0, 0, 0, 0};
        p.SetLog([this](const std::string& line) { printerLog.push_back(line); });
    }

    void SetMonth(int month, int year)
    {
        s.gCurrentMonth = month;
        s.gCurrentYear = year;
        ComputeMonthLayout(s);
    }

    // Every weekday gets `staff` (agents per shift) for each shift; every slot
    // of every day is filled with its SlotName.
    void SetWeek(const std::vector<int>& staff)
    {
        for (int wd = 0; wd <= 6; ++wd) {
            s.gShiftCount.Set(static_cast<int>(staff.size()), wd);
            for (int sh = 1; sh <= static_cast<int>(staff.size()); ++sh) {
                s.gShiftText.Set(std::to_string(sh + 7) + "am-" + std::to_string(sh + 8) + "am", wd, sh);
                s.gShiftStaff.Set(staff[static_cast<std::size_t>(sh - 1)] - 1, wd, sh);
            }
        }
        FillSchedule();
    }

    void FillSchedule()
    {
        for (int d = 1; d <= s.DaysInWorkingMonth(); ++d) {
            const int wd = s.WeekdayOfDay(d);
            for (int sh = 1; sh <= s.gShiftCount(wd); ++sh)
                for (int k = 0; k <= s.gShiftStaff(wd, sh); ++k) s.gSchedule.Set(SlotName(d, sh, k), d, sh, k);
        }
        s.gScheduleExists = 1;
    }

    // Agents "Pat Agent101", "Pat Agent102", ..., each shown as the last name.
    void AddAgents(int count)
    {
        s.gAgentCount = count;
        s.ResetAgentTables();
        for (int a = 1; a <= count; ++a) {
            s.gAgentLastName.Set("Agent" + std::to_string(100 + a), a);
            s.gAgentFirstName.Set(std::string("Pat"), a);
            s.gAgentDisplayName.Set("Agent" + std::to_string(100 + a), a);
        }
    }

    // The text operations of the documents printed so far whose text is `text`.
    std::vector<RecordedOp> Texts(const std::string& text, std::size_t document = 0) const
    {
        std::vector<RecordedOp> found;
        if (document >= device->documents.size()) return found;
        for (const RecordedOp& op : device->documents[document].ops)
            if (op.kind == RecordedOp::Text && op.text == text) found.push_back(op);
        return found;
    }

    std::string Log() const { return ReadAll(s.gLogFile); }

    // That `document` was logged and told, in one message, as not printed on
    // the recording printer for lack of memory.
    void ExpectToldOutOfMemory(const std::string& document)
    {
        const std::string why = "there was not enough memory to make it";
        EXPECT_NE(
            std::find(printerLog.begin(), printerLog.end(), document + " could not be printed to Recorder: " + why),
            printerLog.end())
            << ::testing::PrintToString(printerLog);
        ASSERT_EQ(platform.messages.asked.size(), 1u);
        std::string text = platform.messages.asked[0].text;
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        std::replace(text.begin(), text.end(), '\n', ' ');
        EXPECT_EQ(text, document + " was not printed on the printer Recorder: " + why +
                            ".  Please close other programs, or print fewer reports at once, and print again.");
    }

    ScriptedPlatform platform;
    TempHome home;
    WorkingState s;
    std::shared_ptr<RecordingPrintDevice> device = std::make_shared<RecordingPrintDevice>();
    PrintDevices devices;
    PrintDevicesScope printers{devices, {device}, 0};
    Printer p{devices};
    std::vector<std::string> printerLog;
    PrintRecordingHub hub;
};

}  // namespace kesta::test
