// The printer object every report draws on.
//
// It keeps the drawing state of a page (orientation, scale, current position,
// font, fill) and draws onto the current member of the printers collection
// (platform/print_device.h): a CUPS printer, the PDF printer, or in tests a
// recording device. A report uses it like this:
//
//   Printer& p = ...;                           // the program's, handed on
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
// A document that became a job of a printer system is followed for a short
// while (output/print_jobs.h) and told once its outcome is known. Between BeginRun and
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

#include "output/print_jobs.h"
#include "platform/print_device.h"

namespace kesta {

inline constexpr int FILL_SOLID = 0;
inline constexpr int FILL_TRANSPARENT = 1;
inline constexpr int SCALE_INCHES = 5;

// Shrinking a title or a notes line to fit stops at this size.
inline constexpr double MIN_SHRINK_POINTS = 4;

// The name of the documents of a report that has not named them.
inline constexpr const char* DEFAULT_DOCUMENT_NAME = "Kesta";

class Printer {
public:
    // Draws on the current member of `devices`.
    explicit Printer(PrintDevices& devices) : devices_(&devices) {}

    // The printers collection it draws on.
    PrintDevices& Devices() const { return *devices_; }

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
    // Drops the report being drawn, which stopped half-way (a drawing call or
    // the end of a document threw): whatever of it is open or kept on a
    // device is put out nowhere and removed, and the report is told as not
    // printed, for `why`, as any document that failed (at once outside a
    // run). The printer is ready for the next report.
    void AbandonReport(const std::string& why);
    // How long a job is followed: `polls` questions, `pollMs` apart.
    void SetJobWatch(int polls, int pollMs) { jobs_.SetWatch(polls, pollMs); }
    // The program is ending: every job still on its way is logged as waiting
    // (its printer and job), and nothing more is asked.
    void StopWatchingJobs() { jobs_.StopWatching(); }

    // Where the end of each document is reported.
    void SetLog(std::function<void(const std::string&)> log) { jobs_.SetLog(std::move(log)); }
    // Where the documents that were not printed are reported.
    void SetFailureReport(PrintFailureReport report) { jobs_.SetFailureReport(std::move(report)); }
    // While held, failures wait; the end of the last hold reports them all in
    // one go. See HeldPrintFailures.
    void HoldFailures() { jobs_.Hold(); }
    void ReleaseFailures() { jobs_.Release(); }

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

    PrintDevices* devices_;
    int orientation_ = ORIENTATION_PORTRAIT;
    double scaleWidth_ = 0;  // 0: the printable area in inches
    double scaleHeight_ = 0;
    double currentX_ = 0, currentY_ = 0;
    PrintFont font_{"Arial", 10, false, false};
    int fillStyle_ = FILL_TRANSPARENT;
    PrintColor fillColor_ = COLOR_BLACK;
    std::string documentName_ = DEFAULT_DOCUMENT_NAME;

    std::shared_ptr<PrintDevice> open_;  // the device of the open document
    // The device of the report being drawn, until the report has ended.
    std::shared_ptr<PrintDevice> drawnOn_;
    int openOrientation_ = 0;
    bool openFailed_ = false;  // this document could not be begun; skip its drawing
    bool inRun_ = false;
    std::vector<std::shared_ptr<PrintDevice>> runDevices_;  // told of the run
    PrintJobs jobs_;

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

// Draws one report and ends it (EndReport), as one whole; its documents are
// named by the report (until it does, DEFAULT_DOCUMENT_NAME). A report that
// runs out of memory, in the report's own work or in the device's, is
// dropped (AbandonReport) and told as not printed for lack of memory; the
// result is then false and the program goes on. Any other exception drops
// the report as well and is passed on.
bool DrawReport(Printer& p, const std::function<void()>& draw);

// Sets the orientation as a whole number (1 portrait, 2 landscape).
void SetPrinterOrientation(Printer& p, double orientation);

// Lowers the font size one point at a time while the text is `limit` wide or
// more, stopping at MIN_SHRINK_POINTS so that a text no size fits ends the loop.
void ShrinkToFit(Printer& p, std::string_view text, double limit);

// The words of a text on as many lines narrower than `room` as they take at
// the printer's size, parted at blanks (which are not kept); a word wider
// than the room on its own is parted between its characters, a character a
// line at the least.
std::vector<std::string> WrapWords(Printer& p, std::string_view text, double room);

// Prints the text at (x, y) and ends the line.
void PrintAt(Printer& p, double x, double y, std::string_view text);

}  // namespace kesta
