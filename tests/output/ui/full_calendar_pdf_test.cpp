// The full calendar of a busy month printed to the PDF printer and read back
// by pdftotext with the words' boxes, its page rendered to find where the
// day-number boxes were drawn: with real fonts, on Letter and on A4, every
// name and time text of a day is printed whole in that day's cell, every
// line beside a day-number box ends before the box, and all inside the
// printable area.
//
// With KESTA_PDF_DIR set, the PDFs are left in that folder to be looked at.
#include <gtest/gtest.h>

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/program_printers.h"
#include "output/full_calendar.h"
#include "output/printer.h"
#include "platform/ui/pdf_print_device.h"
#include "platform/ui/qt_print_device.h"
#include "tests/output/busy_calendar.h"
#include "tests/output/marked_calendar.h"
#include "tests/support/hub_fixture.h"
#include "tests/support/pdf_text.h"

namespace kesta {
namespace {

using test::PdfWord;
using test::PdfWords;
using test::Shell;

bool IsTimeText(const std::string& word)
{
    return word.find("am-") != std::string::npos || word.find("pm-") != std::string::npos;
}

// A printer on A4 paper, as an office queue abroad has it: each document a
// PDF file of its own in the folder, drawn the way the PDF printer draws.
class A4PdfDevice : public QtPrintDevice {
public:
    explicit A4PdfDevice(std::string folder) : folder_(std::move(folder)) {}
    std::string DeviceName() const override { return "A4 test printer"; }
    PaperArea Area(int orientation) const override
    {
        // 595.28 by 841.89 points, with a common printer's margins.
        constexpr double SHORT = 595.28, LONG = 841.89, ALONG_SHORT = 12, ALONG_LONG = 16;
        if (orientation == ORIENTATION_LANDSCAPE)
            return {LONG, SHORT, ALONG_LONG, ALONG_SHORT, LONG - 2 * ALONG_LONG, SHORT - 2 * ALONG_SHORT};
        return {SHORT, LONG, ALONG_SHORT, ALONG_LONG, SHORT - 2 * ALONG_SHORT, LONG - 2 * ALONG_LONG};
    }

protected:
    QPaintDevice* Start(int orientation, const std::string& title, std::string& /*error*/) override
    {
        std::filesystem::create_directories(folder_);
        path_ = folder_ + "/" + title + " A4 " + std::to_string(++documents_) + ".pdf";
        writer_ = std::make_unique<QPdfWriter>(QString::fromStdString(path_));
        writer_->setResolution(1200);
        writer_->setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4),
                        orientation == ORIENTATION_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait,
                        QMarginsF(0, 0, 0, 0)));
        return writer_.get();
    }
    DocumentResult Finish(bool painted) override
    {
        writer_.reset();
        return {painted, path_, painted ? "" : "not painted"};
    }

private:
    std::string folder_;
    std::string path_;
    int documents_ = 0;
    std::unique_ptr<QPdfWriter> writer_;
};

// A page rendered in grey, to find the lines drawn on it.
class RenderedPage {
public:
    static constexpr int DPI = 288;  // four pixels a point

    RenderedPage(const std::string& pdf, const std::string& png)
    {
        Shell("pdftoppm -r " + std::to_string(DPI) + " -gray -singlefile -png '" + pdf + "' '" + png + "'");
        image_ = QImage(QString::fromStdString(png + ".png"));
    }
    bool Loaded() const { return !image_.isNull(); }

    // The left side, in points, of the vertical line drawn between x0 and x1
    // that runs without a gap over most of y0 to y1; none when there is none.
    std::optional<double> VerticalLine(double x0, double x1, double y0, double y1) const
    {
        for (int x = Px(x0); x <= Px(x1); ++x)
            if (LongestRun(x, Px(y0), Px(y1), true) >= 0.8 * (Px(y1) - Px(y0))) return x / PX_PER_POINT;
        return std::nullopt;
    }
    // The lower side, in points, of the horizontal line drawn between y0 and
    // y1 that runs without a gap over most of x0 to x1.
    std::optional<double> HorizontalLine(double x0, double x1, double y0, double y1) const
    {
        for (int y = Px(y1); y >= Px(y0); --y)
            if (LongestRun(y, Px(x0), Px(x1), false) >= 0.8 * (Px(x1) - Px(x0))) return (y + 1) / PX_PER_POINT;
        return std::nullopt;
    }

private:
    static constexpr double PX_PER_POINT = DPI / 72.0;
    static int Px(double points) { return static_cast<int>(std::lround(points * PX_PER_POINT)); }
    bool Dark(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < image_.width() && y < image_.height() && qGray(image_.pixel(x, y)) < 160;
    }
    // The longest gapless dark run along column `at` (or row) from `from` to `to`.
    int LongestRun(int at, int from, int to, bool column) const
    {
        int longest = 0, run = 0;
        for (int i = from; i <= to; ++i) {
            run = (column ? Dark(at, i) : Dark(i, at)) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    }

    QImage image_;
};

class FullCalendarPdfTest : public test::HubFixture {
protected:
    // A box of words, in points from the paper's top-left corner.
    struct Box {
        double xMin, yMin, xMax, yMax;
    };

