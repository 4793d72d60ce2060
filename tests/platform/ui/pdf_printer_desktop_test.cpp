// The PDF printer as the desktop has it: on the desktop's paper, and under
// the file-size limit of the account (ulimit -f). Read back with poppler's
// tools.
//
// With KESTA_PDF_DIR set (to an empty folder), the A4 pages are left in that
// folder to be looked at.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QPushButton>
#include <QtTest/QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/kesta_program.h"
#include "core/schedule_file.h"
#include "core/text_file.h"
#include "mainwindow/ui/frmMain.h"
#include "output/full_calendar.h"
#include "output/printer.h"
#include "platform/ui/pdf_print_device.h"
#include "platform/ui/qt_print_device.h"
#include "tests/output/busy_calendar.h"
#include "tests/support/hub_fixture.h"
#include "tests/support/pdf_text.h"
#include "tests/support/program.h"

namespace kesta {
namespace {

using test::PdfWord;
using test::PdfWords;
using test::ReadAll;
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
    static std::string Folder(const test::TempHome& home)
    {
        const char* keep = std::getenv("KESTA_PDF_DIR");
        return keep ? keep : home.File("Documents/Kesta");
    }

    std::string folder = Folder(home);
};

// An office whose desktop is set to A4 gets A4 pages from the PDF printer,
// the full calendar's landscape page and a portrait one, with every word on
// the page's printable area.
TEST_F(PdfPrinterOnTheDesktopTest, AnA4DesktopGetsA4PagesWithEveryWordOnThem)
{
    const test::ScopedEnv a4("PAPERSIZE", "a4");
    const std::shared_ptr<PdfPrintDevice> pdf = DesktopPdfPrinter(folder);
    PrintDevices printers;
    PrintDevicesScope scope{printers, {pdf}, 0};
    test::FillBusyMonth(s);
    test::CalendarSettings(s, "January 2027 Front Desk", "Swap shifts only with the office manager's consent");
    Printer p{printers};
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

// ---- Under a file-size limit ----

// The size the child process below may write to a file: less than a month's
// PDF and than its working file.
constexpr rlim_t CHILD_LIMIT = 4096;

// Run by the test after it, in a process of its own (this test binary
// started again on it alone): as each program, the process lets no write end
// it, then prints a busy month to the PDF printer and saves the working file
// under the limit. It says on standard error what it was told.
TEST_F(PdfPrinterOnTheDesktopTest, UnderAFileSizeLimitInAChild)
{
    const char* pdfs = std::getenv("KESTA_TEST_LIMITED_PDF_FOLDER");
    if (!pdfs) GTEST_SKIP() << "run by APdfOrWorkingFilePastTheFileSizeLimitIsToldAndEndsNothing";
    IgnoreFileSizeSignal();
    test::FillBusyMonth(s);
    test::CalendarSettings(s, "January 2027 Front Desk", "Swap shifts only with the office manager's consent");
    s.gPrintBoxes = {1, 0, 0, 0, 0, 0};
    const std::string ini = "[Agents]\r\n1=Old|File|\r\n";
    test::WriteAll(s.gIniFile, ini);
    frmMain hub(s);
    KestaProgram program(s);
    PrintDevicesScope printers{program.Printers(), {std::make_shared<PdfPrintDevice>(pdfs)}, 0};
    hub.ShowHubWindow();

    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    limit.rlim_cur = CHILD_LIMIT;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    QTest::mouseClick(hub.cmdPrint, Qt::LeftButton);
    EXPECT_FALSE(SaveSchedule(s, ""));
    EXPECT_EQ(ReadAll(s.gIniFile), ini);

    for (const RecordedMessage& m : platform.messages.asked) {
        // One line a message, a wrapped line's break read as the blank it replaced.
        std::string flat;
        for (std::size_t i = 0; i < m.text.size(); ++i) {
            if (m.text.compare(i, 2, "\r\n") == 0) ++i;
            flat += m.text[i] == '\r' || m.text[i] == '\n' ? ' ' : m.text[i];
        }
        std::fprintf(stderr, "ASKED %d: %s\n", m.style, flat.c_str());
    }
    std::fprintf(stderr, "CHILD DONE\n");
}

// A report past the limit is told as not printed, with the reason in the
// words of every failed write, and leaves no hidden part-written file; the
// working file's own write fails and is told as it always was; nothing ends
// the process.
TEST(PdfPrinterFileSizeLimit, APdfOrWorkingFilePastTheFileSizeLimitIsToldAndEndsNothing)
{
    test::TempDir dir;
    const std::string pdfs = dir.File("Documents/Kesta");
    const std::string err = dir.File("child.err");
    test::Program child(std::string(KESTA_BINARY_DIR) + "/tests/kesta_window_tests", dir.path(),
                        {"--gtest_filter=PdfPrinterOnTheDesktopTest.UnderAFileSizeLimitInAChild"}, err,
                        {{"KESTA_TEST_LIMITED_PDF_FOLDER", pdfs}});
    EXPECT_EQ(child.Wait(std::chrono::seconds(240)), 0) << ReadAll(err);
    const std::string said = ReadAll(err);
    ASSERT_NE(said.find("CHILD DONE"), std::string::npos) << said;
    const std::string why = "the file would be larger than this account may write";
    EXPECT_NE(said.find("Full calendar was not printed"), std::string::npos) << said;
    EXPECT_NE(said.find("the PDF file could not be written whole: " + why), std::string::npos) << said;
    EXPECT_NE(said.find("could not be saved in the working file"), std::string::npos) << said;
    EXPECT_NE(said.find(": " + why + ".  They are kept"), std::string::npos) << said;
    EXPECT_EQ(FilesIn(pdfs), std::vector<std::string>{}) << "no document, and no hidden .kesta- file";
}

}  // namespace
}  // namespace kesta
