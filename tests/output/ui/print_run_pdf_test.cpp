// The print command on the PDF printer: each report of a run is one file,
// its pages in order, and every file of the run carries the time the run
// began, however long the printing takes.
//
// With KESTA_PDF_DIR set, the PDFs are left in that folder to be looked at.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/display_names.h"
#include "output/print_run.h"
#include "output/printer.h"
#include "output/tearsheet.h"
#include "platform/ui/qt_print_device.h"
#include "tests/support/hub_fixture.h"
#include "tests/support/pdf_text.h"

namespace kesta {
namespace {

using test::Shell;

int Pages(const std::string& pdf)
{
    const std::string info = Shell("pdfinfo '" + pdf + "'");
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

std::string PageText(const std::string& pdf, int page)
{
    const std::string n = std::to_string(page);
    return Shell("pdftotext -f " + n + " -l " + n + " '" + pdf + "' -");
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (!std::filesystem::exists(folder)) return names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A clock whose second goes on at every reading, as on a slow printing run.
class TickingClock : public IClock {
public:
    LocalDateTime Now() const override
    {
        const int s = readings++;
        return {2026, 12, 14, 14, 5 + s / 60, s % 60};
    }
    mutable int readings = 0;
};

class PrintRunPdfTest : public test::HubFixture {
protected:
    PrintRunPdfTest()
    {
        if (const char* keep = std::getenv("KESTA_PDF_DIR")) folder = keep;
        Services().clock = &clock;
        // Eleven agents on duty every day, each with a long enough list at a
        // large enough size that the tearsheet takes several pages.
        s.gCurrentMonth = 3;
        s.gCurrentYear = 2027;
        ComputeMonthLayout(s);
        test::AddAgents(s, AGENTS);
        BuildAgentDisplayNames(s);
        for (int wd = 0; wd <= 6; ++wd) {
            s.gShiftCount.Set(1, wd);
            s.gShiftText.Set(std::string("8am-4pm"), wd, 1);
            s.gShiftStaff.Set(AGENTS - 1, wd, 1);
        }
        for (int d = 1; d <= 31; ++d)
            for (int k = 0; k < AGENTS; ++k) s.gSchedule.Set(s.gAgentDisplayName(k + 1), d, 1, k);
        s.gScheduleExists = 1;
        s.gCalendarFont = "Times New Roman";
        s.gCalendarCopies = "2";
        s.gTearsheetFont = "Times New Roman";
        s.gTearsheetFontsize = "20";
    }

    static constexpr int AGENTS = 11;
    TickingClock clock;
    std::string folder = home.File("pdf");
};

TEST_F(PrintRunPdfTest, EachReportOfARunIsOneFileItsPagesInOrderNamedForTheRunsStart)
{
    // The sheets the tearsheet is made of: its documents outside a run, one
    // file each.
    const std::string single = home.File("single");
    {
        PrintDevicesScope printers{{std::make_shared<PdfPrintDevice>(single)}, 0};
        Printer p;
        PrintTearsheet(s, p);
    }
    const int sheets = static_cast<int>(FilesIn(single).size());
    ASSERT_GT(sheets, 2) << "the month must fill several sheets";

    PrintDevicesScope printers{{std::make_shared<PdfPrintDevice>(folder)}, 0};
    s.gPrintBoxes = {1, 0, 1, 0, 0, 0};
    Printer p;
    std::vector<std::string> log;
    p.SetLog([&log](const std::string& line) { log.push_back(line); });
    cmdPrint_Click(s, p, StandardMonthReports());

    // Two files, both named with the same moment, though the clock moved on
    // at every reading while the run went on.
    const std::vector<std::string> files = FilesIn(folder);
    ASSERT_EQ(files.size(), 2u) << ::testing::PrintToString(files);
    // "yyyy-mm-dd hh-mm-ss <report>.pdf"
    const auto stamp = [](const std::string& name) { return name.substr(0, 19); };
    const auto report = [](const std::string& name) { return name.size() > 20 ? name.substr(20) : std::string(); };
    EXPECT_EQ(report(files[0]), "Full calendar.pdf");
    EXPECT_EQ(report(files[1]), "Tearsheet.pdf");
    EXPECT_EQ(stamp(files[0]).substr(0, 14), "2026-12-14 14-") << files[0];
    EXPECT_EQ(stamp(files[0]), stamp(files[1]));
    EXPECT_GT(clock.readings, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"Full calendar printed to " + folder + "/" + files[0],
                                             "Tearsheet printed to " + folder + "/" + files[1]}));

    // The calendar's two copies, and every sheet of the tearsheet, in order:
    // each agent's name first appears on a page no earlier than the one
    // before it, and the last page holds the last agent.
    const std::string calendarFile = folder + "/" + files[0];
    const std::string tearsheetFile = folder + "/" + files[1];
    EXPECT_EQ(Pages(calendarFile), 2);
    ASSERT_EQ(Pages(tearsheetFile), sheets);
    std::vector<std::string> pages;
    for (int i = 1; i <= sheets; ++i) pages.push_back(PageText(tearsheetFile, i));
    int previous = 0;
    for (int a = 1; a <= AGENTS; ++a) {
        const std::string name = "Agent" + std::to_string(100 + a);
        int first = 0;
        while (first < sheets && pages[static_cast<std::size_t>(first)].find(name) == std::string::npos) ++first;
        ASSERT_LT(first, sheets) << name << " is on no page";
        EXPECT_GE(first, previous) << name;
        previous = first;
    }
    EXPECT_NE(pages.back().find("Agent" + std::to_string(100 + AGENTS)), std::string::npos);
    EXPECT_EQ(pages.front().find("Agent" + std::to_string(100 + AGENTS)), std::string::npos);
}

}  // namespace
}  // namespace kesta
