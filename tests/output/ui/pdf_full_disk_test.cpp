// The PDF printer on a disk that fills up: a file that could not be written
// whole is removed and told as not printed, with the reason; every file the
// log calls printed is a whole PDF. The disk is a small tmpfs the test
// mounts (it runs as root), filled to a given free space.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/display_names.h"
#include "output/print_run.h"
#include "output/printer.h"
#include "platform/ui/qt_print_device.h"
#include "tests/support/hub_fixture.h"
#include "tests/support/pdf_text.h"

namespace kesta {
namespace {

// A tmpfs of `bytes` mounted on `folder` for the scope.
class SmallDisk {
public:
    SmallDisk(std::string folder, std::size_t bytes) : folder_(std::move(folder))
    {
        std::filesystem::create_directories(folder_);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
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

class PdfFullDiskTest : public test::HubFixture {
protected:
    PdfFullDiskTest()
    {
        s.gCurrentMonth = 3;
        s.gCurrentYear = 2027;
        ComputeMonthLayout(s);
        test::AddAgents(s, 6);
        BuildAgentDisplayNames(s);
        for (int wd = 0; wd <= 6; ++wd) {
            s.gShiftCount.Set(1, wd);
            s.gShiftText.Set(std::string("8am-4pm"), wd, 1);
            s.gShiftStaff.Set(5, wd, 1);
        }
        for (int d = 1; d <= 31; ++d)
            for (int k = 0; k < 6; ++k) s.gSchedule.Set(s.gAgentDisplayName(k + 1), d, 1, k);
        s.gScheduleExists = 1;
        s.gCalendarFont = s.gGridFont = s.gTearsheetFont = "Times New Roman";
        s.gCalendarCopies = s.gGridCopies = "1";
        s.gPrintBoxes = {1, 1, 1, 0, 0, 0};
    }
};

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(PdfFullDiskTest, AFileNotWrittenWholeIsRemovedAndToldNeverLoggedAsPrinted)
{
    const std::string reports[] = {"Full calendar", "Office grid", "Tearsheet"};
    // From a disk with no room at all to one with room for everything (the
    // three files take some 35 KB): on the way, one report fits and the next
    // is cut short.
    int mixed = 0;
    for (const std::size_t free : {std::size_t{0}, std::size_t{4} << 10, std::size_t{12} << 10, std::size_t{20} << 10,
                                   std::size_t{28} << 10, std::size_t{16} << 20}) {
        SCOPED_TRACE("free " + std::to_string(free));
        const std::string disk = home.File("disk" + std::to_string(free));
        SmallDisk small(disk, (std::size_t{16} << 20) + (std::size_t{64} << 10));
        if (!small.Mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here (" << small.Why() << ")";
        const std::string folder = disk + "/Kesta";
        std::filesystem::create_directories(folder);
        small.Fill(free);

        PrintDevicesScope printers{{std::make_shared<PdfPrintDevice>(folder)}, 0};
        Printer p;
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
            EXPECT_EQ(f.reason, "the PDF file could not be written whole: no space is left on the device") << f.reason;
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

}  // namespace
}  // namespace kesta
