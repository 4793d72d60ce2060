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
#include <QPageSize>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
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
#include "tests/output/ui/paper_pdf_device.h"
#include "tests/support/hub_fixture.h"
#include "tests/support/pdf_text.h"

namespace kesta {
namespace {

using test::PaperPdfDevice;
using test::PdfWord;
using test::PdfWords;
using test::Shell;

// How far, as a share of the lower box's height, two words' boxes one above
// the other may reach into each other: a line's ascent and descent reach a
// little into the next line's box.
constexpr double OVERLAP_SHARE = 0.3;

std::string WithoutBlanks(std::string text)
{
    std::erase(text, ' ');
    return text;
}

bool IsTimeText(const std::string& word)
{
    return word.find("am-") != std::string::npos || word.find("pm-") != std::string::npos;
}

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

        // No word of a cell prints over another: two boxes of one cell
        // share no more than the rounding of the read-back positions and the
        // fonts' ascent and descent reaching into the next line.
        for (const auto& [day, byLine] : lines) {
            std::vector<PdfWord> cell;
            for (const auto& [y, line] : byLine) cell.insert(cell.end(), line.begin(), line.end());
            for (std::size_t i = 0; i < cell.size(); ++i)
                for (std::size_t j = i + 1; j < cell.size(); ++j) {
                    const PdfWord &a = cell[i], &b = cell[j];
                    const double across = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
                    const double down = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
                    const double lower = std::min(a.yMax - a.yMin, b.yMax - b.yMin);
                    EXPECT_FALSE(across > slack && down > OVERLAP_SHARE * lower)
                        << "day " << day << ": \"" << a.text << "\" and \"" << b.text << "\" print over each other";
                }
        }

