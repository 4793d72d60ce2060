#include "platform/ui/cups_print_device.h"

#include <QPageLayout>
#include <QPdfWriter>

#include <cstdlib>
#include <utility>

#include "platform/ui/pdf_page_writer.h"

namespace kesta {

namespace {

// The edges of a CUPS queue whose driver names no paper, in points.
constexpr double QUEUE_MARGIN = 10;

// The paper as the queue's driver description gives it: the driver's key
// for it names a standard size, else its size (rounded to whole points)
// does, within a few points; else it is a size of its own.
QPageSize PaperSize(const CupsPaper& paper)
{
    const QString key = QString::fromStdString(paper.key);
    const QSize points(qRound(paper.width), qRound(paper.length));
    for (int i = 0; i <= QPageSize::LastPageSize; ++i) {
        const auto id = static_cast<QPageSize::PageSizeId>(i);
        if (QPageSize::key(id) == key) return QPageSize(id);
    }
    const QPageSize::PageSizeId id = QPageSize::id(points, QPageSize::FuzzyMatch);
    return id == QPageSize::Custom ? QPageSize(points, key, QPageSize::ExactMatch) : QPageSize(id);
}

// Where the job files are made: $TMPDIR, else /tmp.
std::string JobFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

}  // namespace

CupsPrintDevice::CupsPrintDevice(const QString& queue, std::shared_ptr<CupsPrintServer> server)
    : queue_(queue), server_(std::move(server))
{
}
CupsPrintDevice::~CupsPrintDevice()
{
    EndRun();
}

void CupsPrintDevice::BeginRun()
{
    if (inRun_) return;
    inRun_ = true;
    server_->BeginPrint();
}

void CupsPrintDevice::EndRun()
{
    if (!inRun_) return;
    inRun_ = false;
    server_->EndPrint();
}

const CupsPrintDevice::QueuePaper& CupsPrintDevice::Paper() const
{
    if (paper_ && paper_->answered) return *paper_;
    // Asked away from the window, a few seconds at most: a queue whose server
    // does not answer is drawn on Letter, as one that names no paper, and its
    // job is refused at the hand-off; a later document asks again.
    const CupsPaper asked = server_->Paper(queue_.toStdString());
    QueuePaper paper;
    paper.answered = asked.answer == CupsServerAnswer::Answers;
    if (asked.named) {
        paper.size = PaperSize(asked);
        paper.media = asked.key;
        // The unprintable edges, from the driver's printable area.
        paper.margins = QMarginsF(asked.left, asked.length - asked.top, asked.width - asked.right, asked.bottom);
    } else if (asked.known) {
        // A queue without a driver description: the edges Qt's printer gives
        // such a queue, as the pages were always drawn on it.
        paper.margins = QMarginsF(QUEUE_MARGIN, QUEUE_MARGIN, QUEUE_MARGIN, QUEUE_MARGIN);
    }
    paper_ = paper;
    return *paper_;
}

PaperArea CupsPrintDevice::Area(int orientation) const
{
    const bool landscape = orientation == ORIENTATION_LANDSCAPE;
    if (auto& known = areas_[landscape ? 1 : 0]) return *known;
    const QueuePaper& paper = Paper();
    QPageLayout layout(paper.size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    layout.setMinimumMargins(QMarginsF(0, 0, 0, 0));
    layout.setMargins(paper.margins);
    const QRectF full = layout.fullRectPoints();
    const QRectF paint = layout.paintRectPoints();
    const PaperArea area{full.width(), full.height(), paint.left(), paint.top(), paint.width(), paint.height()};
    // Kept only when the server answered: one that did not is asked again by
    // a later print.
    if (paper.answered) areas_[landscape ? 1 : 0] = area;
    return area;
}

QPaintDevice* CupsPrintDevice::Start(int orientation, const std::string& title, std::string& error)
{
    const QueuePaper& paper = Paper();
    // The job asks for the paper the page was drawn on; a queue whose paper
    // is unknown keeps its own. No orientation is asked for: a landscape page
    // is drawn landscape already, and a turn asked on top of it would print
    // it turned again, shrunk into a corner of the paper.
    media_ = paper.media;
    title_ = title;
    // Private to the user: it holds the schedule until the server has read it.
    writer_ = OpenPdfPage(JobFolder() + "/kesta-print-", 0600, paper.size, orientation, title, error);
    return writer_ ? writer_->pdf.get() : nullptr;
}

DocumentResult CupsPrintDevice::Finish(bool painted)
{
    const std::unique_ptr<PdfPageWriter> writer = std::move(writer_);  // removes the job file at the end
    const std::string where = "printer " + DeviceName();
    if (!writer || !painted) return {false, where, "the document could not be drawn"};
    // The server would print a file cut short as far as it goes, or not at all.
    if (const std::string unwritten = writer->Close(); !unwritten.empty())
        return {false, where, "the print file could not be written whole: " + unwritten};
    return server_->Submit(DeviceName(), writer->path, title_, {media_});
}

JobStatus CupsPrintDevice::FollowJob(int job)
{
    return server_->FollowJob(job);
}

}  // namespace kesta
