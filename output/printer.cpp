/*
 * Draws report pages on the current PrintDevice of a printers collection. Print, Line and Box open
 * a document lazily through Open, turn report units into points from the paper area and the scale,
 * and EndDoc closes it and hands the device's result to jobs_. Between BeginRun and EndRun,
 * documents are gathered per device and following and reporting wait for EndRun; outside a run,
 * each EndDoc follows and reports at once. Text widths and line heights are cached per device and
 * font. DrawReport ends or abandons one report; WrapWords and ShrinkToFit fit text to a width, and
 * ReportPrintFailures turns the collected failures into one message.
 */
#include "output/printer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

#include "core/text_utils.h"
#include "platform/services.h"

namespace kesta {

namespace {

// The measures of this many texts are kept at the most; then they start afresh.
constexpr std::size_t MEASURED_TEXTS_KEPT = 50000;

// The lines of a text: split at line feeds, carriage returns dropped.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    // At least one line comes back, even for an empty text, and a trailing line feed yields a
    // final empty line: "a\r\nb\n" gives "a", "b" and "".
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        std::string_view line = text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
    return lines;
}

bool Usable(double v)
{
    // Rejects NaN, infinities, zero and negatives; the setters below ignore any value that fails
    // this.
    return std::isfinite(v) && v > 0;
}

}  // namespace

std::shared_ptr<PrintDevice> Printer::Device() const
{
    // Asked of the collection on each call, so choosing another printer takes effect at once.
    return devices_->Current();
}

std::string Printer::DeviceName() const
{
    const auto d = Device();
    return d ? d->DeviceName() : std::string();
}

int Printer::FontCount() const
{
    const auto d = Device();
    return d ? static_cast<int>(d->FontNames().size()) : 0;
}

std::string Printer::Fonts(int i) const
{
    const auto d = Device();
    if (!d) return {};
    const auto names = d->FontNames();
    // An index outside the device's list yields "", as does having no device.
    if (i < 0 || i >= static_cast<int>(names.size())) return {};
    return names[static_cast<std::size_t>(i)];
}

void Printer::SetOrientation(double orientation)
{
    if (!std::isfinite(orientation)) return;
    // Rounded first, so 1.4 counts as 1; any value that is not one of the two orientation
    // constants leaves the orientation unchanged.
    const long o = std::lround(orientation);
    if (o == ORIENTATION_PORTRAIT || o == ORIENTATION_LANDSCAPE) orientation_ = static_cast<int>(o);
}

void Printer::SetScaleMode(int mode)
{
    // Clearing the custom scale makes ScaleWidth and ScaleHeight fall back to the area in inches;
    // other modes are ignored.
    if (mode == SCALE_INCHES) scaleWidth_ = scaleHeight_ = 0;
}

PaperArea Printer::Area() const
{
    // While a document is open, its device and the orientation it began with are used, so a change
    // of printer or orientation mid-document does not shift the page geometry.
    const auto d = open_ ? open_ : Device();
    const int o = open_ ? openOrientation_ : orientation_;
    PaperArea a = d ? d->Area(o) : PaperArea{};
    // A device without an area still gets a page to compute on: Letter, no margins.
    if (!Usable(a.width) || !Usable(a.height)) {
        // 612 by 792 points is 8.5 by 11 inches; landscape swaps the two.
        const bool landscape = o == ORIENTATION_LANDSCAPE;
        a = {landscape ? 792.0 : 612.0, landscape ? 612.0 : 792.0, 0, 0,
             landscape ? 792.0 : 612.0, landscape ? 612.0 : 792.0};
    }
    return a;
}

double Printer::ScaleWidth() const
{
    // Without a custom scale this is the width in inches: a 612-point area gives 8.5 units.
    return scaleWidth_ > 0 ? scaleWidth_ : Area().width / 72.0;
}
double Printer::ScaleHeight() const
{
    return scaleHeight_ > 0 ? scaleHeight_ : Area().height / 72.0;
}

void Printer::SetScaleWidth(double w)
{
    if (Usable(w)) scaleWidth_ = w;
}

void Printer::SetScaleHeight(double h)
{
    if (Usable(h)) scaleHeight_ = h;
}

