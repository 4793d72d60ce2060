#include "platform/ui/pdf_print_device.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "core/paths.h"
#include "platform/ui/pdf_page_writer.h"

namespace kesta {

namespace {

// The PDF printer's printable area: the margins of a common office printer,
// so that a page unit of the reports is close to a real inch.
constexpr double MARGIN_ALONG_SHORT = 12.25;  // left and right in portrait
constexpr double MARGIN_ALONG_LONG = 14.875;  // top and bottom in portrait

// A paper as the PDF writer takes it: the standard size it is, else a size
// of its own.
QPageSize PageSizeOf(const PaperSheet& paper)
{
    const QSizeF points(paper.width, paper.height);
    const QPageSize::PageSizeId id = QPageSize::id(points, QPageSize::Point, QPageSize::FuzzyMatch);
    if (id != QPageSize::Custom) return QPageSize(id);
    return QPageSize(points, QPageSize::Point, QString::fromStdString(paper.name), QPageSize::ExactMatch);
}

// The printable area of the PDF printer on its paper.
PaperArea PdfArea(const QPageSize& paper, int orientation)
{
    const QSizeF size = paper.size(QPageSize::Point);
    const double shortSide = std::min(size.width(), size.height()), longSide = std::max(size.width(), size.height());
    if (orientation == ORIENTATION_LANDSCAPE)
        return {longSide,
                shortSide,
                MARGIN_ALONG_LONG,
                MARGIN_ALONG_SHORT,
                longSide - 2 * MARGIN_ALONG_LONG,
                shortSide - 2 * MARGIN_ALONG_SHORT};
    return {shortSide,
            longSide,
            MARGIN_ALONG_SHORT,
            MARGIN_ALONG_LONG,
            shortSide - 2 * MARGIN_ALONG_SHORT,
            longSide - 2 * MARGIN_ALONG_LONG};
}

}  // namespace

PaperArea LetterArea(int orientation)
{
    return PdfArea(QPageSize(QPageSize::Letter), orientation);
}

std::string PdfPrinterEntry(const std::string& folder, const std::string& home)
{
    std::string h = home;
    while (!h.empty() && h.back() == '/') h.pop_back();
    std::string shown = folder;
    // Only a whole folder name matches: /home/ann2 is not inside /home/ann.
    if (!h.empty() && (folder == h || folder.rfind(h + "/", 0) == 0)) shown = "~" + folder.substr(h.size());
    return "PDF files in " + shown;
}

PdfPrintDevice::PdfPrintDevice(std::string folder, PaperSheet paper)
    : folder_(std::move(folder)), paper_(PageSizeOf(paper))
{
}
PdfPrintDevice::~PdfPrintDevice()
{
    // A run's file still open is finished before its writer goes.
    if (Painting()) EndPainting();
}

std::string PdfPrintDevice::ListedName() const
{
    return PdfPrinterEntry(folder_, HomeFolder());
}

PaperArea PdfPrintDevice::Area(int orientation) const
{
    return PdfArea(paper_, orientation);
}

std::shared_ptr<PdfPrintDevice> DesktopPdfPrinter(const std::string& folder)
{
    return std::make_shared<PdfPrintDevice>(folder, DesktopPaper());
}

std::string PdfFileName(const LocalDateTime& t, const std::string& title)
{
    std::string safe;
    for (unsigned char c : title) safe += (c < 0x20 || c == '/' || c == '\\' || c == 0x7F) ? '_' : static_cast<char>(c);
    if (safe.empty() || safe == "." || safe == "..") safe = "Kesta";
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d-%02d-%02d ", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return stamp + safe + ".pdf";
}

void PdfPrintDevice::BeginRun()
{
    if (inRun_) return;
    inRun_ = true;
    runStart_ = Now();
    runFiles_.clear();
}

std::vector<DocumentResult> PdfPrintDevice::EndReport()
{
    EndRunFile();
    return std::exchange(runResults_, {});
}

void PdfPrintDevice::EndRunFile()
{
    if (!Painting()) return;
    runResults_.push_back(EndPainting());
    if (runResults_.back().ok) runFiles_.push_back(runResults_.back());
}

void PdfPrintDevice::EndRun()
{
    // Nothing is lost when the run ends without its report's end.
    EndRunFile();
    inRun_ = false;
}

bool PdfPrintDevice::TurnPage(int orientation, const std::string& title)
{
    if (!inRun_ || !writer_ || title != title_) return false;
    QPdfWriter& pdf = *writer_->pdf;
    if (orientation != orientation_) {
        pdf.setPageOrientation(orientation == ORIENTATION_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait);
        orientation_ = orientation;
    }
    return pdf.newPage();
}

QPaintDevice* PdfPrintDevice::Start(int orientation, const std::string& title, std::string& error)
{
    // A run's file of another document ends where the next one starts.
    EndRunFile();
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        error = "the folder " + folder_ + " could not be made: " +
                (ec.value() == ENOSPC ? std::string("the disk has no room for another folder") : ec.message());
        return nullptr;
    }
    title_ = title;
    orientation_ = orientation;
    // Written under a hidden name first, so that a half-written document is
    // never mistaken for a finished one. Made as any new file is (0666 less
    // the umask): the finished document is this very file under its own name.
    writer_ = OpenPdfPage(folder_ + "/.kesta-", 0666, paper_, orientation, title, error);
    return writer_ ? writer_->pdf.get() : nullptr;
}

DocumentResult PdfPrintDevice::Finish(bool painted)
{
    const std::unique_ptr<PdfPageWriter> writer = std::move(writer_);  // removes the hidden file at the end
    DocumentResult r{false, folder_, "the PDF file could not be written"};
    r.document = title_;
    if (!writer) return r;
    const std::string unwritten = writer->Close();
    if (!painted) return r;
    // A file cut short by a full disk is no document: it is removed, never named.
    if (!unwritten.empty()) {
        r.error = "the PDF file could not be written whole: " + unwritten;
        return r;
    }
    // A new name for every file: link() refuses to replace a file.
    const std::string base = PdfFileName(inRun_ ? runStart_ : Now(), title_);
    const std::string stem = base.substr(0, base.size() - 4);
    for (int n = 1; n < 1000; ++n) {
        r.where = folder_ + "/" + (n == 1 ? base : stem + " (" + std::to_string(n) + ").pdf");
        if (::link(writer->path.c_str(), r.where.c_str()) == 0) {
            r.ok = true;
            r.error.clear();
            return r;
        }
        if (errno != EEXIST) {
            r.error = NoFileIn(folder_, errno);
            r.where = folder_;
            return r;
        }
    }
    r.where = folder_;
    r.error = "no free file name";
    return r;
}

}  // namespace kesta
