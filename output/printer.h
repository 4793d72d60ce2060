// The printer object every report draws on.
//
// It keeps the drawing state of a page (orientation, scale, current position,
// font, fill) and draws onto the current member of the printers collection
// (platform/print_device.h): a CUPS printer, the PDF printer, or in tests a
// recording device. A report uses it like this:
//
//   Printer& p = ThePrinter();
//   p.SetDocumentName("Office grid");          // names the PDF file and the job
//   SetPrinterOrientation(p, ORIENTATION_LANDSCAPE);
//   p.SetScaleWidth(10.58681);                  // page units over the printable
//   p.SetScaleHeight(8.159722);                 // area, nominally inches
//   p.SetFontName(font); p.SetFontSize(24);
//   while (p.TextWidth(title) >= 9.9 && p.FontSize() - 1 >= MIN_SHRINK_POINTS)
//       p.SetFontSize(p.FontSize() - 1);
//   p.SetCurrentX(...); p.SetCurrentY(...); p.Print(title);
//   p.SetFillStyle(FILL_SOLID); p.SetFillColor(COLOR_GREY); p.Box(x1, y1, x2, y2);
//   p.EndDoc();                                 // one page, one job
//
// The first drawing call after EndDoc opens a new document on the current
// printer with the orientation in force at that moment; EndDoc with nothing
// drawn since the last one sends nothing. Positions and sizes are page units;
// font sizes are points and do not scale. A failing operation is skipped and
// drawing goes on: nothing here throws or stops a report. How each document
// ended goes to the log callback; a document that was not printed also goes
// to the failure report, which tells the person (ReportPrintFailures), at
// once or, while failures are held (a print run), together when the hold ends.
//
// A document that became a job of a printer system is logged as sent, and
// then followed for a short while (after EndDoc, or in a print run after
// EndRun), from the window's event loop where the platform has one, so the
// window is given back meanwhile (else pausing between the questions): it is
// logged as printed only once the printer system says so; one that failed,
// or waits on a stopped printer, goes to the failure report; one still on
// its way when the watch ends is logged as waiting. A document whose hand-off
// got no answer is told as one that may still print, never as printed or
// failed, and its job is looked for at the next contact with the printer
// system (the watch's next question, the next print). Between BeginRun and
// EndRun the documents of a report (until EndReport) may end up as the pages
// of one file, as on the PDF printer.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/print_device.h"

namespace kesta {

inline constexpr int FILL_SOLID = 0;
inline constexpr int FILL_TRANSPARENT = 1;
inline constexpr int SCALE_INCHES = 5;

// Shrinking a title or a notes line to fit stops at this size.
inline constexpr double MIN_SHRINK_POINTS = 4;

// A job is followed for about ten seconds, asked about four times a second.
inline constexpr int DEFAULT_JOB_WATCH_POLLS = 40;
inline constexpr int DEFAULT_JOB_WATCH_POLL_MS = 250;

// A document that did not reach its printer, and why.
struct PrintFailure {
    std::string document;  // the document's name
    std::string printer;   // the device's name
    std::string reason;
    // Not known to have failed: the printer system may have the job.
    bool mayPrint = false;
    bool operator==(const PrintFailure&) const = default;
};
using PrintFailureReport = std::function<void(const std::vector<PrintFailure>&)>;

class Printer {
public:
    Printer() = default;

    // ---- The device ----
    // The current member of the printers collection (none: nothing is drawn,
    // texts measure 0).
    std::string DeviceName() const;
    int FontCount() const;
    std::string Fonts(int i) const;  // "" outside 0..FontCount()-1

    // ---- Page set-up ----
    int Orientation() const { return orientation_; }
    // 1 portrait or 2 landscape, as a whole number; anything else is refused
    // and the old orientation stays.
    void SetOrientation(double orientation);
    // Inches: the scale becomes the printable area's size in inches.
    void SetScaleMode(int mode);
    double ScaleWidth() const;
    double ScaleHeight() const;
    // A size that is not above 0 is refused.
    void SetScaleWidth(double w);
    void SetScaleHeight(double h);
    // The name of the documents that follow (the PDF file's name, the job's title).
    void SetDocumentName(std::string name) { documentName_ = std::move(name); }