void Printer::SetFontSize(double points)
{
    if (Usable(points)) font_.size = points;
}

void Printer::SetFillStyle(int style)
{
    if (style == FILL_SOLID || style == FILL_TRANSPARENT) fillStyle_ = style;
}

double Printer::PointsPerUnitX() const
{
    // With the default scale this is 72 points a unit; a scale width of 100 on a 612-point area
    // gives 6.12.
    return Area().width / ScaleWidth();
}
double Printer::PointsPerUnitY() const
{
    return Area().height / ScaleHeight();
}

Printer::FontMeasures& Printer::MeasuresOf(const std::shared_ptr<PrintDevice>& device) const
{
    // The cache starts afresh when the measuring device differs from the last one (including one
    // that no longer exists) or once more than MEASURED_TEXTS_KEPT texts were measured.
    if (measured_.lock() != device || measuredTexts_ > MEASURED_TEXTS_KEPT) {
        measures_.clear();
        measuredTexts_ = 0;
        lastMeasures_ = nullptr;
        measured_ = device;
    }
    // The current font's entry is remembered, which spares a key lookup while the font stays the
    // same.
    if (!lastMeasures_ || !SameFont(lastFont_, font_)) {
        lastMeasures_ = &measures_[KeyOf(font_)];
        lastFont_ = font_;
    }
    return *lastMeasures_;
}

double Printer::LineWidthPoints(const std::shared_ptr<PrintDevice>& device, std::string_view line) const
{
    FontMeasures& m = MeasuresOf(device);
    const auto known = m.widths.find(line);
    // A text measured before for this font and device is not sent to the device again.
    if (known != m.widths.end()) return known->second;
    const double width = device->TextWidth(font_, line);
    m.widths.emplace(std::string(line), width);
    ++measuredTexts_;
    return width;
}

double Printer::LineHeightPoints(const std::shared_ptr<PrintDevice>& device) const
{
    FontMeasures& m = MeasuresOf(device);
    // A negative line height marks the font's height as not yet measured.
    if (m.lineHeight < 0) m.lineHeight = device->LineHeight(font_);
    return m.lineHeight;
}

double Printer::LineHeightUnits() const
{
    const auto d = MeasuringDevice();
    return d ? LineHeightPoints(d) / PointsPerUnitY() : 0.0;
}

double Printer::TextWidth(std::string_view text) const
{
    const auto d = MeasuringDevice();
    if (!d) return 0;
    double widest = 0;
    // A single line skips splitting; a trailing carriage return is dropped as SplitLines would.
    if (text.find('\n') == std::string_view::npos) {
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        widest = LineWidthPoints(d, text);
    } else {
        for (std::string_view line : SplitLines(text)) widest = std::max(widest, LineWidthPoints(d, line));
    }
    return widest / PointsPerUnitX();
}

double Printer::TextHeight(std::string_view text) const
{
    // "a\nb" and "a\nb\n" both count two lines; the size test runs first, so an empty text (one
    // line) never reaches back().
    std::size_t lines = 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    if (lines > 1 && text.back() == '\n') --lines;
    return static_cast<double>(lines) * LineHeightUnits();
}

bool Printer::Open()
{
    // Later calls return the first attempt's outcome without beginning another document; a refused
    // document stays open, so drawing is skipped until EndDoc.
    if (open_) return !openFailed_;
    open_ = Device();
    if (!open_) return false;
    jobs_.LookForUnsure();
    // The first document drawn on a device during a run begins that device's run, once per device.
    if (inRun_ && std::find(runDevices_.begin(), runDevices_.end(), open_) == runDevices_.end()) {
        runDevices_.push_back(open_);
        open_->BeginRun();
    }
    // The orientation is fixed for the document's life; Area uses it while open_ is set.
    openOrientation_ = orientation_;
    drawnOn_ = open_;
    // A refusal is only recorded here; EndDoc turns it into a failed result for jobs_.
    openFailed_ = !open_->BeginDocument(openOrientation_, documentName_);
    return !openFailed_;
}

