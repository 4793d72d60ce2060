#include "platform/ui/qt_print_device.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QIODevice>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "core/paths.h"
#include "core/text_file.h"
#include "core/text_utils.h"
#include "platform/cups_queue.h"
#include "platform/cups_server.h"
#include "platform/services.h"
#include "platform/worker.h"

namespace kesta {

namespace {

// Text is measured at this resolution with hinting off, so that a width is
// the same on every device and scales with the font size.
constexpr int MEASURE_DPI = 1200;
constexpr double LINE_WIDTH_POINTS = 0.5;

// The PDF printer's printable area: the margins of a common office printer,
// so that a page unit of the reports is close to a real inch.
constexpr double MARGIN_ALONG_SHORT = 12.25;  // left and right in portrait
constexpr double MARGIN_ALONG_LONG = 14.875;  // top and bottom in portrait

constexpr std::size_t FONTS_KEPT = 256;

// The edges of a CUPS queue whose driver names no paper, in points.
constexpr double QUEUE_MARGIN = 10;

// The font of each font asked about, made once: a font keeps what it has
// found out about itself (its face and its engine at the resolution the
// pages are measured and written at, which is the same), so that drawing
// and measuring with it again costs the less. Never destroyed, so that none
// outlives the application whose font engines it holds; started afresh past
// a bound. The font is returned as a copy, which shares what it found out.
QFont ToQFont(const PrintFont& f)
{
    static auto* known = new std::map<FontKey, QFont>();
    FontKey key = KeyOf(f);
    if (const auto found = known->find(key); found != known->end()) return found->second;
    if (known->size() >= FONTS_KEPT) known->clear();
    QFont q(QString::fromStdString(f.name));
    q.setPointSizeF(f.size);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setHintingPreference(QFont::PreferNoHinting);
    known->emplace(std::move(key), q);
    return q;
}

const QImage& MeasureDevice()
{
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_Mono);
        const int dpm = static_cast<int>(MEASURE_DPI / 0.0254 + 0.5);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return image;
}

// The measuring metrics of a font, made once: building a font and its
// metrics costs as much as measuring a text with them, and a report asks
// about a few fonts only. The widths measured are kept by the printer that
// asks (output/printer.h), which asks here once per font and text. Never
// destroyed, so that none outlives the application whose font engines it
// holds; started afresh past a bound.
const QFontMetricsF& MeasureMetrics(const PrintFont& f)
{
    static auto* known = new std::map<FontKey, QFontMetricsF>();
    FontKey key = KeyOf(f);
    if (const auto found = known->find(key); found != known->end()) return found->second;
    if (known->size() >= FONTS_KEPT) known->clear();
    return known->emplace(std::move(key), QFontMetricsF(ToQFont(f), &MeasureDevice())).first->second;
}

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

PaperArea LetterArea(int orientation)
{
    return PdfArea(QPageSize(QPageSize::Letter), orientation);
}

QColor ToQColor(PrintColor c)
{
    return QColor(c.r, c.g, c.b);
}

}  // namespace

std::vector<std::string> PrinterFontFamilies(const std::vector<std::string>& wantedFaces)
{
    // Qt lists a family that several foundries make once per foundry, as
    // "Nimbus Roman [urw]", "Nimbus Roman [UKWN]"; the plain family name
    // prints with whichever face fontconfig prefers.
    QStringList families;
    for (const QString& f : QFontDatabase::families()) {
        QString family = f;
        if (const qsizetype bracket = family.lastIndexOf(QStringLiteral(" [")); bracket > 0 && family.endsWith(']'))
            family.truncate(bracket);
        if (!families.contains(family, Qt::CaseSensitive)) families.push_back(family);
    }
    std::vector<std::string> names;
    for (const QString& f : families) names.push_back(f.toStdString());
    // A face fontconfig only substitutes with its general fallback is not
    // really there; one it maps to a face of its own (an alias) is.
    const QString fallback = QFontInfo(QFont(QStringLiteral("Kesta No Such Face"))).family();
    for (const std::string& wanted : wantedFaces) {
        const QString w = QString::fromStdString(wanted);
        if (families.contains(w, Qt::CaseSensitive)) continue;
        const QString resolved = QFontInfo(QFont(w)).family();
        if (!resolved.isEmpty() && resolved != fallback && families.contains(resolved)) names.push_back(wanted);
    }
    return names;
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

// ---- QtPrintDevice ----

QtPrintDevice::QtPrintDevice() = default;
QtPrintDevice::~QtPrintDevice() = default;

std::vector<std::string> QtPrintDevice::FontNames() const
{
    // The machine's fonts do not change while the program runs.
    if (!fontsKnown_) {
        fonts_ = PrinterFontFamilies({"Times New Roman", "Arial"});
        fontsKnown_ = true;
    }
    return fonts_;
}

double QtPrintDevice::TextWidth(const PrintFont& font, std::string_view line) const
{
    return MeasureMetrics(font).horizontalAdvance(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()))) *
           72.0 / MEASURE_DPI;
}