    // ---- Position and font ----
    double CurrentX() const { return currentX_; }
    double CurrentY() const { return currentY_; }
    void SetCurrentX(double x) { currentX_ = x; }
    void SetCurrentY(double y) { currentY_ = y; }
    const std::string& FontName() const { return font_.name; }
    void SetFontName(std::string name) { font_.name = std::move(name); }
    // The size in effect, in points; a size that is not above 0 is refused.
    double FontSize() const { return font_.size; }
    void SetFontSize(double points);
    bool FontBold() const { return font_.bold; }
    void SetFontBold(bool on) { font_.bold = on; }
    bool FontItalic() const { return font_.italic; }
    void SetFontItalic(bool on) { font_.italic = on; }
    int FillStyle() const { return fillStyle_; }
    void SetFillStyle(int style);
    PrintColor FillColor() const { return fillColor_; }
    void SetFillColor(PrintColor c) { fillColor_ = c; }

    // ---- Measuring, in page units ----
    // The widest line of the text (lines end at line feeds).
    double TextWidth(std::string_view text) const;
    // All lines of the text; a line feed at the very end starts no new line.
    double TextHeight(std::string_view text) const;

    // ---- Drawing ----
    // Prints at the current position. Ending the line goes back to the left
    // edge one line lower; staying on it moves right by the text's width.
    void Print(std::string_view text, bool endLine = true);
    // A line between two points, and on from the current position.
    void Line(double x1, double y1, double x2, double y2);
    void LineTo(double x2, double y2);
    // A box between two corners, painted inside as the fill style says.
    void Box(double x1, double y1, double x2, double y2);
    // Ends the document drawn since the last EndDoc and sends it out.
    void EndDoc();

    // ---- A print run ----
    // The documents until EndRun belong to one command; EndReport closes
    // each report's documents. EndRun follows the jobs the run made.
    void BeginRun();
    void EndReport();
    void EndRun();
    // How long a job is followed: `polls` questions, `pollMs` apart.
    void SetJobWatch(int polls, int pollMs);
    // The program is ending: every job still on its way is logged as waiting
    // (its printer and job), and nothing more is asked.
    void StopWatchingJobs();

    // Where the end of each document is reported.
    void SetLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }
    // Where the documents that were not printed are reported.
    void SetFailureReport(PrintFailureReport report) { report_ = std::move(report); }
    // While held, failures wait; the end of the last hold reports them all in
    // one go. See HeldPrintFailures.
    void HoldFailures() { ++holds_; }
    void ReleaseFailures();

    // Back to the state of a printer just chosen (tests).
    void Reset();

private:
    std::shared_ptr<PrintDevice> Device() const;
    // The device that measures: the open document's, else the current one.
    std::shared_ptr<PrintDevice> MeasuringDevice() const { return open_ ? open_ : Device(); }
    PaperArea Area() const;
    double PointsPerUnitX() const;
    double PointsPerUnitY() const;
    double LineHeightUnits() const;
    // Opens a document when none is open; false when there is nowhere to draw.
    bool Open();

    // A document that became a job, followed until its outcome is known.
    struct SentJob {
        std::string document;
        std::shared_ptr<PrintDevice> device;
        int job = 0;
        std::string where;
        // Its hand-off got no answer: looked for until it is found or known
        // to be missing, at each contact with the printer system.
        bool unsure = false;
    };
    // Logs how a document ended and keeps its failure; a job is asked about
    // once at once (a stopped queue is told at the hand-off) and followed
    // later if it is still on its way.
    void Conclude(const std::shared_ptr<PrintDevice>& device, const std::string& document, const DocumentResult& r);
    // Logs the outcome of a job and keeps its failure.
    void Settle(const SentJob& job, const JobStatus& status);
    // Asks about the jobs still on their way until each is settled or the
    // watch is over: from the event loop where the platform has one.
    void FollowJobs();
    void AskLater();
    void AskAboutJobs();
    // Logs the jobs still on their way as waiting and tells the failures;
    // the jobs whose hand-off got no answer are kept for the next print.
    void EndWatch();
    // The next print: the jobs whose hand-off got no answer are looked for
    // again, and followed with the print's own.
    void LookForUnsureJobs();
    void ReportUnlessHeld();

