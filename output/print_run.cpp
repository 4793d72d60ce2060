#include "output/print_run.h"

#include <cmath>
#include <exception>
#include <tuple>
#include <vector>

#include "core/convert.h"
#include "core/hub_window.h"
#include "core/log.h"
#include "core/schedule_file.h"
#include "output/full_calendar.h"
#include "output/office_grid.h"
#include "output/tearsheet.h"
#include "platform/services.h"

namespace kesta {

namespace {

// What a "Leave empty" slot holds while the reports run: blank space in every layout.
const std::string BLANKED_SLOT(10, ' ');

struct SlotRef {
    int day, shift, slot;
};

// Every "Leave empty" slot of the days that are not holidays becomes blank
// space; the slots changed are remembered, so that exactly they are put back.
std::vector<SlotRef> BlankLeftEmptySlots(WorkingState& s)
{
    std::vector<SlotRef> blanked;
    for (int d = 1; d <= s.DaysInWorkingMonth(); ++d) {
        if (s.gHolidayFlag(d) == 1) continue;
        const int wd = s.WeekdayOfDay(d);
        for (int sh = 1; sh <= s.gShiftCount(wd); ++sh)
            for (int slot = 0; slot <= s.gShiftStaff(wd, sh); ++slot)
                if (s.gSchedule(d, sh, slot) == LEAVE_EMPTY) {
                    s.gSchedule.Set(BLANKED_SLOT, d, sh, slot);
                    blanked.push_back({d, sh, slot});
                }
    }
    return blanked;
}

// Puts the grid, the hub, the printer's orientation and the pointer back
// however the reports ended.
class RunEnd {
public:
    RunEnd(WorkingState& s, Printer& p, int orientation) : s_(s), p_(p), orientation_(orientation) {}
    ~RunEnd()
    {
        for (const SlotRef& r : blanked)
            if (s_.gSchedule(r.day, r.shift, r.slot) == BLANKED_SLOT)
                s_.gSchedule.Set(LEAVE_EMPTY, r.day, r.shift, r.slot);
        Hub().EnableMainWindow();
        DoEvents();
        SetPrinterOrientation(p_, orientation_);
        SetBusyPointer(false);
    }
    RunEnd(const RunEnd&) = delete;
    RunEnd& operator=(const RunEnd&) = delete;

    std::vector<SlotRef> blanked;

private:
    WorkingState& s_;
    Printer& p_;
    int orientation_;
};

}  // namespace

ReportCopiesResult ReportCopies(std::string& setting)
{
    double v = LeadingNumber(setting);
    if (v == 0) {
        setting = "1";
        v = 1;
    }
    if (!(v >= 1)) return {0, false};
    if (v >= MAX_REPORT_COPIES + 1) return {MAX_REPORT_COPIES, true};
    return {static_cast<int>(std::floor(v)), false};
}

MonthReports StandardMonthReports()
{
    MonthReports r;
    r.fullCalendar = PrintFullCalendar;
    r.officeGrid = PrintOfficeGrid;
    r.tearsheet = PrintTearsheet;
    return r;
}

void cmdPrint_Click(WorkingState& s, Printer& p, const MonthReports& reports)
{
    SaveSchedule(s, "");
    const auto ticked = [&](int box) { return s.gPrintBoxes[static_cast<std::size_t>(box)] == 1; };
    if (!ticked(0) && !ticked(1) && !ticked(2)) return;

    WriteLog(s, "Printing the schedule for " + s.gMonthName(s.gCurrentMonth));
    Hub().ShowStatus("Printing the schedule . . .");
    s.gExportResults.clear();
    // A printer that refuses the run's documents is named once, after the
    // hub is back: the hold ends after RunEnd has put everything back.
    HeldPrintFailures held(p);
    RunEnd end(s, p, p.Orientation());
    SetBusyPointer(true);
    Hub().DisableMainWindow();
    DoEvents();

    end.blanked = BlankLeftEmptySlots(s);
    DoEvents();
    // Each report is one file on the PDF printer, all named for this moment.
    p.BeginRun();
    const auto print = [&](const MonthReport& report) {
        report(s, p);
        p.EndReport();
    };
    try {
        if (ticked(0) && reports.fullCalendar) print(reports.fullCalendar);
        if (ticked(1) && reports.officeGrid) print(reports.officeGrid);
        if (ticked(2) && reports.tearsheet) print(reports.tearsheet);
    } catch (const std::exception& e) {
        WriteLog(s, std::string("Printing stopped: ") + e.what());
    } catch (...) {
        WriteLog(s, "Printing stopped");
    }
    p.EndDoc();
    // The jobs are followed from the event loop once the hub is back; what
    // they come to is told when it is known.
    p.EndRun();
}

void cmdPrint_Click(WorkingState& s)
{
    cmdPrint_Click(s, ThePrinter(), StandardMonthReports());
}

}  // namespace kesta
