#include "platform/ui/qt_print_device.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLatin1String>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QtGlobal>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <utility>

namespace kesta {

namespace {

constexpr double LINE_WIDTH_POINTS = 0.5;

constexpr std::size_t FONTS_KEPT = 256;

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

QColor ToQColor(PrintColor c)
{
    return QColor(c.r, c.g, c.b);
}

// Qt's PDF engine tells only in a warning that it could not compress a
// page's drawing or a font (zlib had no memory for it), and writes the
// stream empty: the document would look finished, its pages blank. The
// warnings are counted, and passed on as they would have gone.
std::atomic<unsigned> gPdfStreamFailures{0};
QtMessageHandler gPassOn = nullptr;

void CountPdfStreamFailures(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text.startsWith(QLatin1String("QPdfStream::writeCompressed"))) ++gPdfStreamFailures;
    if (gPassOn) gPassOn(type, context, text);
}

// The failures counted so far; the first question starts the counting.
unsigned PdfStreamFailures()
{
    static std::once_flag watching;
    std::call_once(watching, [] { gPassOn = qInstallMessageHandler(CountPdfStreamFailures); });
    return gPdfStreamFailures;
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
    streamFailures_ = PdfStreamFailures();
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

void QtPrintDevice::AbandonReport()
{
    begun_ = false;
    beginError_.clear();
    painterFont_.reset();
    ascents_.clear();
    if (const std::unique_ptr<QPainter> painter = std::move(painter_); painter && painter->isActive()) {
        // Not ended as a document is: its pages go nowhere, and the engine
        // may have stopped half-way through its own end. Told that it has
        // stopped, it is let go without writing anything more.
        if (QPaintEngine* engine = painter->paintEngine()) engine->setActive(false);
        painter->end();
    }
    Finish(false);
}

DocumentResult QtPrintDevice::EndPainting()
{
    const bool painted = painter_ && painter_->end();
    painter_.reset();
    const bool whole = PdfStreamFailures() == streamFailures_;
    DocumentResult r = Finish(painted && whole);
    // A file with an empty page or font is no document: dropped, and told.
    if (painted && !whole) r.error = OUT_OF_MEMORY_REASON;
    return r;
}

}  // namespace kesta
