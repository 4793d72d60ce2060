// The tearsheet of a busy month printed to the PDF printer and read back by
// pdftotext: with real fonts, every word stands inside the printable area,
// every duty is printed once, and each agent's name heads every piece of the
// agent's duties.
//
// With KESTA_PDF_DIR set, the PDFs are left in that folder to be looked at.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/display_names.h"
#include "output/printer.h"
#include "output/tearsheet.h"
#include "platform/ui/pdf_print_device.h"
#include "platform/ui/qt_print_device.h"
#include "tests/support/hub_fixture.h"
#include "tests/support/pdf_text.h"

namespace kesta {
namespace {

using test::PdfWord;
using test::PdfWords;
using test::Shell;

class TearsheetPdfTest : public test::HubFixture {
protected:
    // The printers the test prints on.
    PrintDevices devices;
    std::string folder = std::getenv("KESTA_PDF_DIR") ? std::getenv("KESTA_PDF_DIR") : home.File("pdf");
    std::shared_ptr<PdfPrintDevice> pdf = std::make_shared<PdfPrintDevice>(folder);
    PrintDevicesScope printers{devices, {pdf}, 0};
};

// Two agents on both shifts of every day, one with a long name, at 12 points:
// more duties than one page's height holds.
TEST_F(TearsheetPdfTest, ABusyMonthPrintsEveryDutyOnItsPagesUnderItsName)
{
    s.gCurrentMonth = 3;
    s.gCurrentYear = 2027;
    ComputeMonthLayout(s);
    s.gAgentCount = 2;
    s.ResetAgentTables();
    s.gAgentLastName.Set(std::string("Castellanos"), 1);
    s.gAgentFirstName.Set(std::string("Alex"), 1);
    s.gAgentLastName.Set(std::string("Montgomery-Featherstonehaugh"), 2);
    s.gAgentFirstName.Set(std::string("Bartholomew"), 2);
    BuildAgentDisplayNames(s);
    for (int wd = 0; wd <= 6; ++wd) {
        s.gShiftCount.Set(2, wd);
        s.gShiftText.Set(std::string("8am-4pm"), wd, 1);
        s.gShiftText.Set(std::string("4pm-12am"), wd, 2);
        for (int sh = 1; sh <= 2; ++sh) s.gShiftStaff.Set(1, wd, sh);
    }
    for (int d = 1; d <= 31; ++d)
        for (int sh = 1; sh <= 2; ++sh)
            for (int k = 0; k <= 1; ++k) s.gSchedule.Set(s.gAgentDisplayName(k + 1), d, sh, k);
    s.gScheduleExists = 1;
    s.gTearsheetFont = "Times New Roman";
    s.gTearsheetFontsize = "12";

    Printer p{devices};
    PrintTearsheet(s, p);

    const PaperArea area = pdf->Area(ORIENTATION_PORTRAIT);
    std::size_t files = 0, dates = 0;
    std::array<std::size_t, 3> names{};
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (e.path().filename().string().find("Tearsheet") == std::string::npos) continue;
        ++files;
        for (const PdfWord& w : PdfWords(e.path().string())) {
            EXPECT_GE(w.xMin, area.left - 0.5) << w.text;
            EXPECT_GE(w.yMin, area.top - 0.5) << w.text;
            EXPECT_LE(w.xMax, area.left + area.width + 0.5) << w.text;
            EXPECT_LE(w.yMax, area.top + area.height + 0.5) << w.text;
            dates += w.text == "March";
            names[1] += w.text == "Castellanos,";
            names[2] += w.text == "Montgomery-Featherstonehaugh,";
        }
    }
    EXPECT_GE(files, 1u);
    EXPECT_EQ(dates, 124u);
    EXPECT_EQ(names[1], 2u) << "the name heads the piece that goes on";
    EXPECT_EQ(names[2], 2u);
}

}  // namespace
}  // namespace kesta
