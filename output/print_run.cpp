#include "output/print_run.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "core/convert.h"
#include "core/hub_run.h"
#include "core/hub_window.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/schedule_file.h"
#include "core/text_utils.h"
#include "output/full_calendar.h"
#include "output/office_grid.h"
#include "output/pdf_folder.h"
#include "output/tearsheet.h"
#include "platform/print_device.h"
#include "platform/services.h"

namespace kesta {

namespace {

// Puts the printer's orientation back however the reports ended.
class OrientationKept {
public:
    explicit OrientationKept(Printer& p) : p_(p), orientation_(p.Orientation()) {}
    ~OrientationKept() { SetPrinterOrientation(p_, orientation_); }
    OrientationKept(const OrientationKept&) = delete;
    OrientationKept& operator=(const OrientationKept&) = delete;

private:
    Printer& p_;
    int orientation_;
};

// Tells where the run's PDF files went, once the hub is back (before the
// documents that were not printed): a person without a printer finds them
// without the log. The files the device wrote before the run are not this
// run's.
class PdfFilesNote {
public:
    explicit PdfFilesNote(std::shared_ptr<PrintDevice> device) : device_(std::move(device))
    {
        if (device_) before_ = device_->RunFiles();
    }
    ~PdfFilesNote()
    {
        if (!device_) return;
        std::vector<DocumentResult> files;
        for (const DocumentResult& f : device_->RunFiles())
            if (std::none_of(before_.begin(), before_.end(),
                             [&f](const DocumentResult& b) { return b.where == f.where; }))
                files.push_back(f);
        const std::string text = PdfFilesMessage(files, HomeFolder());
        if (!text.empty()) MsgBox(text, MSG_OK_ONLY + MSG_INFORMATION);
    }
    PdfFilesNote(const PdfFilesNote&) = delete;
    PdfFilesNote& operator=(const PdfFilesNote&) = delete;

private:
    std::shared_ptr<PrintDevice> device_;
    std::vector<DocumentResult> before_;
};

}  // namespace

std::string PdfFilesMessage(const std::vector<DocumentResult>& files, const std::string& home)
{
    if (files.empty()) return {};
    if (files.size() == 1)
        return WrapMessage(files[0].document + " was printed to the PDF file") + "\r\n\r\n" +
               ShownPath(files[0].where, home);
    std::string names;
    for (std::size_t i = 0; i < files.size(); ++i)
        names += (i == 0 ? "" : i + 1 == files.size() ? " and " : ", ") + files[i].document;
    return WrapMessage(names + " were printed to PDF files in the folder") + "\r\n\r\n" +
           ShownPath(FolderFromPath(files[0].where), home);
}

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
    s.gExportResults.clear();
    // A printer that refuses the run's documents is named once, after the
    // hub is back: the hold ends after the run has put everything back.
    HeldPrintFailures held(p);
    std::optional<PdfFilesNote> pdfFiles;
    HubRun run("Printing the schedule . . .");
    const OrientationKept orientation(p);
    // The printers of this moment: a print server that came back, or a
    // printer added, since the last print is used now.
    p.Devices().Refresh();
    pdfFiles.emplace(p.Devices().Current());

    run.BlankLeaveEmpty(s);
    // Each report is one file on the PDF printer, all named for this moment.
    p.BeginRun();
    // A report that runs out of memory is told as not printed, and the run
    // goes on with the next one: a smaller report may still fit.
    const auto print = [&](const MonthReport& report) { DrawReport(p, [&] { report(s, p); }); };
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

}  // namespace kesta
