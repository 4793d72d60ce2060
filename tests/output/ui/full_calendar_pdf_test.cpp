// The full calendar of a busy month printed to the PDF printer and read back
// by pdftotext with the words' boxes: with real fonts, every name and time
// text of a day is printed whole in that day's cell, clear of its day-number
// box, and inside the printable area.
//
// With KESTA_PDF_DIR set, the PDFs are left in that folder to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "output/full_calendar.h"
#include "output/printer.h"
#include "platform/ui/qt_print_device.h"
#include "tests/output/busy_calendar.h"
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

class FullCalendarPdfTest : public test::HubFixture {
protected:
    std::string folder = std::getenv("KESTA_PDF_DIR") ? std::getenv("KESTA_PDF_DIR") : home.File("pdf");
    std::shared_ptr<PdfPrintDevice> pdf = std::make_shared<PdfPrintDevice>(folder);
    PrintDevicesScope printers{{pdf}, 0};
};

TEST_F(FullCalendarPdfTest, EveryNameOfABusyMonthIsWholeInsideItsCell)
{
    if (Shell("command -v pdftotext").empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    test::FillBusyMonth(s);
    Printer p;
    PrintFullCalendar(s, p);

    // Page units to points: the page scale spans the printable area.
    const PaperArea area = pdf->Area(ORIENTATION_LANDSCAPE);
    const double ux = area.width / 10.61, uy = area.height / 8.159722;
    const double w = 10.11 / 7, h = 6.75 / 6;
    const double slack = 0.5;  // points
    const auto cellLeft = [&](int column) { return area.left + (0.25 + column * w) * ux; };
    const auto cellTop = [&](int row) { return area.top + (1.05 + row * h) * uy; };

    std::vector<PdfWord> words;
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (e.path().extension() != ".pdf") continue;
        ++files;
        const std::vector<PdfWord> more = PdfWords(e.path().string());
        words.insert(words.end(), more.begin(), more.end());
    }
    ASSERT_GE(files, 1u);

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
        if (row < 0 || row >= 6 || column < 0 || column >= 7) continue;  // title, heads, notes
        const int day = row * 7 + column - s.gFirstWeekday + 1;
        if (day < 1 || day > s.DaysInWorkingMonth()) continue;
        const double left = cellLeft(column), right = cellLeft(column + 1);
        const double top = cellTop(row), bottom = cellTop(row + 1);
        const double boxLeft = right - 0.25 * ux, boxBottom = top + 0.25 * uy;
        if (word.text == std::to_string(day) && word.xMin >= boxLeft && word.yMax <= boxBottom) continue;
        SCOPED_TRACE(day);
        EXPECT_GE(word.xMin, left - slack);
        EXPECT_LE(word.xMax, right + slack);
        EXPECT_LE(word.yMax, bottom + slack);
        const bool underBox = word.xMax > boxLeft + slack && word.yMin < boxBottom - slack;
        EXPECT_FALSE(underBox) << "under the day-number box";
        lines[day][word.yMin].push_back(word);
    }

    // Each day shows its three time texts and each of its agents' display
    // names, whole: the words of a line joined again and parted at " / ".
    for (auto [day, names] : test::NamesByDay(s)) {
        SCOPED_TRACE(day);
        std::vector<std::string> printed;
        int times = 0;
        for (auto& [y, line] : lines[day]) {
            std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
            std::string text;
            for (const PdfWord& word : line) {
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
        std::sort(names.begin(), names.end());
        std::sort(printed.begin(), printed.end());
        EXPECT_EQ(printed, names);
        EXPECT_EQ(times, 3);
    }
}

}  // namespace
}  // namespace kesta