    static std::string Folder(const test::TempHome& home)
    {
        const char* keep = std::getenv("KESTA_PDF_DIR");
        return keep ? keep : home.File("pdf");
    }

    // Prints the month on the device and checks its page: every word of a
    // day inside its cell and the printable area, every word of a line beside
    // the day-number box ending before the box as drawn, and each day's time
    // texts and names whole.
    // The device writes its files into `pdfs`.
    void CheckMonth(const std::shared_ptr<QtPrintDevice>& device, const std::string& pdfs, const std::string& paper)
    {
        SCOPED_TRACE(paper);
        PrintDevicesScope printers{Printers(), {device}, 0};
        Printer p{Printers()};
        PrintFullCalendar(s, p);

        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(pdfs))
            if (e.path().extension() == ".pdf") files.push_back(e.path().string());
        ASSERT_EQ(files.size(), 1u);
        const std::vector<PdfWord> words = PdfWords(files[0]);
        const RenderedPage page(files[0], home.File("page " + paper));
        ASSERT_TRUE(page.Loaded());

        // Page units to points: the page scale spans the printable area.
        const PaperArea area = device->Area(ORIENTATION_LANDSCAPE);
        const int rows = s.gSixWeekMonth == 1 ? 6 : 5;
        const double ux = area.width / 10.61, uy = area.height / 8.159722;
        const double w = 10.11 / 7, h = 6.75 / rows;
        const double slack = 0.5;  // points
        const auto cellLeft = [&](int column) { return area.left + (0.25 + column * w) * ux; };
        const auto cellTop = [&](int row) { return area.top + (1.05 + row * h) * uy; };

        // The day-number boxes where they were drawn: the left side of each
        // box's left line, the lower side of its bottom line.
        struct DrawnBox {
            double left, bottom;
        };
        std::map<int, DrawnBox> boxes;
        for (int day = 1; day <= s.DaysInWorkingMonth(); ++day) {
            const int at = s.gFirstWeekday + day - 1;
            const double right = cellLeft(at % 7 + 1), top = cellTop(at / 7);
            const double left = right - 0.25 * ux, bottom = top + 0.25 * uy;
            const auto drawnLeft = page.VerticalLine(left - 3, left + 3, top + 3, bottom - 3);
            const auto drawnBottom = page.HorizontalLine(left + 3, right - 3, bottom - 3, bottom + 3);
            ASSERT_TRUE(drawnLeft && drawnBottom) << "no day-number box found for day " << day;
            boxes[day] = {*drawnLeft, *drawnBottom};
        }

        // The words of each day's cell, by the line they stand on.
        std::map<int, std::map<double, std::vector<PdfWord>>> lines;
        for (const PdfWord& word : words) {
            SCOPED_TRACE(word.text);
            EXPECT_GE(word.xMin, area.left - slack);
            EXPECT_GE(word.yMin, area.top - slack);
            EXPECT_LE(word.xMax, area.left + area.width + slack);
            EXPECT_LE(word.yMax, area.top + area.height + slack);

            // The cell the word starts in.
            const int column = static_cast<int>((word.xMin + slack - cellLeft(0)) / (w * ux));
            const int row = static_cast<int>(std::floor((word.yMin + slack - cellTop(0)) / (h * uy)));
            if (row < 0 || row >= rows || column < 0 || column >= 7) continue;  // title, heads, notes
            const int day = row * 7 + column - s.gFirstWeekday + 1;
            if (day < 1 || day > s.DaysInWorkingMonth()) continue;
            const double left = cellLeft(column), right = cellLeft(column + 1);
            const double top = cellTop(row), bottom = cellTop(row + 1);
            const DrawnBox box = boxes[day];
            if (word.text == std::to_string(day) && word.xMin >= box.left && word.yMax <= box.bottom) continue;
            SCOPED_TRACE(day);
            EXPECT_GE(word.xMin, left - slack);
            EXPECT_LE(word.xMax, right + slack);
            EXPECT_LE(word.yMax, bottom + slack);
            if (word.yMin < box.bottom && word.yMax > top) {
                EXPECT_LE(word.xMax, box.left) << "beside the day-number box and not short of it";
            }
            lines[day][word.yMin].push_back(word);
        }