double QtPrintDevice::LineHeight(const PrintFont& font) const
{
    return MeasureMetrics(font).height() * 72.0 / MEASURE_DPI;
}

bool QtPrintDevice::BeginDocument(int orientation, const std::string& title)
{
    beginError_.clear();
    begun_ = false;
    painterFont_.reset();
    if (painter_ && TurnPage(orientation, title)) {
        begun_ = true;
        return true;
    }
    QPaintDevice* device = Start(orientation, title, beginError_);
    if (!device) {
        if (beginError_.empty()) beginError_ = "the document could not be started";
        return false;
    }
    painter_ = std::make_unique<QPainter>();
    ascents_.clear();
    if (!painter_->begin(device)) {
        painter_.reset();
        beginError_ = "the document could not be started";
        Finish(false);
        return false;
    }
    begun_ = true;
    pixelsPerPoint_ = device->logicalDpiX() / 72.0;
    painter_->setRenderHint(QPainter::Antialiasing, true);
    QPen pen(Qt::black);
    pen.setWidthF(Px(LINE_WIDTH_POINTS));
    painter_->setPen(pen);
    return true;
}

void QtPrintDevice::DrawText(double x, double y, const PrintFont& font, std::string_view line)
{
    if (!painter_) return;
    // A page sets a few fonts over and over: each one's ascent on this
    // device is found once, and the painter's font changes only when the
    // text's does.
    FontKey key = KeyOf(font);
    auto ascent = ascents_.find(key);
    if (ascent == ascents_.end())
        ascent = ascents_.emplace(key, QFontMetricsF(ToQFont(font), painter_->device()).ascent()).first;
    if (key != painterFont_) {
        painter_->setFont(ToQFont(font));
        painterFont_ = std::move(key);
    }
    painter_->drawText(QPointF(Px(x), Px(y) + ascent->second),
                       QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
}

void QtPrintDevice::DrawLine(double x1, double y1, double x2, double y2)
{
    if (!painter_) return;
    painter_->drawLine(QPointF(Px(x1), Px(y1)), QPointF(Px(x2), Px(y2)));
}

void QtPrintDevice::DrawBox(double x1, double y1, double x2, double y2, bool filled, PrintColor fill)
{
    if (!painter_) return;
    const QRectF r = QRectF(QPointF(Px(x1), Px(y1)), QPointF(Px(x2), Px(y2))).normalized();
    painter_->setBrush(filled ? QBrush(ToQColor(fill)) : QBrush(Qt::NoBrush));
    painter_->drawRect(r);
    painter_->setBrush(Qt::NoBrush);
}

DocumentResult QtPrintDevice::EndDocument()
{
    if (!begun_) {
        DocumentResult r{false, DeviceName(), beginError_.empty() ? "no document was started" : beginError_};
        beginError_.clear();
        return r;
    }
    begun_ = false;
    if (KeepsPages()) {
        DocumentResult kept{true, DeviceName(), {}};
        kept.later = true;
        return kept;
    }
    return EndPainting();
}

DocumentResult QtPrintDevice::EndPainting()
{
    const bool painted = painter_ && painter_->end();
    painter_.reset();
    return Finish(painted);
}

// ---- PDF files ----

namespace {

// The file a PDF document is written into. Qt's PDF engine does not look at
// what its writes return, so a full disk would leave a short file that looks
// finished; this device keeps the first failure, and Finish says whether
// every byte reached the disk.
class CheckedFile : public QIODevice {
public:
    explicit CheckedFile(int fd) : fd_(fd) { open(QIODevice::WriteOnly); }
    ~CheckedFile() override
    {
        if (fd_ >= 0) ::close(fd_);
    }

    bool isSequential() const override { return true; }

    // Writes out what is held, to the disk itself, and closes the file: ""
    // when the whole document is there, else why not.
    std::string Finish()
    {
        Flush();
        if (errno_ == 0) errno_ = SyncWritten(fd_, written_);
        if (::close(fd_) != 0 && errno_ == 0) errno_ = errno;
        fd_ = -1;
        QIODevice::close();
        if (errno_ == 0) return {};
        return WriteErrorReason(errno_);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        // Held and written in large pieces: the engine writes many small ones.
        held_.append(data, static_cast<std::size_t>(len));
        if (held_.size() >= HOLD_BYTES) Flush();
        return len;
    }

private:
    static constexpr std::size_t HOLD_BYTES = 1 << 16;

    void Flush()
    {
        if (errno_ == 0) errno_ = WriteFully(fd_, held_);
        if (errno_ == 0) written_ += static_cast<off_t>(held_.size());
        held_.clear();
    }

    int fd_;
    int errno_ = 0;
    off_t written_ = 0;
    std::string held_;
};

}  // namespace

// A document drawn into a file of its own, made for it and removed with it
// unless it was taken elsewhere first.
struct PdfPageWriter {
    ~PdfPageWriter()
    {
        pdf.reset();
        file.reset();
        if (!path.empty()) std::remove(path.c_str());
    }
    // Ends the writing: "" when the file holds the whole document, else why
    // it does not.
    std::string Close()
    {
        pdf.reset();
        if (!file) return "the file was not opened";
        return file->Finish();
    }

    std::string path;
    std::unique_ptr<CheckedFile> file;
    std::unique_ptr<QPdfWriter> pdf;
};

namespace {

// That no file could be made in the folder, and why: a disk out of room for
// another file says "No space left on device" whether its blocks or its
// inodes ran out, and names no file, since none was made.
std::string NoFileIn(const std::string& folder, int error)
{
    std::string why;
    switch (error) {
        case ENOSPC:
            why = "the disk has no room for another file";
            break;
        case EDQUOT:
            why = "the user's disk quota allows no more files";
            break;
        default:
            why = std::strerror(error);
    }
    return "no file could be made in the folder " + folder + ": " + why;
}

// A new file named `prefix` and six random characters, set up for one page of
// `paper` at the measuring resolution with no margins, so that the painter's
// origin is the paper's corner.
std::unique_ptr<PdfPageWriter> OpenPdfPage(const std::string& prefix, mode_t mode, const QPageSize& paper,
                                           int orientation, const std::string& title, std::string& error)
{
    auto w = std::make_unique<PdfPageWriter>();
    const int fd = CreateUniqueFile(prefix, w->path, mode);
    if (fd < 0) {
        const int why = errno;
        w->path.clear();
        error = NoFileIn(FolderFromPath(prefix), why);
        return nullptr;
    }
    w->file = std::make_unique<CheckedFile>(fd);
    w->pdf = std::make_unique<QPdfWriter>(w->file.get());
    QPdfWriter& pdf = *w->pdf;
    pdf.setResolution(MEASURE_DPI);
    pdf.setCreator(QStringLiteral("Kesta"));
    pdf.setTitle(QString::fromStdString(title));
    pdf.setPageLayout(QPageLayout(paper,
                                  orientation == ORIENTATION_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait,
                                  QMarginsF(0, 0, 0, 0)));
    return w;
}

}  // namespace

// ---- PdfPrintDevice ----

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

// ---- CupsPrintDevice ----

namespace {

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

CupsPrintDevice::CupsPrintDevice(const QString& queue) : queue_(queue) {}
CupsPrintDevice::~CupsPrintDevice() = default;

const CupsPrintDevice::QueuePaper& CupsPrintDevice::Paper() const
{
    if (paper_ && paper_->answered) return *paper_;
    // Asked away from the window, a few seconds at most: a queue whose server
    // does not answer is drawn on Letter, as one that names no paper, and its
    // job is refused at the hand-off; a later document asks again.
    const CupsPaper asked = AskCupsPaper(queue_.toStdString());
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
    return SubmitCupsJob(DeviceName(), writer->path, title_, {media_});
}

JobStatus CupsPrintDevice::FollowJob(int job)
{
    // Asked from a worker: a server that hangs must not hold up the window.
    if (!watch_) watch_ = std::make_unique<CupsJobWatch>(DeviceName());
    return watch_->Ask(job);
}

// ---- The collection ----

namespace {

// Stands for the print server's printers while the server is there but
// cannot be asked: every document is refused with that reason, so that a
// report meant for a printer is told as not printed, never written to a file
// in its place.
class UnreachablePrintServer : public QtPrintDevice {
public:
    std::string DeviceName() const override { return UNREACHABLE_PRINTER_NAME; }
    std::string ListedName() const override { return UNREACHABLE_PRINTER_ENTRY; }
    PaperArea Area(int orientation) const override { return LetterArea(orientation); }
    DocumentResult EndDocument() override
    {
        DocumentResult r = QtPrintDevice::EndDocument();
        r.where = "the default printer";
        return r;
    }

protected:
    QPaintDevice* Start(int, const std::string&, std::string& error) override
    {
        error = CUPS_NOT_RUNNING;
        return nullptr;
    }
    DocumentResult Finish(bool) override { return {false, DeviceName(), CUPS_NOT_RUNNING}; }
};

// The longest the window waits for the list: past the reading's own bound,
// a worker that is still not back is a server that does not answer.
constexpr double LIST_WAIT_SECONDS = 10;

// The print server's printers, read on a worker while the window's messages
// are let through, so that the window keeps painting while a server that
// hangs is waited on.
CupsPrinterList ReadPrintersMeanwhile()
{
    CupsPrinterList late;
    late.presence = CupsPresence::Down;
    late.reason = CUPS_NOT_RUNNING;
    return RunOffTheWindowThread<CupsPrinterList>(LIST_WAIT_SECONDS, [] { return ReadCupsPrinters(); }).value_or(late);
}

// The printers of this moment. A printer the person made current stays so,
// whether or not the server lists it now (a job to a printer that is gone is
// refused by the server, and told); so does a CUPS printer made current
// before, while the server cannot be asked. Otherwise the user's default
// destination is current; with a server that cannot be asked, the stand-in
// that refuses every document; the PDF printer only when there is no print
// server, or it names no default printer.
class PrinterListing {
public:
    PrinterListing(std::string pdfFolder, std::function<void(const std::string&)> note)
        : pdf_(DesktopPdfPrinter(pdfFolder)), note_(std::move(note))
    {
    }

    PrinterSet Make(const PrintDevices& before)
    {
        const CupsPrinterList list = ReadPrintersMeanwhile();
        const std::shared_ptr<PrintDevice> current = before.Current();
        const auto isQueue = [](const std::shared_ptr<PrintDevice>& d) {
            return dynamic_cast<CupsPrintDevice*>(d.get()) != nullptr;
        };
        const bool chosen = current && current != picked_.lock() && current != unreachable_;
        std::map<std::string, std::shared_ptr<PrintDevice>> known;
        for (const auto& member : before.Members())
            if (isQueue(member)) known[member->DeviceName()] = member;

        PrinterSet set;
        std::shared_ptr<PrintDevice> pick;
        if (list.presence == CupsPresence::Up) {
            for (const std::string& name : list.names) {
                auto& queue = known[name];
                if (!queue) queue = std::make_shared<CupsPrintDevice>(QString::fromStdString(name));
                set.devices.push_back(queue);
                if (name == list.defaultName) pick = queue;
            }
        } else if (list.presence == CupsPresence::Down) {
            set.devices.push_back(unreachable_);
        }
        const bool keep = chosen || (list.presence != CupsPresence::Up && isQueue(current));
        if (keep) {
            if (current != pdf_ && std::find(set.devices.begin(), set.devices.end(), current) == set.devices.end())
                set.devices.push_back(current);
            pick = current;
        }
        set.devices.push_back(pdf_);
        if (!pick) {
            pick = list.presence == CupsPresence::Down ? unreachable_ : pdf_;
            if (pick == pdf_ && note_)
                note_("No printer but the PDF printer: " +
                      (list.presence == CupsPresence::None ? list.reason
                       : list.names.empty()                ? std::string("the print server (CUPS) has no printer")
                                            : std::string("the print server (CUPS) names no default printer")));
        }
        if (!chosen) picked_ = pick;
        set.current = static_cast<int>(std::find(set.devices.begin(), set.devices.end(), pick) - set.devices.begin());
        return set;
    }

private:
    std::shared_ptr<PdfPrintDevice> pdf_;
    std::shared_ptr<PrintDevice> unreachable_ = std::make_shared<UnreachablePrintServer>();
    std::function<void(const std::string&)> note_;
    std::weak_ptr<PrintDevice> picked_;  // made current by the listing, not by the person
};

}  // namespace

void InstallQtPrinters(const std::string& pdfFolder, std::function<void(const std::string&)> note)
{
    if (Printers().Installed()) return;
    auto listing = std::make_shared<PrinterListing>(pdfFolder, std::move(note));
    Printers().InstallWhenNeeded([listing](const PrintDevices& before) { return listing->Make(before); });
}

}  // namespace kesta
