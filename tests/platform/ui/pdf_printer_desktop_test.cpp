// The PDF printer as the desktop has it: on the desktop's paper. Read back
// with poppler's tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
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

// The files of the folder, hidden ones included, sorted.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> files;
    if (!std::filesystem::exists(folder)) return files;
    for (const auto& e : std::filesystem::directory_iterator(folder)) files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

struct PageSize {
    double width = 0, height = 0;
    std::string name;
};

// The first page's size as pdfinfo reads it: "595.276 x 841.89 pts (A4)".
PageSize PageSizeOf(const std::string& pdf)
{
    const std::string info = Shell("pdfinfo '" + pdf + "'");
    PageSize size;
    const auto at = info.find("Page size:");
    if (at == std::string::npos) return size;
    char name[32] = {};
    std::sscanf(info.c_str() + at, "Page size: %lf x %lf pts (%31[^)])", &size.width, &size.height, name);
    size.name = name;
    return size;
}

class PdfPrinterOnTheDesktopTest : public test::HubFixture {
protected:
    std::string folder = home.File("Documents/Kesta");
};

// An office whose desktop is set to A4 gets A4 pages from the PDF printer,
// the full calendar's landscape page and a portrait one, with every word on
// the page's printable area.
TEST_F(PdfPrinterOnTheDesktopTest, AnA4DesktopGetsA4PagesWithEveryWordOnThem)
{
    const test::ScopedEnv a4("PAPERSIZE", "a4");
    const std::shared_ptr<PdfPrintDevice> pdf = DesktopPdfPrinter(folder);
    PrintDevicesScope printers{{pdf}, 0};
    test::FillBusyMonth(s);
    test::CalendarSettings(s, "January 2027 Front Desk", "Swap shifts only with the office manager's consent");
    Printer p;
    PrintFullCalendar(s, p);
    p.SetDocumentName("Probe");
    SetPrinterOrientation(p, ORIENTATION_PORTRAIT);
    PrintAt(p, 1, 1, "Kestaprobe");
    p.EndDoc();

    ASSERT_EQ(FilesIn(folder).size(), 2u);
    for (const std::string& file : FilesIn(folder)) {
        SCOPED_TRACE(file);
        const bool landscape = file.find("Full calendar") != std::string::npos;
        const PageSize size = PageSizeOf(file);
        EXPECT_EQ(size.name, "A4");
        EXPECT_NEAR(size.width, landscape ? 841.89 : 595.28, 0.5);
        EXPECT_NEAR(size.height, landscape ? 595.28 : 841.89, 0.5);
        const PaperArea area = pdf->Area(landscape ? ORIENTATION_LANDSCAPE : ORIENTATION_PORTRAIT);
        EXPECT_NEAR(area.paperWidth, size.width, 0.5);
        const std::vector<PdfWord> words = PdfWords(file);
        ASSERT_GT(words.size(), landscape ? 300u : 0u);
        for (const PdfWord& w : words) {
            EXPECT_GE(w.xMin, area.left - 0.5) << w.text;
            EXPECT_GE(w.yMin, area.top - 0.5) << w.text;
            EXPECT_LE(w.xMax, area.left + area.width + 0.5) << w.text;
            EXPECT_LE(w.yMax, area.top + area.height + 0.5) << w.text;
        }
    }
}

}  // namespace
}  // namespace kesta
