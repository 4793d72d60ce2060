// The month reports of a 300-agent office printed to the PDF printer, each
// against a bare QPdfWriter and QPainter drawing the same texts, fonts,
// lines and boxes into the same kind of files: the report's drawing is
// recorded once, then each round times the report and the bare replay of
// its drawing in turn (the order alternating), and the ratios of the
// minimums and of the medians are printed, of the time that passed and of
// the processor time the thread took (the steadier figure on a busy
// machine).
//
//   kesta_bench_reports_vs_bare [rounds]          the table of ratios
//   kesta_bench_reports_vs_bare --dump <file>     the reports' drawing as text,
//                                                 to compare two builds
//   kesta_bench_reports_vs_bare --only <n> <times>  report n (0 to 3) alone,
//                                                 under a profiler
//
// The counts line says how many width questions the full calendar asks its
// printer, and of how many distinct texts, against the texts it draws.
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "bench/bench_home.h"
#include "bench/bench_office.h"
#include "bench/interleaved_rounds.h"
#include "editors/constraints_list.h"
#include "output/constraints_page.h"
#include "output/full_calendar.h"
#include "output/office_grid.h"
#include "output/printer.h"
#include "output/tearsheet.h"
#include "platform/recording_print_device.h"
#include "platform/ui/pdf_print_device.h"
#include "platform/ui/qt_print_device.h"
#include "tests/output/busy_calendar.h"

namespace {

using namespace kesta;

// What a report drew, in points from the paper's corner.
using Op = RecordedOp;
using Page = RecordedDocument;

// The PDF printer that also keeps what is drawn on it and counts the width
// questions it is asked.
class RecordingPdf : public PdfPrintDevice {
public:
    using PdfPrintDevice::PdfPrintDevice;
    double TextWidth(const PrintFont& font, std::string_view line) const override
    {
        ++widthQuestions;
        distinctWidths.insert(std::make_tuple(font.name, font.size, font.bold, font.italic, std::string(line)));
        return PdfPrintDevice::TextWidth(font, line);
    }
    bool BeginDocument(int orientation, const std::string& title) override
    {
        pages.push_back({orientation, title, {}, false});
        return PdfPrintDevice::BeginDocument(orientation, title);
    }
    void DrawText(double x, double y, const PrintFont& font, std::string_view line) override
    {
        pages.back().ops.push_back({Op::Text, x, y, 0, 0, std::string(line), font, false, {}});
        PdfPrintDevice::DrawText(x, y, font, line);
    }
    void DrawLine(double x1, double y1, double x2, double y2) override
    {
        pages.back().ops.push_back({Op::Line, x1, y1, x2, y2, {}, {}, false, {}});
        PdfPrintDevice::DrawLine(x1, y1, x2, y2);
    }
    void DrawBox(double x1, double y1, double x2, double y2, bool filled, PrintColor fill) override
    {
        pages.back().ops.push_back({Op::Box, x1, y1, x2, y2, {}, {}, filled, fill});
        PdfPrintDevice::DrawBox(x1, y1, x2, y2, filled, fill);
    }

