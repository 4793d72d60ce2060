// The print command: the save, the status, the blanked "Leave empty" slots,
// the order of the reports and what is put back afterwards.
#include "output/print_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/text_file.h"
#include "tests/output/print_fixture.h"

namespace kesta {
namespace {

// Runs the print command with reports that only record what they did, so the tests see their
// order, the cells they found and the documents they made.
struct PrintRunTest : test::PrintFixture {
    std::vector<std::string> ran;   // the reports in the order they ran
    std::vector<std::string> seen;  // what the reports found in the probed cells

    // Each report logs its name, names its document after it, reads day 2 and day 5 at shift 1,
    // slot 0, prints its name in its own orientation and ends the document.
    MonthReports Recorders()
    {
        auto report = [this](const std::string& name) {
            return [this, name](WorkingState& st, Printer& pr) {
                ran.push_back(name);
                pr.SetDocumentName(name);
                seen.push_back(st.gSchedule(2, 1, 0));
                seen.push_back(st.gSchedule(5, 1, 0));
                SetPrinterOrientation(pr, name == "tearsheet" ? ORIENTATION_PORTRAIT : ORIENTATION_LANDSCAPE);
                pr.Print(name);
                pr.EndDoc();
            };
        };
        // Listed as full calendar, office grid, tearsheet, the order the first three print boxes
        // select them in.
        return {report("full calendar"), report("office grid"), report("tearsheet")};
    }
};

TEST_F(PrintRunTest, NoReportBoxTickedOnlySaves)
{
    SetWeek({1});
    s.gSchedule.Set(std::string(LEAVE_EMPTY), 2, 1, 0);
    s.gPrintBoxes = {0, 0, 0, 1, 1, 0};  // an export alone
    s.gExportResults = "earlier";
    cmdPrint_Click(s, p, Recorders());
    EXPECT_TRUE(ReadTextFile(s.gIniFile).has_value()) << "the working file is saved";
    // The saved file carries the boxes as the digits 000110.
    EXPECT_NE(ReadTextFile(s.gIniFile)->find("000110"), std::string::npos);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(hub.calls.empty());
    EXPECT_TRUE(device->documents.empty());
    // With nothing printed, the export results and the Leave empty cell are left as they were; a
    // printing run clears the export results.
    EXPECT_EQ(s.gExportResults, "earlier");
    EXPECT_EQ(s.gSchedule(2, 1, 0), LEAVE_EMPTY);
    EXPECT_EQ(Log().find("Printing the schedule"), std::string::npos);
}

TEST_F(PrintRunTest, ReportsComeInTheFixedOrderWithTheHubDisabledAndEverythingPutBack)
{
    SetWeek({1});
    s.gDirty = DirtyState::Dirty;
    s.gExportResults = "earlier";
    struct Case {
        std::array<int, 6> boxes;
        std::vector<std::string> reports;
    };
    const std::vector<Case> cases{
        {{1, 1, 1, 0, 0, 0}, {"full calendar", "office grid", "tearsheet"}},
        {{0, 1, 1, 1, 1, 1}, {"office grid", "tearsheet"}},
        {{1, 0, 1, 0, 0, 0}, {"full calendar", "tearsheet"}},
        {{0, 2, 0, 0, 0, 0}, {}},  // a greyed box is not ticked
    };
    for (const Case& c : cases) {
        ran.clear();
        hub.calls.clear();
        s.gPrintBoxes = c.boxes;
        // Each case runs once from portrait and once from landscape: the reports set their own
        // orientation, yet the printer must come back to what it was.
        SetPrinterOrientation(p, ORIENTATION_PORTRAIT);
        cmdPrint_Click(s, p, Recorders());
        EXPECT_EQ(ran, c.reports);
        EXPECT_EQ(p.Orientation(), ORIENTATION_PORTRAIT);
        SetPrinterOrientation(p, ORIENTATION_LANDSCAPE);
        cmdPrint_Click(s, p, Recorders());
        EXPECT_EQ(p.Orientation(), ORIENTATION_LANDSCAPE);
    }
    // The run saves but keeps the dirty flag, clears the export results and leaves the platform
    // not busy.
    EXPECT_EQ(s.gDirty, DirtyState::Dirty);
    EXPECT_EQ(s.gExportResults, "");
    EXPECT_FALSE(platform.busy.IsBusy());
    EXPECT_NE(Log().find("Printing the schedule for March"), std::string::npos);
    // The first case, in order: status, disable, the reports, enable.
    ran.clear();
    hub.calls.clear();
    s.gPrintBoxes = {1, 0, 0, 0, 0, 0};
    cmdPrint_Click(s, p, Recorders());
    // The status is shown before the hub is disabled, and the reports fall between disable and
    // enable.
    EXPECT_EQ(hub.calls, (std::vector<std::string>{"status Printing the schedule . . .", "disable", "enable"}));
}

TEST_F(PrintRunTest, LeaveEmptyPrintsBlankAndComesBackExceptOnHolidays)
{
    SetWeek({1});
    s.gSchedule.Set(std::string(LEAVE_EMPTY), 2, 1, 0);
    s.gSchedule.Set(std::string(LEAVE_EMPTY), 5, 1, 0);
    s.gHolidayFlag.Set(1, 5);
    s.gPrintBoxes = {1, 1, 1, 0, 0, 0};
    cmdPrint_Click(s, p, Recorders());
    const std::string blank(10, ' ');
    // Each report saw day 2 blanked to ten spaces and day 5, a holiday, still reading Leave empty;
    // both cells read Leave empty again afterwards.
    EXPECT_EQ(seen, (std::vector<std::string>{blank, LEAVE_EMPTY, blank, LEAVE_EMPTY, blank, LEAVE_EMPTY}));
    EXPECT_EQ(s.gSchedule(2, 1, 0), LEAVE_EMPTY);
    EXPECT_EQ(s.gSchedule(5, 1, 0), LEAVE_EMPTY);
    EXPECT_EQ(s.gSchedule(3, 1, 0), test::SlotName(3, 1, 0));
}

TEST_F(PrintRunTest, TheRealCalendarPrintsNoLeaveEmpty)
{
    SetWeek({2});
    s.gSchedule.Set(std::string(LEAVE_EMPTY), 2, 1, 1);
    // The fixture ticks only the full calendar, so one document is made, with the blanked slot
    // drawn as ten spaces and no Leave empty text.
    cmdPrint_Click(s, p, StandardMonthReports());
    p.Reset();
    ASSERT_EQ(device->documents.size(), 1u);
    EXPECT_TRUE(Texts(LEAVE_EMPTY).empty());
    EXPECT_EQ(Texts(std::string(10, ' ')).size(), 1u);
    EXPECT_EQ(s.gSchedule(2, 1, 1), LEAVE_EMPTY);
}

TEST_F(PrintRunTest, AReportThatFailsStillLeavesTheGridAndTheHubAsTheyWere)
{
    SetWeek({1});
    s.gSchedule.Set(std::string(LEAVE_EMPTY), 2, 1, 0);
    MonthReports reports = Recorders();
    reports.officeGrid = [](WorkingState&, Printer& pr) {
        SetPrinterOrientation(pr, ORIENTATION_LANDSCAPE);
        pr.Print("half a page");
        throw std::runtime_error("out of paper");
    };
    s.gPrintBoxes = {1, 1, 1, 0, 0, 0};
    SetPrinterOrientation(p, ORIENTATION_PORTRAIT);
    cmdPrint_Click(s, p, reports);
    // The office grid throws before recording itself and the tearsheet never runs: a failure other
    // than lack of memory stops the run, yet the cell, the hub, the orientation and the busy state
    // are all restored.
    EXPECT_EQ(ran, std::vector<std::string>{"full calendar"});
    EXPECT_EQ(s.gSchedule(2, 1, 0), LEAVE_EMPTY);
    EXPECT_EQ(hub.calls.back(), "enable");
    EXPECT_EQ(p.Orientation(), ORIENTATION_PORTRAIT);
    EXPECT_FALSE(platform.busy.IsBusy());
    EXPECT_NE(Log().find("Printing stopped: out of paper"), std::string::npos);
    // The half page of the report that stopped is not printed as if whole.
    ASSERT_EQ(device->documents.size(), 2u);
    EXPECT_TRUE(device->documents[0].ended);
    EXPECT_TRUE(device->documents[1].abandoned);
    EXPECT_FALSE(device->documents[1].ended);
    // The failing report named no document, so the log calls it Kesta.
    EXPECT_EQ(printerLog.back(), "Kesta could not be printed to Recorder: the document could not be drawn");
}

// A report that runs out of memory, in its drawing, at its end or in its own
// work, is dropped whole and told as not printed for that reason, once the
// hub is back; the run goes on with the next report, and everything is put
// back as after any run.
TEST_F(PrintRunTest, AReportThatRunsOutOfMemoryIsToldNotPrintedAndTheRunGoesOn)
{
    SetWeek({1});
    s.gSchedule.Set(std::string(LEAVE_EMPTY), 2, 1, 0);
    s.gPrintBoxes = {1, 1, 1, 0, 0, 0};
    std::vector<std::string> hubAtReport;
    // The failure report first copies the hub calls, so the test sees what had happened to the hub
    // by the time failures were told.
    p.SetFailureReport([&](const std::vector<PrintFailure>& failures) {
        hubAtReport = hub.calls;
        ReportPrintFailures(failures);
    });
    struct Case {
        const char* name;
        int drawingCall;       // the device runs out at this drawing call
        bool atEnd;            // the device runs out as the first document ends
        bool inOwnWork;        // the tearsheet runs out before it draws
        std::size_t dropped;   // the document dropped
        const char* document;  // its name
    } cases[] = {
        {"drawing", 2, false, false, 1, "office grid"},
        {"end", 0, true, false, 0, "full calendar"},
        {"own work", 0, false, true, 2, "Kesta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh recorder per case is the only device given to the scope, so document indices
        // count from 0 within the case.
        auto recorder = std::make_shared<RecordingPrintDevice>();
        PrintDevicesScope scoped(devices, {recorder}, 0);
        recorder->outOfMemoryAt = c.drawingCall;
        recorder->outOfMemoryAtEnd = c.atEnd;
        MonthReports reports = Recorders();
        // Throwing bad_alloc before drawing still leaves a document, which is dropped and, having
        // no name set, is told as Kesta.
        if (c.inOwnWork) reports.tearsheet = [](WorkingState&, Printer&) { throw std::bad_alloc(); };
        ran.clear();
        hub.calls.clear();
        printerLog.clear();
        platform.messages.asked.clear();
        SetPrinterOrientation(p, ORIENTATION_PORTRAIT);

        cmdPrint_Click(s, p, reports);

        std::vector<std::string> expected{"full calendar", "office grid", "tearsheet"};
        // The tearsheet that throws never records its name.
        if (c.inOwnWork) expected.pop_back();
        EXPECT_EQ(ran, expected) << "every report is tried";
        // Only the dropped document is abandoned; every other one is ended, so the run went on
        // past the failure.
        for (std::size_t i = 0; i < recorder->documents.size(); ++i) {
            EXPECT_EQ(recorder->documents[i].ended, i != c.dropped) << i;
            EXPECT_EQ(recorder->documents[i].abandoned, i == c.dropped) << i;
        }
        ExpectToldOutOfMemory(c.document);
        // The failure report is called once the hub is enabled again.
        EXPECT_EQ(hubAtReport.back(), "enable");
        EXPECT_EQ(s.gSchedule(2, 1, 0), LEAVE_EMPTY);
        EXPECT_EQ(p.Orientation(), ORIENTATION_PORTRAIT);
        EXPECT_FALSE(platform.busy.IsBusy());
    }
}

// A queue that takes no job, answering as a CUPS queue that rejects jobs does.
struct RefusingDevice : RecordingPrintDevice {
    using RecordingPrintDevice::RecordingPrintDevice;
    // Records the end as the base does, then answers failure with the place and the queue's
    // reason.
    DocumentResult EndDocument() override
    {
        RecordingPrintDevice::EndDocument();
        return {false, "printer Front desk", "Destination \"Front desk\" is not accepting jobs."};
    }
};

TEST_F(PrintRunTest, APrinterThatRefusesTheReportsIsNamedOnceWhenTheHubIsBack)
{
    SetWeek({1});
    s.gPrintBoxes = {1, 1, 1, 0, 0, 0};
    std::vector<std::string> hubAtReport;
    bool busyAtReport = true;
    p.SetFailureReport([&](const std::vector<PrintFailure>& failures) {
        hubAtReport = hub.calls;
        busyAtReport = platform.busy.IsBusy();
        ReportPrintFailures(failures);
    });

    // Taken: nothing to tell.
    cmdPrint_Click(s, p, Recorders());
    EXPECT_TRUE(platform.messages.asked.empty());
    // A taken job adds one printer log line per report and no message.
    EXPECT_EQ(printerLog.size(), 3u);

    auto refusing = std::make_shared<RefusingDevice>("Front desk");
    PrintDevicesScope frontDesk(devices, {refusing}, 0);
    printerLog.clear();
    hub.calls.clear();
    cmdPrint_Click(s, p, Recorders());
    ASSERT_EQ(platform.messages.asked.size(), 1u) << "one message for the whole run";
    std::string text = platform.messages.asked[0].text;
    // As read: the lines the message was wrapped into, joined again.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    std::replace(text.begin(), text.end(), '\n', ' ');
    for (const char* report : {"full calendar", "office grid", "tearsheet"})
        EXPECT_NE(text.find(std::string(report) + " on the printer Front desk: Destination \"Front desk\" is not"),
                  std::string::npos)
            << text;
    EXPECT_EQ(hubAtReport.back(), "enable");
    // The message also comes after the busy state has ended.
    EXPECT_FALSE(busyAtReport);
    const std::string reason = ": Destination \"Front desk\" is not accepting jobs.";
    EXPECT_EQ(printerLog, (std::vector<std::string>{"full calendar could not be printed to printer Front desk" + reason,
                                                    "office grid could not be printed to printer Front desk" + reason,
                                                    "tearsheet could not be printed to printer Front desk" + reason}));
}

// "2.5" gives 2, "0.5" and "-1" give 0 and " 3" gives 3, all left as typed; "100" and "1e9" stop
// at 99 with the cap flagged and stay as typed; "0", "" and "abc" give 1 and are rewritten to "1".
TEST(ReportCopies, TheNumberTheSettingStartsWith)
{
    struct Case {
        std::string setting;
        int copies;
        bool capped;
        std::string after;
    };
    const std::vector<Case> cases{
        {"1", 1, false, "1"},     {"0", 1, false, "1"},     {"", 1, false, "1"},      {"abc", 1, false, "1"},
        {"2.5", 2, false, "2.5"}, {"-1", 0, false, "-1"},   {"0.5", 0, false, "0.5"}, {"99", 99, false, "99"},
        {"100", 99, true, "100"}, {"1e9", 99, true, "1e9"}, {" 3", 3, false, " 3"},
    };
    for (const Case& c : cases) {
        std::string setting = c.setting;
        // The setting is passed as a variable because ReportCopies may rewrite it.
        const ReportCopiesResult r = ReportCopies(setting);
        EXPECT_EQ(r.copies, c.copies) << c.setting;
        EXPECT_EQ(r.capped, c.capped) << c.setting;
        EXPECT_EQ(setting, c.after) << c.setting;
    }
}

}  // namespace
}  // namespace kesta