void Printer::Print(std::string_view text, bool endLine)
{
    // Positions advance even when nothing can be drawn, so the layout stays the same.
    const bool drawing = Open();
    const auto lines = SplitLines(text);
    const double lineHeight = LineHeightUnits();
    double x = currentX_;
    double y = currentY_;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Each line after the first starts at x 0, one line height lower.
        if (i > 0) {
            x = 0;
            y += lineHeight;
        }
        if (drawing && !lines[i].empty()) {
            const PaperArea a = Area();
            open_->DrawText(a.left + x * PointsPerUnitX(), a.top + y * PointsPerUnitY(), font_, lines[i]);
        }
    }
    // Print("ab\ncd", false) leaves x at the width of "cd" and y one line below the start; with
    // endLine, x is 0 and y a further line down.
    if (endLine) {
        currentX_ = 0;
        currentY_ = y + lineHeight;
    } else {
        // Without an open document the width is not measured and x stays at the last line's start.
        currentX_ = x + (open_ ? LineWidthPoints(open_, lines.back()) / PointsPerUnitX() : 0.0);
        currentY_ = y;
    }
}

void Printer::Line(double x1, double y1, double x2, double y2)
{
    if (Open()) {
        const PaperArea a = Area();
        const double kx = PointsPerUnitX(), ky = PointsPerUnitY();
        open_->DrawLine(a.left + x1 * kx, a.top + y1 * ky, a.left + x2 * kx, a.top + y2 * ky);
    }
    // The pen moves to the end point whether or not anything was drawn, so LineTo chains from
    // here.
    currentX_ = x2;
    currentY_ = y2;
}

void Printer::LineTo(double x2, double y2)
{
    Line(currentX_, currentY_, x2, y2);
}

void Printer::Box(double x1, double y1, double x2, double y2)
{
    if (Open()) {
        const PaperArea a = Area();
        const double kx = PointsPerUnitX(), ky = PointsPerUnitY();
        // Filled only under FILL_SOLID; FILL_TRANSPARENT draws the outline.
        open_->DrawBox(a.left + x1 * kx, a.top + y1 * ky, a.left + x2 * kx, a.top + y2 * ky, fillStyle_ == FILL_SOLID,
                       fillColor_);
    }
    currentX_ = x2;
    currentY_ = y2;
}

void Printer::EndDoc()
{
    if (!open_) return;
    const auto device = open_;
    const bool failedToBegin = openFailed_;
    // The printer counts as closed before the device is asked, so the next drawing call opens a
    // new document.
    open_.reset();
    openFailed_ = false;
    DocumentResult r = device->EndDocument();
    // A document the device refused at its beginning is never counted as printed, whatever its end
    // reports.
    if (failedToBegin && r.ok) r = {false, device->DeviceName(), "the printer did not take the document"};
    // A document whose outcome is only known later is not concluded here.
    if (r.ok && r.later) return;
    jobs_.Conclude(device, documentName_, r);
    // Within a run, drawnOn_ stays set for AbandonReport, and following and reporting wait for
    // EndRun.
    if (inRun_) return;
    drawnOn_.reset();
    jobs_.Follow();
    jobs_.ReportUnlessHeld();
}

void Printer::BeginRun()
{
    // A document still open from before is closed first, so it is not counted as part of the run.
    EndDoc();
    inRun_ = true;
}

void Printer::EndReport()
{
    EndDoc();
    // Each run device may hand back results for the report; one without a document name is charged
    // to the current document name.
    for (const auto& device : runDevices_)
        for (const DocumentResult& r : device->EndReport())
            jobs_.Conclude(device, r.document.empty() ? documentName_ : r.document, r);
    drawnOn_.reset();
}

