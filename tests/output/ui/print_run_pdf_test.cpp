// The print command on the PDF printer: each report of a run is one file,
// its pages in order, and every file of the run carries the time the run
// began, however long the printing takes; on a full disk no cut file is
// left or logged as printed.
//
// With KESTA_PDF_DIR set, the PDFs are left in that folder to be looked at.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "app/program_printers.h"
#include "core/calendar.h"
#include "core/display_names.h"
#include "output/print_run.h"
#include "output/printer.h"
#include "output/tearsheet.h"
#include "platform/ui/pdf_print_device.h"
#include "platform/ui/qt_print_device.h"
#include "tests/output/busy_calendar.h"
#include "tests/support/hub_fixture.h"
#include "tests/support/pdf_text.h"
#include "tests/support/program.h"

namespace kesta {
namespace {

using test::ReadAll;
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

// A tmpfs of `bytes` mounted on `folder` for the scope.
class SmallDisk {
public:
    SmallDisk(std::string folder, std::size_t bytes, const std::string& more = {}) : folder_(std::move(folder))
    {
        std::filesystem::create_directories(folder_);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700" + more;
        mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
        if (!mounted_) why_ = std::strerror(errno);
    }
    ~SmallDisk()
    {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }

    // Fills the disk with a file of its own until about `leave` bytes are free.
    void Fill(std::size_t leave)
    {
        std::FILE* f = std::fopen((folder_ + "/filler").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::string block(4096, 'x');
        while (Free() > leave + block.size())
            if (std::fwrite(block.data(), 1, block.size(), f) != block.size() || std::fflush(f) != 0) break;
        std::fclose(f);
    }

    // Takes every file the disk can still hold, empty ones in `folder`, but
    // `leave`.
    void FillFiles(const std::string& folder, int leave)
    {
        std::vector<std::string> made;
        for (int i = 0;; ++i) {
            const std::string name = folder + "/taken" + std::to_string(i);
            std::FILE* f = std::fopen(name.c_str(), "wb");
            if (!f) break;
            std::fclose(f);
            made.push_back(name);
        }
        for (int i = 0; i < leave && !made.empty(); ++i) {
            std::remove(made.back().c_str());
            made.pop_back();
        }
    }

    std::size_t Free() const
    {
        struct statvfs st {};
        if (::statvfs(folder_.c_str(), &st) != 0) return 0;
        return static_cast<std::size_t>(st.f_bavail) * st.f_frsize;
    }

private:
    std::string folder_;
    bool mounted_ = false;
    std::string why_;
};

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
        PrintDevicesScope printers{Printers(), {std::make_shared<PdfPrintDevice>(single)}, 0};
        Printer p{Printers()};
        PrintTearsheet(s, p);
    }
    const int sheets = static_cast<int>(FilesIn(single).size());
    ASSERT_GT(sheets, 2) << "the month must fill several sheets";

