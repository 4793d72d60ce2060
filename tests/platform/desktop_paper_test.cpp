// The desktop's paper, from the settings the desktop's other programs read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <optional>
#include <string>

#include "platform/desktop_paper.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

using test::ScopedEnv;
using test::TempDir;
using test::WriteAll;

// Every setting the desktop's paper is taken from, each empty (as good as
// unset) unless a case gives it; the paper file is a file of the test's own,
// missing unless a case writes it, so the machine's /etc/papersize never
// answers.
struct Desk {
    const char* papersize = "";
    std::optional<std::string> paperFile;
    const char* lcAll = "";
    const char* lcPaper = "";
    const char* lang = "";
};

TEST(DesktopPaper, TheFirstSettingThatNamesAPaperDecides)
{
    struct Case {
        const char* what;
        Desk desk;
        const char* paper;
    } cases[] = {
        {"PAPERSIZE before everything", {"a4", "letter\n", "", "en_US.UTF-8", "en_US.UTF-8"}, "a4"},
        {"PAPERSIZE in capitals", {"Letter", "a4\n", "", "", "de_DE.UTF-8"}, "letter"},
        {"PAPERSIZE naming no paper is passed over", {"huge", "legal\n", "", "", ""}, "legal"},
        {"the paper file before the locale", {"", "a5\n", "", "en_US.UTF-8", ""}, "a5"},
        {"the paper file's comments and blanks", {"", "# set by the installer\n\n   A3  \n", "", "", ""}, "a3"},
        {"a paper file of comments only", {"", "# nothing here\n", "", "de_DE.UTF-8", ""}, "a4"},
        {"a paper file naming no paper", {"", "huge\n", "", "", "en_US.UTF-8"}, "letter"},
        {"no paper file: the locale's paper (LC_PAPER)", {"", std::nullopt, "", "de_DE.UTF-8", "en_US.UTF-8"}, "a4"},
        {"LC_ALL before LC_PAPER", {"", std::nullopt, "es_MX.UTF-8", "de_DE.UTF-8", ""}, "letter"},
        {"LANG when nothing else names a locale", {"", std::nullopt, "", "", "en_US.UTF-8"}, "letter"},
        {"a territory on A4", {"", std::nullopt, "", "", "en_GB.UTF-8"}, "a4"},
        {"Canada prints on Letter", {"", std::nullopt, "", "fr_CA.UTF-8", ""}, "letter"},
        {"a locale name with a modifier", {"", std::nullopt, "", "sr_RS@latin", ""}, "a4"},
        {"the C locale names no paper of the desk's", {"", std::nullopt, "", "", "C.UTF-8"}, "letter"},
        {"POSIX likewise", {"", std::nullopt, "POSIX", "de_DE.UTF-8", ""}, "letter"},
        {"a language without a territory", {"", std::nullopt, "", "de", ""}, "letter"},
        {"nothing set at all", {}, "letter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string file = dir.File("papersize");
        if (c.desk.paperFile) WriteAll(file, *c.desk.paperFile);
        const ScopedEnv papersize("PAPERSIZE", c.desk.papersize), paperconf("PAPERCONF", file),
            lcAll("LC_ALL", c.desk.lcAll), lcPaper("LC_PAPER", c.desk.lcPaper), lang("LANG", c.desk.lang);
        EXPECT_EQ(DesktopPaper().name, c.paper);
    }
}

// The sizes are the papers' own, the short side first, whichever side a
// name stands for.
TEST(DesktopPaper, PapersAreTheirSizeInPoints)
{
    struct Case {
        const char* name;
        double width, height;
    } cases[] = {
        {"a4", 595.28, 841.89},  {"letter", 612, 792},  {"legal", 612, 1008},
        {"a3", 841.89, 1190.55}, {"ledger", 792, 1224}, {"11x17", 792, 1224},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto paper = PaperNamed(c.name);
        ASSERT_TRUE(paper);
        EXPECT_NEAR(paper->width, c.width, 0.01);
        EXPECT_NEAR(paper->height, c.height, 0.01);
    }
    EXPECT_FALSE(PaperNamed(""));
    EXPECT_FALSE(PaperNamed("a4 letter"));
}

// A paper file that is no plain file is not waited on: a FIFO in its place
// gives the next setting at once.
TEST(DesktopPaper, APaperFileThatIsNoPlainFileIsPassedOver)
{
    TempDir dir;
    const std::string fifo = dir.File("papersize");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const ScopedEnv papersize("PAPERSIZE", ""), paperconf("PAPERCONF", fifo), lcAll("LC_ALL", ""),
        lcPaper("LC_PAPER", "en_GB.UTF-8");
    EXPECT_EQ(DesktopPaper().name, "a4");
}

}  // namespace
}  // namespace kesta