        // Each day shows its time texts and each of its agents' display
        // names, whole: the words of a line joined again and parted at " / ".
        // Its holiday name and noted-day text take the last lines of its
        // cell, the holiday name's below the noted-day text's, on one line or
        // more, every shift line of the day above them, inside its cell.
        for (auto [day, names] : test::NamesByDay(s)) {
            SCOPED_TRACE(day);
            std::vector<std::vector<PdfWord>> dayLines;
            for (auto& [y, line] : lines[day]) {
                std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
                dayLines.push_back(line);
            }
            const int at = s.gFirstWeekday + day - 1;
            const double left = cellLeft(at % 7), right = cellLeft(at % 7 + 1), bottom = cellTop(at / 7 + 1);
            // The text's lines, taken from the foot of the day's lines: those
            // whose words, blanks left out, make the text, blanks left out,
            // or a text cut short: its start and "...".
            std::size_t end = dayLines.size();
            const auto mark = [&](bool flagged, const std::string& text) -> std::optional<Box> {
                if (!flagged) return std::nullopt;
                SCOPED_TRACE(text);
                const std::string wanted = WithoutBlanks(text);
                const auto cutShort = [&](const std::string& found) {
                    return found.size() > 3 && found.ends_with("...") &&
                           wanted.starts_with(found.substr(0, found.size() - 3));
                };
                std::string found;
                std::size_t start = end;
                while (start > 0 && found.size() < wanted.size() + 3 && found != wanted && !cutShort(found)) {
                    std::string line;
                    for (const PdfWord& word : dayLines[--start]) line += word.text;
                    found = line + found;
                }
                EXPECT_TRUE(found == wanted || cutShort(found)) << "not printed whole on the cell's last lines, "
                                                                << "nor cut short there: " << found;
                if (found != wanted && !cutShort(found)) return std::nullopt;
                Box b{right, bottom, left, 0};
                for (std::size_t i = start; i < end; ++i)
                    for (const PdfWord& word : dayLines[i])
                        b = {std::min(b.xMin, word.xMin), std::min(b.yMin, word.yMin), std::max(b.xMax, word.xMax),
                             std::max(b.yMax, word.yMax)};
                EXPECT_GE(b.xMin, left);
                EXPECT_LE(b.xMax, right);
                EXPECT_LE(b.yMax, bottom);
                end = start;
                return b;
            };
            const auto holiday = mark(s.gHolidayFlag(day) == 1, s.gHolidayName(day));
            const auto noted = mark(s.gNotedDayFlag(day) == 1, s.gNotedDayText(day));
            if (holiday && noted) {
                // The one line's box ends where the next begins, but for the
                // rounding of the read-back positions.
                EXPECT_LE(noted->yMax, holiday->yMin + 0.005) << "the noted-day text is not above the holiday name";
            }

            std::vector<std::string> printed;
            int times = 0;
            double lowestLine = -1;
            for (std::size_t i = 0; i < end; ++i) {
                std::string text;
                for (const PdfWord& word : dayLines[i]) {
                    lowestLine = std::max(lowestLine, word.yMax);
                    if (IsTimeText(word.text)) {
                        ++times;
                        continue;
                    }
                    text += (text.empty() ? "" : " ") + word.text;
                }
                for (std::size_t from = 0; !text.empty();) {
                    const std::size_t slash = text.find(" / ", from);
                    printed.push_back(text.substr(from, slash - from));
                    if (slash == std::string::npos) break;
                    from = slash + 3;
                }
            }
            // An empty slot prints nothing.
            std::erase(names, std::string());
            std::sort(names.begin(), names.end());
            std::sort(printed.begin(), printed.end());
            // pdftotext may take two lines beside the day number, which
            // reaches over both, for one line and join their words across
            // them ("Li" over "Lefèvre (F.)" read as "LiLefèvre" and "(F.)"):
            // then the day's names are compared letter by letter.
            const auto joinedAcross = [&] {
                for (std::size_t i = 0; i < end; ++i)
                    for (const PdfWord& a : dayLines[i])
                        for (std::size_t j = 0; j < end; ++j)
                            for (const PdfWord& b : dayLines[j])
                                if (b.yMin > a.yMin + slack && b.yMin < a.yMax - slack && b.xMin >= a.xMax) return true;
                return false;
            };
            if (printed != names && joinedAcross()) {
                const auto letters = [](const std::vector<std::string>& texts) {
                    std::string all;
                    for (const std::string& t : texts) all += WithoutBlanks(t);
                    std::sort(all.begin(), all.end());
                    return all;
                };
                EXPECT_EQ(letters(printed), letters(names));
            } else {
                EXPECT_EQ(printed, names);
            }
            EXPECT_EQ(times, s.gShiftCount(s.WeekdayOfDay(day)));
            for (const auto& text : {noted, holiday})
                if (text) {
                    EXPECT_LE(lowestLine, text->yMin) << "a shift line reaches the day's text";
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
    CheckMonth(std::make_shared<PaperPdfDevice>(folder + "/busy A4", QPageSize::A4), folder + "/busy A4", "A4");
}

// Long and short names met on the lines of a 300-agent month with three agents
// a shift: a line beside the day-number box is kept short of it, and no line
// passes its cell's right line, on either paper.
TEST_F(FullCalendarPdfTest, EveryLineOfAGeneratedMonthEndsBeforeTheDayNumberBox)
{
    if (!HasPoppler()) GTEST_SKIP() << "pdftotext and pdftoppm (poppler-utils) are not installed";
    test::FillGeneratedMonth(s);
    CheckMonth(std::make_shared<PdfPrintDevice>(folder + "/generated Letter"), folder + "/generated Letter", "Letter");
    CheckMonth(std::make_shared<PaperPdfDevice>(folder + "/generated A4", QPageSize::A4), folder + "/generated A4",
               "A4");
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
        CheckMonth(std::make_shared<PaperPdfDevice>(a4, QPageSize::A4), a4, month.name + " A4");
    }
}

// Holiday names and noted-day texts of up to 150 characters, on days full of
// names and at the page's edges, at 6 and at 9 points: each wraps onto as many
// lines as it takes inside its own cell, a word longer than the cell parted,
// the holiday name's lines below the noted-day text's, every shift line of
// the day above them, and nothing printed over anything else, on Letter and
// on A4.
TEST_F(FullCalendarPdfTest, LongDayTextsWrapInsideTheirCells)
{
    if (!HasPoppler()) GTEST_SKIP() << "pdftotext and pdftoppm (poppler-utils) are not installed";
    struct DayTexts {
        int day;
        std::string holiday, noted;  // empty: none
        bool keepNames;              // a holiday that keeps its names
    };
    struct Month {
        std::string name;
        int month, year;
        int weekdayShifts;  // 3: nine agents a weekday, 6 points; 2: six, 9 points
        std::vector<DayTexts> texts;
    };
    const std::vector<Month> months{
        {"six rows at 6 points",
         1,
         2027,
         3,
         {{15, "", test::LONG_NOTE, false},
          {18, test::LONG_HOLIDAY, "", false},
          {21, test::LONG_HOLIDAY, test::LONG_NOTE, true},
          {3, "", test::LONG_WORD, false},
          {30, test::LONG_WORD, "Short note", false},
          {31, test::LONG_WORD, test::LONG_WORD, false},
          {8, "", test::LONG_NOTE + " " + test::LONG_NOTE.substr(0, 40), false}}},
        {"five rows at 9 points",
         3,
         2027,
         2,
         {{3, "", test::LONG_NOTE, false},
          {7, test::LONG_HOLIDAY, test::LONG_NOTE, false},
          {17, test::LONG_HOLIDAY, test::LONG_WORD, true},
          {27, "", test::LONG_WORD, false},
          {31, test::LONG_HOLIDAY, "", false}}},
    };
    for (const Month& month : months) {
        SCOPED_TRACE(month.name);
        test::FillMarkedOffice(s, month.month, month.year);
        for (int wd = 1; wd <= 5; ++wd) s.gShiftCount.Set(month.weekdayShifts, wd);
        for (const DayTexts& t : month.texts) {
            if (!t.holiday.empty()) {
                if (t.keepNames) {
                    s.gHolidayFlag.Set(1, t.day);
                    s.gHolidayName.Set(t.holiday, t.day);
                } else {
                    test::MarkHoliday(s, t.day, t.holiday);
                }
            }
            if (!t.noted.empty()) test::MarkNotedDay(s, t.day, t.noted);
        }
        for (const QPageSize::PageSizeId paper : {QPageSize::Letter, QPageSize::A4}) {
            const std::string name = month.name + (paper == QPageSize::A4 ? " A4" : " Letter");
            CheckMonth(std::make_shared<PaperPdfDevice>(folder + "/" + name, paper), folder + "/" + name, name);
        }
    }
}

// Months of offices drawn from fixed seeds, with day texts of up to 150
// characters on a third of their days: the same, on Letter and on A4.
TEST_F(FullCalendarPdfTest, DayTextsOfDrawnMonthsStayInsideTheirCells)
{
    if (!HasPoppler()) GTEST_SKIP() << "pdftotext and pdftoppm (poppler-utils) are not installed";
    const std::vector<std::uint32_t> seeds{11, 23, 37, 41};
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        const std::uint32_t seed = seeds[i];
        test::FillRandomMonth(s, seed);
        const QPageSize::PageSizeId paper = i % 2 == 0 ? QPageSize::Letter : QPageSize::A4;
        const std::string name = "drawn " + std::to_string(seed) + (paper == QPageSize::A4 ? " A4" : " Letter");
        CheckMonth(std::make_shared<PaperPdfDevice>(folder + "/" + name, paper), folder + "/" + name, name);
    }
}

// A Saturday holiday of six shifts whose fourteen slots are empty, two names
// a line, under a holiday name and a noted-day text of about 160 and 330
// characters, and of 200 each: its time texts stay above the texts, which
// are cut short where the cell has no room for them, on Letter and on A4,
// in a five-row and a six-row month. And a holiday that keeps twenty-four
// names too long to share a line, taller than half the cell at any size:
// its texts of 400 characters give way to them.
TEST_F(FullCalendarPdfTest, TheTimeTextsOfABusyHolidayStayAboveItsLongTexts)
{
    if (!HasPoppler()) GTEST_SKIP() << "pdftotext and pdftoppm (poppler-utils) are not installed";
    struct Case {
        int month;  // of 2027
        std::size_t holiday, noted;
        bool names;  // the holiday keeps twenty-four long names
    };
    for (const Case& c : {Case{3, 160, 330, false}, Case{3, 200, 200, false}, Case{1, 160, 330, false},
                          Case{1, 200, 200, false}, Case{3, 400, 400, true}}) {
        const int day =
            test::FillSaturdayHoliday(s, c.month, test::DayTextOfLength(c.holiday), test::DayTextOfLength(c.noted));
        for (int sh = 1; c.names && sh <= 6; ++sh) {
            s.gShiftStaff.Set(3, 6, sh);
            for (int k = 0; k <= 3; ++k)
                s.gSchedule.Set("Montgomery-Clarke-Wojciechowska (Bartholomew)" + std::to_string(sh * 4 + k), day, sh,
                                k);
        }
        for (const QPageSize::PageSizeId paper : {QPageSize::Letter, QPageSize::A4}) {
            const std::string name = "busy holiday " + std::to_string(c.month) + " " + std::to_string(c.holiday) + " " +
                                     std::to_string(c.noted) + (c.names ? " names" : "") +
                                     (paper == QPageSize::A4 ? " A4" : " Letter");
            CheckMonth(std::make_shared<PaperPdfDevice>(folder + "/" + name, paper), folder + "/" + name, name);
        }
    }
}

// Days of four shifts of one agent each, and of five whose last has one,
// their names longer from day to day (9 to 44 characters), so that on some
// days a shift's name gets smaller on its own to fit its line's width: the
// line is fitted by its time text, printed at the day's size beside it, so
// that the time text stays above the cell's bottom line and above the day's
// noted-day text, on Letter and on A4.
TEST_F(FullCalendarPdfTest, TimeTextsBesideSmallerNamesStayInsideTheirCells)
{
    if (!HasPoppler()) GTEST_SKIP() << "pdftotext and pdftoppm (poppler-utils) are not installed";
    struct Week {
        std::string name;
        int month;  // of 2027
        std::vector<int> staff;
        bool noted;
    };
    const std::string longest = "Montgomery-Clarke-Wojciechowska-Lindqvist-Papadopoulos";
    for (const Week& week : {Week{"four shifts of one", 3, {1, 1, 1, 1}, false},
                             Week{"five shifts and a noted day", 1, {2, 2, 1, 1, 1}, true}}) {
        SCOPED_TRACE(week.name);
        test::FillMarkedOffice(s, week.month, 2027);
        for (int wd = 0; wd <= 6; ++wd) {
            s.gShiftCount.Set(static_cast<int>(week.staff.size()), wd);
            for (int sh = 1; sh <= static_cast<int>(week.staff.size()); ++sh) {
                s.gShiftText.Set(std::string("7am-3pm"), wd, sh);
                s.gShiftStaff.Set(week.staff[static_cast<std::size_t>(sh - 1)] - 1, wd, sh);
            }
        }
        for (int d = 1; d <= s.DaysInWorkingMonth(); ++d) {
            for (int sh = 1; sh <= static_cast<int>(week.staff.size()); ++sh)
                for (int k = 0; k < week.staff[static_cast<std::size_t>(sh - 1)]; ++k)
                    s.gSchedule.Set(longest.substr(0, static_cast<std::size_t>(8 + d + sh)), d, sh, k);
            if (week.noted) test::MarkNotedDay(s, d, "Audit week");
        }
        for (const QPageSize::PageSizeId paper : {QPageSize::Letter, QPageSize::A4}) {
            const std::string name = week.name + (paper == QPageSize::A4 ? " A4" : " Letter");
            CheckMonth(std::make_shared<PaperPdfDevice>(folder + "/" + name, paper), folder + "/" + name, name);
        }
    }
}

}  // namespace
}  // namespace kesta