void Printer::AbandonReport(const std::string& why)
{
    // Every device that may hold something of the report: the open
    // document's, the one it was drawn on (whose end may have stopped
    // half-way), and those of the run, which may keep its pages.
    std::vector<std::shared_ptr<PrintDevice>> holding = runDevices_;
    // The devices are gathered without repeats, so none is asked twice to abandon.
    for (const auto& d : {open_, drawnOn_})
        if (d && std::find(holding.begin(), holding.end(), d) == holding.end()) holding.push_back(d);
    // The failure is charged to the device drawn on, else the current one; with neither, nothing
    // is concluded.
    const std::shared_ptr<PrintDevice> device = drawnOn_ ? drawnOn_ : Device();
    open_.reset();
    openFailed_ = false;
    drawnOn_.reset();
    for (const auto& d : holding) d->AbandonReport();
    if (!device) return;
    jobs_.Conclude(device, documentName_, DocumentResult{false, device->DeviceName(), why});
    if (inRun_) return;
    jobs_.Follow();
    jobs_.ReportUnlessHeld();
}

void Printer::EndRun()
{
    if (!inRun_) return;
    EndReport();
    // runDevices_ is emptied before the devices end their runs, so the next run starts with none.
    for (const auto& device : std::exchange(runDevices_, {})) device->EndRun();
    inRun_ = false;
    jobs_.Follow();
    jobs_.ReportUnlessHeld();
}

void Printer::Reset()
{
    EndRun();
    EndDoc();
    // A watch under way goes on: its jobs are still told, where they were
    // told before.
    PrintJobs jobs = std::move(jobs_);
    *this = Printer(*devices_);
    jobs_ = std::move(jobs);
    jobs_.ForgetSettings();
}

bool DrawReport(Printer& p, const std::function<void()>& draw)
{
    // Each report starts with the default document name before it draws.
    p.SetDocumentName(DEFAULT_DOCUMENT_NAME);
    try {
        draw();
        p.EndReport();
        return true;
    } catch (const std::bad_alloc&) {
        // What the report held is freed by now: there is memory again to
        // drop it and to say so.
        p.AbandonReport(OUT_OF_MEMORY_REASON);
        // Out of memory is told as a failed document and returns false so the caller can go on;
        // any other exception is passed on after the report is abandoned.
        return false;
    } catch (...) {
        p.AbandonReport("the document could not be drawn");
        throw;
    }
}

void SetPrinterOrientation(Printer& p, double orientation)
{
    p.SetOrientation(orientation);
}

void ShrinkToFit(Printer& p, std::string_view text, double limit)
{
    while (p.TextWidth(text) >= limit && p.FontSize() - 1 >= MIN_SHRINK_POINTS) p.SetFontSize(p.FontSize() - 1);
}

namespace {

// The end of the character that starts at `at` of a UTF-8 text.
std::size_t CharacterEnd(std::string_view text, std::size_t at)
{
    // Continuation bytes (10xxxxxx) are skipped so a cut never splits a multi-byte character.
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    return at;
}

// The longest start of `word` narrower than `room`, a character at the
// least, so that parting a word always goes forward.
std::size_t WordPart(Printer& p, std::string_view word, double room)
{
    // The first character is always taken, even when it alone is wider than the room.
    std::size_t cut = CharacterEnd(word, 0);
    for (std::size_t next = cut; next < word.size(); cut = next) {
        next = CharacterEnd(word, next);
        // Stops before the character that would make the start reach the room.
        if (p.TextWidth(word.substr(0, next)) >= room) break;
    }
    return cut;
}

}  // namespace

