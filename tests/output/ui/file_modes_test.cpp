// The modes of the files the program writes: a new file gets what open(2)
// would give it, 0666 less the user's umask, and a file that is replaced
// keeps the mode it had. One file of each kind the user meets: the working
// file, a schedule file, a Calendar Creator export and a PDF (a PDF is never
// replaced: every document gets a name of its own).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/schedule_file.h"
#include "output/csv_calendar_creator.h"
#include "output/printer.h"
#include "platform/ui/pdf_print_device.h"
#include "platform/ui/qt_print_device.h"
#include "tests/support/hub_fixture.h"

namespace kesta {
namespace {

// The umask is the process's: set for the scope only, and put back.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskScope() { ::umask(old_); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t old_;
};

// The one .pdf file in the folder; "" when there is not exactly one.
std::string OnlyPdfIn(const std::string& folder)
{
    std::string found;
    int count = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".pdf") {
            found = e.path().string();
            ++count;
        }
    return count == 1 ? found : std::string();
}

struct FileKind {
    const char* kind;
    bool replaceable;
    // Writes the file into the folder, replacing the one written there
    // before, if any; its path, "" when nothing was written.
    std::function<std::string(WorkingState& s, const std::string& folder)> write;
};

class FileModesTest : public test::HubFixture {};

TEST_F(FileModesTest, NewFilesFollowTheUmaskAndReplacedOnesKeepTheirMode)
{
    const FileKind kinds[] = {
        {"working file", true,
         [](WorkingState& s, const std::string& folder) {
             s.gIniFile = folder + "/Kesta40.ini";
             return SaveSchedule(s, "") ? s.gIniFile : std::string();
         }},
        {"schedule file", true,
         [](WorkingState& s, const std::string& folder) {
             const std::string path = folder + "/2027 January.kst";
             return SaveSchedule(s, path) ? path : std::string();
         }},
        {"Calendar Creator export", true,
         [](WorkingState& s, const std::string& folder) {
             const std::string path = folder + "/2027 January.csv";
             RunCalendarCreatorPhase(s, path);
             return path;
         }},
        {"PDF", false,
         [](WorkingState&, const std::string& folder) {
             PrintDevices printers;
             printers.Install({std::make_shared<PdfPrintDevice>(folder)}, 0);
             Printer p{printers};
             p.SetDocumentName("Full calendar");
             p.Print("January");
             p.EndDoc();
             return OnlyPdfIn(folder);
         }},
    };
    constexpr mode_t KEPT = 0604;  // a mode no umask here gives
    for (const mode_t mask : {022, 077})
        for (const FileKind& k : kinds)
            for (const bool replaced : {false, true}) {
                if (replaced && !k.replaceable) continue;
                test::TempDir dir;
                std::string path;
                if (replaced) {
                    path = k.write(s, dir.path());
                    ASSERT_FALSE(path.empty()) << k.kind;
                    ASSERT_EQ(::chmod(path.c_str(), KEPT), 0);
                }
                std::string written;
                {
                    const UmaskScope umask(mask);
                    written = k.write(s, dir.path());
                }
                const std::string trace = std::string(k.kind) + (replaced ? ", replaced" : ", new") + ", umask 0" +
                                          std::to_string(mask == 022 ? 22 : 77);
                ASSERT_FALSE(written.empty()) << trace;
                if (replaced) {
                    EXPECT_EQ(written, path) << trace;
                }
                struct stat st {};
                ASSERT_EQ(::stat(written.c_str(), &st), 0) << trace;
                EXPECT_EQ(st.st_mode & 07777, replaced ? KEPT : (0666 & ~mask))
                    << trace << ": 0" << std::oct << (st.st_mode & 07777);
            }
    EXPECT_TRUE(platform.messages.asked.empty());
}

}  // namespace
}  // namespace kesta