    // What the device answered about each font, in points: a report asks
    // the same text's width many times (a day's time texts on every day of
    // its weekday, a line at each size it tries), and a device's measure of
    // a text does not change. Kept while the device stays the same. The one
    // place widths are kept: the devices measure whatever they are asked,
    // and a report asks again rather than keeping widths of its own; texts
    // come in runs of one font, so the last font's measures are at hand.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    struct FontMeasures {
        double lineHeight = -1;  // not asked yet
        std::unordered_map<std::string, double, TextHash, std::equal_to<>> widths;
    };
    FontMeasures& MeasuresOf(const std::shared_ptr<PrintDevice>& device) const;
    double LineWidthPoints(const std::shared_ptr<PrintDevice>& device, std::string_view line) const;
    double LineHeightPoints(const std::shared_ptr<PrintDevice>& device) const;

    int orientation_ = ORIENTATION_PORTRAIT;
    double scaleWidth_ = 0;  // 0: the printable area in inches
    double scaleHeight_ = 0;
    double currentX_ = 0, currentY_ = 0;
    PrintFont font_{"Arial", 10, false, false};
    int fillStyle_ = FILL_TRANSPARENT;
    PrintColor fillColor_ = COLOR_BLACK;
    std::string documentName_ = "Kesta";

    std::shared_ptr<PrintDevice> open_;  // the device of the open document
    int openOrientation_ = 0;
    bool openFailed_ = false;  // this document could not be begun; skip its drawing
    std::function<void(const std::string&)> log_;
    PrintFailureReport report_;
    int holds_ = 0;
    std::vector<PrintFailure> failures_;  // not reported yet
    bool inRun_ = false;
    std::vector<std::shared_ptr<PrintDevice>> runDevices_;  // told of the run
    std::vector<SentJob> sent_;                             // still on their way
    std::vector<SentJob> unsure_;                           // hand-offs not answered, looked for at the next print
    int watchPolls_ = DEFAULT_JOB_WATCH_POLLS;
    int watchPollMs_ = DEFAULT_JOB_WATCH_POLL_MS;
    bool watching_ = false;
    int polls_ = 0;
    // A question still pending when the printer goes asks nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    mutable std::weak_ptr<PrintDevice> measured_;  // the device the measures are of
    mutable std::map<FontKey, FontMeasures> measures_;
    mutable std::size_t measuredTexts_ = 0;
    mutable FontMeasures* lastMeasures_ = nullptr;  // of lastFont_
    mutable PrintFont lastFont_;
};

// Holds the printer's failure reports for the lifetime of the scope, so that
// a run of many documents tells the person once, at its end.
class HeldPrintFailures {
public:
    explicit HeldPrintFailures(Printer& p) : p_(p) { p_.HoldFailures(); }
    ~HeldPrintFailures() { p_.ReleaseFailures(); }
    HeldPrintFailures(const HeldPrintFailures&) = delete;
    HeldPrintFailures& operator=(const HeldPrintFailures&) = delete;

private:
    Printer& p_;
};

// Tells the person which documents were not printed, on which printer and
// why, and which may still print, in one message (a document refused several
// times, as the pages of a tearsheet are, is named once with its count).
void ReportPrintFailures(const std::vector<PrintFailure>& failures);

// The program's printer object.
Printer& ThePrinter();

// Sets the orientation as a whole number (1 portrait, 2 landscape).
void SetPrinterOrientation(Printer& p, double orientation);

// Lowers the font size one point at a time while the text is `limit` wide or
// more, stopping at MIN_SHRINK_POINTS so that a text no size fits ends the loop.
void ShrinkToFit(Printer& p, std::string_view text, double limit);

// Prints the text at (x, y) and ends the line.
void PrintAt(Printer& p, double x, double y, std::string_view text);

}  // namespace kesta