        // Each day shows its time texts and each of its agents' display
        // names, whole: the words of a line joined again and parted at " / ".
        // Its holiday name and noted-day text stand on lines of their own
        // below every other line of the day, inside its cell.
        for (auto [day, names] : test::NamesByDay(s)) {
            SCOPED_TRACE(day);
            std::vector<std::string> printed;
            int times = 0;
            std::map<std::string, Box> marks;
            double lowestLine = -1;
            for (auto& [y, line] : lines[day]) {
                std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
                std::string text;
                for (const PdfWord& word : line) text += (text.empty() ? "" : " ") + word.text;
                if ((s.gHolidayFlag(day) == 1 && text == s.gHolidayName(day)) ||
                    (s.gNotedDayFlag(day) == 1 && text == s.gNotedDayText(day))) {
                    EXPECT_EQ(marks.count(text), 0u) << text << " printed twice";
                    marks[text] = {line.front().xMin, line.front().yMin, line.back().xMax, line.back().yMax};
                    for (const PdfWord& word : line) {
                        marks[text].yMin = std::min(marks[text].yMin, word.yMin);
                        marks[text].yMax = std::max(marks[text].yMax, word.yMax);
                    }
                    continue;
                }
                text.clear();
                for (const PdfWord& word : line) {
                    lowestLine = std::max(lowestLine, word.yMax);
                    if (IsTimeText(word.text)) {
                        ++times;
                        continue;
                    }
                    text += (text.empty() ? "" : " ") + word.text;
                }
                for (std::size_t at = 0; !text.empty();) {
                    const std::size_t slash = text.find(" / ", at);
                    printed.push_back(text.substr(at, slash - at));
                    if (slash == std::string::npos) break;
                    at = slash + 3;
                }
            }
            // An empty slot prints nothing.
            std::erase(names, std::string());
            std::sort(names.begin(), names.end());
            std::sort(printed.begin(), printed.end());
            EXPECT_EQ(printed, names);
            EXPECT_EQ(times, s.gShiftCount(s.WeekdayOfDay(day)));

            const int at = s.gFirstWeekday + day - 1;
            const double left = cellLeft(at % 7), right = cellLeft(at % 7 + 1), bottom = cellTop(at / 7 + 1);
            const auto mark = [&](bool flagged, const std::string& text) -> std::optional<Box> {
                if (!flagged) return std::nullopt;
                SCOPED_TRACE(text);
                EXPECT_EQ(marks.count(text), 1u) << "not printed whole on a line of its own";
                if (!marks.count(text)) return std::nullopt;
                const Box b = marks[text];
                EXPECT_GE(b.xMin, left);
                EXPECT_LE(b.xMax, right);
                EXPECT_LE(b.yMax, bottom);
                EXPECT_LE(lowestLine, b.yMin) << "a shift line reaches the text's line";
                return b;
            };
            const auto holiday = mark(s.gHolidayFlag(day) == 1, s.gHolidayName(day));
            const auto noted = mark(s.gNotedDayFlag(day) == 1, s.gNotedDayText(day));
            if (holiday && noted) {
                // The one line's box ends where the next begins, but for the
                // rounding of the read-back positions.
                EXPECT_LE(noted->yMax, holiday->yMin + 0.005) << "the noted-day text is not above the holiday name";
            }
        }
    }

    bool HasPoppler() const { return !Shell("command -v pdftotext").empty() && !Shell("command -v pdftoppm").empty(); }

    std::string folder = Folder(home);
};

TEST_F(FullCalendarPdfTest, EveryNameOfABusyMonthIsWholeInsideItsCell)
{
    if (!HasPoppler()) GTEST_SKIP() << "pdftotext and pdftoppm (poppler-utils) are not installed";
    test::FillBusyMonth(s);
    CheckMonth(std::make_shared<PdfPrintDevice>(folder + "/busy Letter"), folder + "/busy Letter", "Letter");
    CheckMonth(std::make_shared<A4PdfDevice>(folder + "/busy A4"), folder + "/busy A4", "A4");
}

// Long and short names met on the lines of a 300-agent month with three agents
// a shift: a line beside the day-number box is kept short of it, and no line
// passes its cell's right line, on either paper.
TEST_F(FullCalendarPdfTest, EveryLineOfAGeneratedMonthEndsBeforeTheDayNumberBox)
{
    if (!HasPoppler()) GTEST_SKIP() << "pdftotext and pdftoppm (poppler-utils) are not installed";
    test::FillGeneratedMonth(s);
    CheckMonth(std::make_shared<PdfPrintDevice>(folder + "/generated Letter"), folder + "/generated Letter", "Letter");
    CheckMonth(std::make_shared<A4PdfDevice>(folder + "/generated A4"), folder + "/generated A4", "A4");
}

// A noted day and a holiday in a six-row month whose weekdays' names fill
// most of their cells, and a day that is both a holiday and a noted day: each
// text whole on a line of its own at the bottom of its cell, the one above
// the other, and every shift line of the day above them, on either paper.
TEST_F(FullCalendarPdfTest, HolidayAndNotedDayTextsStandBelowTheShiftLines)
{
    if (!HasPoppler()) GTEST_SKIP() << "pdftotext and pdftoppm (poppler-utils) are not installed";
    struct Month {
        void (*fill)(WorkingState&);
        std::string name;
    };
    for (const Month& month : {Month{test::FillNotedJanuary, "noted"}, Month{test::FillNewYearJanuary, "new year"}}) {
        month.fill(s);
        const std::string letter = folder + "/" + month.name + " Letter", a4 = folder + "/" + month.name + " A4";
        CheckMonth(std::make_shared<PdfPrintDevice>(letter), letter, month.name + " Letter");
        CheckMonth(std::make_shared<A4PdfDevice>(a4), a4, month.name + " A4");
    }
}

}  // namespace
}  // namespace kesta