    std::vector<Page> pages;
    mutable long widthQuestions = 0;
    mutable std::set<std::tuple<std::string, double, bool, bool, std::string>> distinctWidths;
};

// The pages drawn again with nothing but QPdfWriter and QPainter, each page
// a file of its own as the reports' documents are: Letter paper, the
// writer's resolution and the pen the PDF printer uses.
void DrawBare(const std::vector<Page>& pages, const std::string& folder)
{
    constexpr int DPI = 1200;
    constexpr double PX = DPI / 72.0;
    std::map<std::tuple<std::string, double, bool, bool>, std::pair<QFont, double>> fonts;
    int n = 0;
    for (const Page& page : pages) {
        QPdfWriter pdf(QString::fromStdString(folder + "/bare " + std::to_string(++n) + ".pdf"));
        pdf.setResolution(DPI);
        pdf.setCreator(QStringLiteral("Kesta"));
        pdf.setTitle(QString::fromStdString(page.title));
        pdf.setPageLayout(
            QPageLayout(QPageSize(QPageSize::Letter),
                        page.orientation == ORIENTATION_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait,
                        QMarginsF(0, 0, 0, 0)));
        QPainter painter(&pdf);
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPen pen(Qt::black);
        pen.setWidthF(0.5 * PX);
        painter.setPen(pen);
        const std::tuple<std::string, double, bool, bool>* current = nullptr;
        double ascent = 0;
        for (const Op& op : page.ops) {
            switch (op.kind) {
                case Op::Text: {
                    const auto key = std::make_tuple(op.font.name, op.font.size, op.font.bold, op.font.italic);
                    if (!current || *current != key) {
                        auto found = fonts.find(key);
                        if (found == fonts.end()) {
                            QFont q(QString::fromStdString(op.font.name));
                            q.setPointSizeF(op.font.size);
                            q.setBold(op.font.bold);
                            q.setItalic(op.font.italic);
                            q.setHintingPreference(QFont::PreferNoHinting);
                            found = fonts.emplace(key, std::make_pair(q, QFontMetricsF(q, &pdf).ascent())).first;
                        }
                        painter.setFont(found->second.first);
                        ascent = found->second.second;
                        current = &found->first;
                    }
                    painter.drawText(QPointF(op.x1 * PX, op.y1 * PX + ascent),
                                     QString::fromUtf8(op.text.data(), static_cast<qsizetype>(op.text.size())));
                    break;
                }
                case Op::Line:
                    painter.drawLine(QPointF(op.x1 * PX, op.y1 * PX), QPointF(op.x2 * PX, op.y2 * PX));
                    break;
                case Op::Box:
                    painter.setBrush(op.filled ? QBrush(QColor(op.fill.r, op.fill.g, op.fill.b)) : QBrush(Qt::NoBrush));
                    painter.drawRect(
                        QRectF(QPointF(op.x1 * PX, op.y1 * PX), QPointF(op.x2 * PX, op.y2 * PX)).normalized());
                    painter.setBrush(Qt::NoBrush);
                    break;
            }
        }
        painter.end();
    }
}

// The 300-agent office: the generated month's schedule, every agent with a
// run of vacation days and every tenth with a restriction, so that the
// constraints page has some 700 lines to fit.
WorkingState Office(const std::string& folder)
{
    WorkingState s;
    InitCalendarTables(s);
    test::FillGeneratedMonth(s);
    s.gLogFile = folder + "/Kesta40.log";
    bench::ReportSettings(s);
    s.ResetVacations();
    s.ResetRestrictions();
    for (int a = 1; a <= s.gAgentCount; ++a) {
        for (int d = a % 27 + 1; d <= a % 27 + 3; ++d) s.gVacation.Set(1, d, a);
        if (a % 10 == 0) s.gRestriction.Set(1, a % 7, 1 + a % 3, a);
    }
    s.gHasRestrictions = 1;
    return s;
}

struct Report {
    const char* name;
    std::function<void(WorkingState&, Printer&)> print;
};

std::vector<Report> Reports()
{
    return {
        {"full calendar", [](WorkingState& s, Printer& p) { PrintFullCalendar(s, p); }},
        {"office grid", [](WorkingState& s, Printer& p) { PrintOfficeGrid(s, p); }},
        {"tearsheet", [](WorkingState& s, Printer& p) { PrintTearsheet(s, p); }},
        {"constraints page",
         [](WorkingState& s, Printer& p) { PrintConstraintsPage(s, p, BuildConstraintLists(s), [](bool) {}); }},
    };
}

void Empty(const std::string& folder)
{
    std::error_code ignored;
    for (const auto& e : std::filesystem::directory_iterator(folder, ignored))
        if (e.path().extension() == ".pdf") std::filesystem::remove(e.path(), ignored);
}

// Milliseconds of time passed and of the thread's processor time.
struct Clocks {
    double wall, cpu;
};
Clocks ClocksNow()
{
    timespec cpu{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count(),
            cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6};
}

void Dump(const std::vector<Page>& pages, FILE* out)
{
    for (const Page& page : pages) {
        std::fprintf(out, "page %d %s\n", page.orientation, page.title.c_str());
        for (const Op& op : page.ops)
            std::fprintf(out, "%d %.6f %.6f %.6f %.6f %s %.6f %d %d %d %d %d %d|%s\n", op.kind, op.x1, op.y1, op.x2,
                         op.y2, op.font.name.c_str(), op.font.size, op.font.bold, op.font.italic, op.filled, op.fill.r,
                         op.fill.g, op.fill.b, op.text.c_str());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const bench::OwnDataFolder home;  // nothing of the user's own data folder is touched
    QGuiApplication app(argc, argv);
    const bench::OwnDataFolder files(bench::MemoryFolder());  // the PDFs, kept out of the disk's flushes
    const std::string folder = files.path();
    const char* dump = argc == 3 && std::strcmp(argv[1], "--dump") == 0 ? argv[2] : nullptr;
    const bool only = argc == 4 && std::strcmp(argv[1], "--only") == 0;
    const int rounds = !dump && !only && argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    WorkingState s = Office(folder);
    const auto recorder = std::make_shared<RecordingPdf>(folder);
    const auto pdf = std::make_shared<PdfPrintDevice>(folder);
    std::vector<std::vector<Page>> drawn;
    FILE* out = dump ? std::fopen(dump, "w") : nullptr;
    if (dump && !out) {
        std::perror(dump);
        return 1;
    }
    for (const Report& r : Reports()) {
        PrintDevices devices;
        PrintDevicesScope printers(devices, {recorder}, 0);
        Printer p(devices);
        recorder->pages.clear();
        recorder->widthQuestions = 0;
        recorder->distinctWidths.clear();
        r.print(s, p);
        drawn.push_back(recorder->pages);
        long texts = 0;
        for (const Page& page : recorder->pages)
            for (const Op& op : page.ops) texts += op.kind == Op::Text;
        std::set<std::tuple<std::string, double, bool, bool>> fonts;
        for (const auto& [name, size, bold, italic, text] : recorder->distinctWidths)
            fonts.insert(std::make_tuple(name, size, bold, italic));
        std::printf("%-17s %ld width questions, %zu distinct, in %zu fonts and sizes, for %ld texts drawn\n", r.name,
                    recorder->widthQuestions, recorder->distinctWidths.size(), fonts.size(), texts);
        if (out) {
            std::fprintf(out, "== %s\n", r.name);
            Dump(recorder->pages, out);
        }
        Empty(folder);
    }
    if (out) {
        // And the busy January of the tests, whose days fit at smaller sizes.
        WorkingState busy;
        InitCalendarTables(busy);
        test::FillBusyMonth(busy);
        busy.gLogFile = s.gLogFile;
        PrintDevices devices;
        PrintDevicesScope printers(devices, {recorder}, 0);
        Printer p(devices);
        recorder->pages.clear();
        PrintFullCalendar(busy, p);
        std::fprintf(out, "== busy January\n");
        Dump(recorder->pages, out);
        Empty(folder);
        std::fclose(out);
        return 0;
    }

    const std::vector<Report> reports = Reports();
    PrintDevices devices;
    PrintDevicesScope printers(devices, {pdf}, 0);
    if (only) {
        const auto i = static_cast<std::size_t>(std::clamp(std::atoi(argv[2]), 0, 3));
        for (int n = std::atoi(argv[3]); n > 0; --n) {
            Printer p{devices};
            reports[i].print(s, p);
            Empty(folder);
        }
        return 0;
    }
    std::vector<std::vector<double>> kesta(reports.size()), bare(reports.size());
    std::vector<std::vector<double>> kestaCpu(reports.size()), bareCpu(reports.size());
    for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < reports.size(); ++i) {
            const auto timeReport = [&] {
                Printer p{devices};
                const Clocks t0 = ClocksNow();
                reports[i].print(s, p);
                const Clocks t1 = ClocksNow();
                kesta[i].push_back(t1.wall - t0.wall);
                kestaCpu[i].push_back(t1.cpu - t0.cpu);
            };
            const auto timeBare = [&] {
                const Clocks t0 = ClocksNow();
                DrawBare(drawn[i], folder);
                const Clocks t1 = ClocksNow();
                bare[i].push_back(t1.wall - t0.wall);
                bareCpu[i].push_back(t1.cpu - t0.cpu);
            };
            if (round % 2) {
                timeBare();
                timeReport();
            } else {
                timeReport();
                timeBare();
            }
            Empty(folder);
        }
    const auto table = [&](const char* what, const std::vector<std::vector<double>>& k,
                           const std::vector<std::vector<double>>& b) {
        std::printf("\n%d rounds, %-12s report min  median   bare min  median   ratio min  median\n", rounds, what);
        for (std::size_t i = 0; i < reports.size(); ++i) {
            const bench::Spread kr = bench::SpreadOf(k[i]), br = bench::SpreadOf(b[i]);
            std::printf("%-22s %10.2f %7.2f %10.2f %7.2f %11.2f %7.2f\n", reports[i].name, kr.min, kr.median, br.min,
                        br.median, kr.min / br.min, kr.median / br.median);
        }
    };
    table("ms passed", kesta, bare);
    table("ms of cpu", kestaCpu, bareCpu);
    return 0;
}