    PrintDevicesScope printers{Printers(), {std::make_shared<PdfPrintDevice>(folder)}, 0};
    s.gPrintBoxes = {1, 0, 1, 0, 0, 0};
    Printer p{Printers()};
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

// The PDF printer on a machine short of memory: at the drawing call of a
// chosen number it runs out, as Qt's engine does when a page's drawing
// outgrows the memory left (std::bad_alloc), or Qt's engine says that it had
// no memory to compress the page (its warning; the page would then be
// written empty). Counts the drawing calls either way.
class MemoryShortPdf : public PdfPrintDevice {
public:
    enum class Runs { Never, OutOfMemory, OutOfCompression };
    MemoryShortPdf(std::string folder, Runs runs, int at) : PdfPrintDevice(std::move(folder)), runs_(runs), at_(at) {}
    void DrawText(double x, double y, const PrintFont& font, std::string_view line) override
    {
        if (++drawn == at_ && runs_ == Runs::OutOfMemory) throw std::bad_alloc();
        if (drawn == at_ && runs_ == Runs::OutOfCompression)
            qWarning("QPdfStream::writeCompressed: Error in deflateInit()");
        PdfPrintDevice::DrawText(x, y, font, line);
    }
    int drawn = 0;

private:
    Runs runs_;
    int at_;
};

// A report that runs out of memory half-way through its pages is told as
// not printed, for that reason, and leaves nothing in the folder: no part of
// it under its name, no hidden file. The report before it is printed, and
// so is one after it: the run goes on.
TEST_F(PrintRunPdfTest, AReportThatRunsOutOfMemoryLeavesNoFileAndTheRunGoesOn)
{
    s.gPrintBoxes = {1, 1, 1, 0, 0, 0};
    s.gGridFont = "Times New Roman";
    s.gGridCopies = "1";
    // The drawing calls of each report, counted on a run with memory enough.
    std::vector<int> calls;
    {
        auto counting = std::make_shared<MemoryShortPdf>(home.File("counted"), MemoryShortPdf::Runs::Never, 0);
        PrintDevicesScope printers{Printers(), {counting}, 0};
        Printer p{Printers()};
        MonthReports reports = StandardMonthReports();
        for (MonthReport* report : {&reports.fullCalendar, &reports.officeGrid, &reports.tearsheet})
            *report = [report = *report, &calls, counting](WorkingState& st, Printer& pr) {
                const int before = counting->drawn;
                report(st, pr);
                calls.push_back(counting->drawn - before);
            };
        cmdPrint_Click(s, p, reports);
        ASSERT_EQ(calls.size(), 3u);
        ASSERT_EQ(FilesIn(home.File("counted")).size(), 3u);
    }
    ASSERT_GT(calls[1], 2);
    for (const auto runs : {MemoryShortPdf::Runs::OutOfMemory, MemoryShortPdf::Runs::OutOfCompression}) {
        SCOPED_TRACE(runs == MemoryShortPdf::Runs::OutOfMemory ? "out of memory" : "out of compression");
        const std::string where = home.File(runs == MemoryShortPdf::Runs::OutOfMemory ? "short" : "uncompressed");
        // Half-way through the office grid.
        auto pdf = std::make_shared<MemoryShortPdf>(where, runs, calls[0] + calls[1] / 2);
        PrintDevicesScope printers{Printers(), {pdf}, 0};
        Printer p{Printers()};
        std::vector<std::string> log;
        std::vector<PrintFailure> told;
        p.SetLog([&log](const std::string& line) { log.push_back(line); });
        p.SetFailureReport([&told](const std::vector<PrintFailure>& f) { told = f; });
        platform.messages.asked.clear();
        cmdPrint_Click(s, p, StandardMonthReports());

        ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(log);
        EXPECT_EQ(told[0].document, "Office grid");
        EXPECT_EQ(told[0].reason, "there was not enough memory to make it");
        const std::vector<std::string> files = FilesIn(where);
        ASSERT_EQ(files.size(), 2u) << ::testing::PrintToString(files) << " and no hidden file";
        EXPECT_NE(files[0].find("Full calendar.pdf"), std::string::npos);
        EXPECT_NE(files[1].find("Tearsheet.pdf"), std::string::npos);
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const std::string& line) {
                                    return line.rfind("Office grid could not be printed to ", 0) == 0 &&
                                           line.find(": there was not enough memory to make it") != std::string::npos;
                                }),
                  1)
            << ::testing::PrintToString(log);
        // Where the printed files went is told, the office grid not among them.
        ASSERT_FALSE(platform.messages.asked.empty());
        EXPECT_NE(platform.messages.asked[0].text.find("Full calendar and Tearsheet were printed"), std::string::npos)
            << platform.messages.asked[0].text;
    }
}

// ---- Short of memory, for real ----

// Run by the test after it, in a process of its own (this test binary
// started again on it alone), whose allocator refuses any single allocation
// above a bound the test sets (the address sanitizer's, told by its
// options): prints a busy month's three reports to the PDF printer, as the
// program does, and says on standard error what it was told and logged.
TEST_F(PrintRunPdfTest, ShortOfMemoryInAChild)
{
    const char* pdfs = std::getenv("KESTA_TEST_SHORT_OF_MEMORY_PDF_FOLDER");
    if (!pdfs) GTEST_SKIP() << "run by AReportTheMemoryCannotHoldIsToldNotPrintedAndThePrintGoesOn";
    s = WorkingState();
    test::FillGeneratedMonth(s);
    s.gIniFile = home.File("Kesta40.ini");
    s.gLogFile = home.File("Kesta40.log");
    s.gPrintBoxes = {1, 1, 1, 0, 0, 0};
    PrintDevicesScope printers{Printers(), {std::make_shared<PdfPrintDevice>(pdfs)}, 0};
    Printer p{Printers()};
    p.SetLog([](const std::string& line) { std::fprintf(stderr, "LOGGED %s\n", line.c_str()); });
    p.SetFailureReport(ReportPrintFailures);
    cmdPrint_Click(s, p, StandardMonthReports());
    for (const RecordedMessage& m : platform.messages.asked) {
        std::string flat;
        for (std::size_t i = 0; i < m.text.size(); ++i) {
            if (m.text.compare(i, 2, "\r\n") == 0) ++i;
            flat += m.text[i] == '\r' || m.text[i] == '\n' ? ' ' : m.text[i];
        }
        std::fprintf(stderr, "ASKED %s\n", flat.c_str());
    }
    std::fprintf(stderr, "CHILD DONE\n");
}

