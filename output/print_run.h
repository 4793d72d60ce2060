// The print command of the hub: the month reports whose boxes are ticked, in
// the fixed order full calendar, office grid, tearsheet.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/working_state.h"
#include "output/printer.h"

namespace kesta {

// A copies setting asking for more than this prints this many: the run cannot
// be cancelled, and a slip of the finger must not queue thousands of pages.
inline constexpr int MAX_REPORT_COPIES = 99;

struct ReportCopiesResult {
    int copies = 0;
    bool capped = false;
};

// The copies a report prints for its setting: one for each whole number from
// 1 up to the number the text starts with. A setting whose number is 0 (empty
// or not a number included) becomes "1" and prints one copy; a negative one
// prints none.
ReportCopiesResult ReportCopies(std::string& setting);

using MonthReport = std::function<void(WorkingState&, Printer&)>;

// The three month reports in their order; an empty one prints nothing.
struct MonthReports {
    MonthReport fullCalendar;
    MonthReport officeGrid;
    MonthReport tearsheet;
};
MonthReports StandardMonthReports();

// The message that tells where a run's PDF files went: the file of a single
// report, else the folder of them all, the path from "~" inside `home`; ""
// when the run wrote no file.
std::string PdfFilesMessage(const std::vector<DocumentResult>& files, const std::string& home);

// Saves the working file, then, when a report box is ticked, asks for the
// printers of this moment and prints the ticked reports with the hub
// disabled and the status panel showing. "Leave empty" slots print as blank
// space; the grid, the hub and the printer's orientation are as before
// afterwards, whatever happened. The reports are one print run (on the PDF
// printer, one file per report, told to the person at the end); the jobs it
// made are followed before the hub comes back, and the documents that were
// not printed are reported together at the end. A report that runs out of
// memory is one of them (DrawReport): nothing of it is printed or left on
// disk, and the run goes on with the next report.
void cmdPrint_Click(WorkingState& s, Printer& p, const MonthReports& reports);

}  // namespace kesta