std::vector<std::string> WrapWords(Printer& p, std::string_view text, double room)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t at = 0; at < text.size();) {
        // Words are split at single spaces; runs of spaces make empty words, which are skipped.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        std::string word(text.substr(at, end - at));
        at = end + 1;
        if (word.empty()) continue;
        std::string joined = line.empty() ? word : line + " " + word;
        // The room is a strict limit: a line exactly as wide as the room does not fit.
        if (p.TextWidth(joined) < room) {
            line = std::move(joined);
            continue;
        }
        if (!line.empty()) lines.push_back(std::move(line));
        // A word too wide for a line of its own is cut into pieces that each fit, or hold one
        // character; its remainder starts the next line.
        while (!word.empty() && p.TextWidth(word) >= room) {
            const std::size_t cut = WordPart(p, word, room);
            lines.push_back(word.substr(0, cut));
            word.erase(0, cut);
        }
        line = std::move(word);
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

void ReportPrintFailures(const std::vector<PrintFailure>& failures)
{
    // Each document, printer and reason once, in the order they failed.
    std::vector<std::pair<PrintFailure, int>> distinct;
    for (const PrintFailure& f : failures) {
        // Equal failures are counted once each; a count above one is shown as pages.
        auto same = std::find_if(distinct.begin(), distinct.end(), [&](const auto& d) { return d.first == f; });
        if (same != distinct.end())
            ++same->second;
        else
            distinct.push_back({f, 1});
    }
    if (distinct.empty()) return;
    const auto sentence = [](std::string reason) {
        if (reason.empty()) reason = "the printer did not take the document";
        if (reason.back() != '.') reason += '.';
        return reason;
    };
    // Documents that the memory left could not make need no other printer.
    const bool outOfMemory = std::all_of(distinct.begin(), distinct.end(), [](const auto& d) {
        // Only NotPrinted failures decide the advice: it speaks of memory when every one of them
        // ran out of memory.
        return d.first.fate != PrintFate::NotPrinted || d.first.reason == OUT_OF_MEMORY_REASON;
    });
    const std::string advice =
        outOfMemory ? "Please close other programs, or print fewer reports at once, and print again."
                    : "Please check the printer, or choose another one under Fonts & printer setup, and print again.";
    // A document that may have printed is not to be printed again blindly.
    const std::string lookFirst = "Please look at the printer before you print it again.";
    const std::string unsureAdvice = "Kesta asks the print server about it again at the next print. " + lookFirst;
    struct Told {
        PrintFate fate;
        const char* verb;
        const char* heading;
        const std::string& advice;
    };
    const Told fates[] = {
        {PrintFate::NotPrinted, " was not printed", "These documents were not printed:", advice},
        {PrintFate::MayPrint, " may still print", "These documents may still print:", unsureAdvice},
        {PrintFate::MayNotHavePrinted, " may not have printed", "These documents may not have printed:", lookFirst},
    };
    const auto told = [&fates](PrintFate fate) -> const Told& {
        return *std::find_if(std::begin(fates), std::end(fates), [fate](const Told& t) { return t.fate == fate; });
    };
    // The stand-in for a print server that cannot be asked is no queue of its
    // own: its documents were meant for the default printer.
    const auto onPrinter = [](const std::string& printer) {
        return printer == UNREACHABLE_PRINTER_NAME ? std::string(" on the default printer: ")
                                                   : " on the printer " + printer + ": ";
    };
    std::string text;
    // The short one-sentence form is used only for a single failure that happened once.
    if (distinct.size() == 1 && distinct[0].second == 1) {
        const PrintFailure& f = distinct[0].first;
        text = WrapMessage(f.document + told(f.fate).verb + onPrinter(f.printer) + sentence(f.reason) + "  " +
                           told(f.fate).advice);
    } else {
        // The lists stand apart from the headings and the advice, one document a line.
        std::vector<std::string> advices;
        for (const Told& t : fates) {
            if (std::none_of(distinct.begin(), distinct.end(), [&t](const auto& d) { return d.first.fate == t.fate; }))
                continue;
            text += WrapMessage(t.heading) + "\r\n";
            for (const auto& [f, count] : distinct) {
                if (f.fate != t.fate) continue;
                std::string line = f.document;
                if (count > 1) line += " (" + std::to_string(count) + " pages)";
                text += "\r\n" + WrapMessage(line + onPrinter(f.printer) + sentence(f.reason));
            }
            text += "\r\n\r\n";
            // The advice to look at the printer is said once.
            if (std::none_of(advices.begin(), advices.end(),
                             [&t](const std::string& a) { return a.find(t.advice) != std::string::npos; }))
                advices.push_back(t.advice);
        }
        for (std::size_t i = 0; i < advices.size(); ++i) text += (i > 0 ? "\r\n" : "") + WrapMessage(advices[i]);
    }
    MsgBox(text, MSG_OK_ONLY + MSG_EXCLAMATION);
}

void PrintAt(Printer& p, double x, double y, std::string_view text)
{
    // Moves the pen and prints there, so the text is placed independently of earlier output.
    p.SetCurrentX(x);
    p.SetCurrentY(y);
    p.Print(text);
}

}  // namespace kesta