// A month whose reports the memory cannot hold: Qt's PDF engine runs out as
// it writes each report's pages out at its end (a 16 MB piece of the page's
// drawing is refused, as under an address-space limit). Each report is told
// as not printed, in words, and logged so; no file and no hidden file is
// left; the print goes on to its end and the process ends well.
TEST(PrintShortOfMemory, AReportTheMemoryCannotHoldIsToldNotPrintedAndThePrintGoesOn)
{
#ifndef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the bound on an allocation is set through the address sanitizer";
#endif
    test::TempDir dir;
    const std::string pdfs = dir.File("Documents/Kesta");
    const std::string err = dir.File("child.err");
    const char* inherited = std::getenv("ASAN_OPTIONS");
    // Below the engine's piece, above anything else the print allocates at once.
    const std::string options =
        std::string(inherited ? inherited : "") + ":allocator_may_return_null=1:max_allocation_size_mb=8";
    test::Program child(std::string(KESTA_BINARY_DIR) + "/tests/kesta_window_tests", dir.path(),
                        {"--gtest_filter=PrintRunPdfTest.ShortOfMemoryInAChild"}, err,
                        {{"KESTA_TEST_SHORT_OF_MEMORY_PDF_FOLDER", pdfs}, {"ASAN_OPTIONS", options}});
    EXPECT_EQ(child.Wait(std::chrono::seconds(240)), 0) << ReadAll(err);
    const std::string said = ReadAll(err);
    ASSERT_NE(said.find("CHILD DONE"), std::string::npos) << said;
    const std::string why = "there was not enough memory to make it";
    EXPECT_NE(said.find("ASKED These documents were not printed:"), std::string::npos) << said;
    for (const std::string report : {"Full calendar", "Office grid", "Tearsheet"}) {
        EXPECT_NE(said.find(report + " on the printer PDF file: " + why + "."), std::string::npos) << said;
        EXPECT_NE(said.find("LOGGED " + report + " could not be printed to PDF file: " + why), std::string::npos)
            << said;
    }
    EXPECT_NE(said.find("Please close other programs, or print fewer reports at once, and print again."),
              std::string::npos)
        << said;
    EXPECT_EQ(FilesIn(pdfs), std::vector<std::string>{}) << "no document, and no hidden .kesta- file";
}

// A disk that fills up: a file that could not be written whole is removed and
// told as not printed, with the reason; every file the log calls printed is a
// whole PDF. The disk is a small tmpfs the test mounts (it runs as root),
// filled to a given free space.
TEST_F(PrintRunPdfTest, AFileNotWrittenWholeIsRemovedAndToldNeverLoggedAsPrinted)
{
    const std::string reports[] = {"Full calendar", "Office grid", "Tearsheet"};
    s.gPrintBoxes = {1, 1, 1, 0, 0, 0};
    s.gGridFont = "Times New Roman";
    s.gGridCopies = "1";
    // From a disk with no room at all to one with room for everything (the
    // three files take some 50 KB): on the way, one report fits and the next
    // is cut short.
    int mixed = 0;
    for (const std::size_t free : {std::size_t{0}, std::size_t{4} << 10, std::size_t{12} << 10, std::size_t{20} << 10,
                                   std::size_t{28} << 10, std::size_t{40} << 10, std::size_t{16} << 20}) {
        SCOPED_TRACE("free " + std::to_string(free));
        const std::string disk = home.File("disk" + std::to_string(free));
        SmallDisk small(disk, (std::size_t{16} << 20) + (std::size_t{64} << 10));
        if (!small.Mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here (" << small.Why() << ")";
        const std::string folder = disk + "/Kesta";
        std::filesystem::create_directories(folder);
        small.Fill(free);

        PrintDevicesScope printers{Printers(), {std::make_shared<PdfPrintDevice>(folder)}, 0};
        Printer p{Printers()};
        std::vector<std::string> log;
        std::vector<std::vector<PrintFailure>> told;
        p.SetLog([&log](const std::string& line) { log.push_back(line); });
        p.SetFailureReport([&told](const std::vector<PrintFailure>& f) { told.push_back(f); });
        cmdPrint_Click(s, p, StandardMonthReports());

        // Each report is printed to a whole PDF or told as not printed, for
        // want of space, never both.
        std::vector<std::string> printed;
        std::vector<PrintFailure> failed;
        for (const std::string& line : log) {
            const std::size_t at = line.find(" printed to " + folder + "/");
            if (at != std::string::npos) {
                const std::string file = line.substr(at + 12);
                printed.push_back(std::filesystem::path(file).filename().string());
                EXPECT_NE(test::Shell("pdfinfo '" + file + "' 2>&1").find("Pages:"), std::string::npos) << file;
                EXPECT_NE(test::Shell("pdftotext '" + file + "' - 2>/dev/null").find("Agent"), std::string::npos)
                    << file;
            }
        }
        if (!told.empty()) failed = told.front();
        EXPECT_LE(told.size(), 1u) << "told once, at the end of the run";
        EXPECT_EQ(printed.size() + failed.size(), 3u) << ::testing::PrintToString(log);
        for (const PrintFailure& f : failed) {
            EXPECT_NE(std::find(std::begin(reports), std::end(reports), f.document), std::end(reports));
            EXPECT_EQ(f.reason, "the PDF file could not be written whole: the disk is full") << f.reason;
            EXPECT_NE(
                std::find(log.begin(), log.end(), f.document + " could not be printed to " + folder + ": " + f.reason),
                log.end())
                << ::testing::PrintToString(log);
        }

        // Nothing else is left in the folder: no hidden file, no cut file.
        std::sort(printed.begin(), printed.end());
        EXPECT_EQ(FilesIn(folder), printed);
        if (free == 0) {
            EXPECT_EQ(failed.size(), 3u);
        }
        if (free >= (std::size_t{16} << 20)) {
            EXPECT_EQ(printed.size(), 3u);
        }
        if (!printed.empty() && !failed.empty()) ++mixed;
    }
    EXPECT_GT(mixed, 0) << "no run had room for some reports but not all";
}

// A disk with room for no other file (its inodes all taken, as with a
// folder of many small files): the report is told as not printed because no
// file could be made in the folder, and no file is named, since none was
// made. With one file's room left the hidden file is made, but not its
// finished name (each name takes room of its own on a tmpfs).
TEST_F(PrintRunPdfTest, ADiskWithNoRoomForAnotherFileIsToldAsSuchAndNamesNoFile)
{
    s.gPrintBoxes = {1, 0, 0, 0, 0, 0};
    for (const int left : {0, 1}) {
        SCOPED_TRACE("files left " + std::to_string(left));
        const std::string disk = home.File("inodes" + std::to_string(left));
        SmallDisk small(disk, std::size_t{16} << 20, ",nr_inodes=16");
        if (!small.Mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here (" << small.Why() << ")";
        const std::string folder = disk + "/Kesta";
        std::filesystem::create_directories(folder);
        small.FillFiles(folder, left);
        const std::vector<std::string> before = FilesIn(folder);

        PrintDevicesScope printers{Printers(), {std::make_shared<PdfPrintDevice>(folder)}, 0};
        Printer p{Printers()};
        std::vector<std::string> log;
        std::vector<PrintFailure> told;
        p.SetLog([&log](const std::string& line) { log.push_back(line); });
        p.SetFailureReport([&told](const std::vector<PrintFailure>& f) { told = f; });
        cmdPrint_Click(s, p, StandardMonthReports());

        const std::string reason =
            "no file could be made in the folder " + folder + ": the disk has no room for another file";
        ASSERT_FALSE(told.empty()) << ::testing::PrintToString(log);
        for (const PrintFailure& f : told) EXPECT_EQ(f.reason, reason);
        // Refused as the file is begun, or as it is given its name.
        const std::string where = left == 0 ? PDF_PRINTER_NAME : folder;
        EXPECT_NE(std::find(log.begin(), log.end(), "Full calendar could not be printed to " + where + ": " + reason),
                  log.end())
            << ::testing::PrintToString(log);
        for (const std::string& line : log) EXPECT_EQ(line.find(".pdf"), std::string::npos) << line;
        EXPECT_EQ(FilesIn(folder), before);
        EXPECT_TRUE(platform.messages.asked.empty()) << "no file is told as written";
    }
}

}  // namespace
}  // namespace kesta
