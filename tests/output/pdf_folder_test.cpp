/*
 * Checks which folder PdfFolder picks and how ShownPath writes a path. An absolute
 * XDG_DOCUMENTS_DIR gets Kesta appended; a relative or empty one falls back to Documents under
 * HOME, until a user-dirs.dirs file under XDG_CONFIG_HOME names the folder, with $HOME expanded.
 * ShownPath swaps a home prefix, with or without a trailing slash, for a tilde.
 */
#include "output/pdf_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

TEST(PdfFolder, DocumentsFolderFromTheEnvironmentTheUserDirsOrHome)
{
    test::TempDir dir;
    test::ScopedEnv home("HOME", dir.path());
    test::ScopedEnv config("XDG_CONFIG_HOME", dir.File("config"));
    {
        test::ScopedEnv docs("XDG_DOCUMENTS_DIR", "/srv/docs");
        EXPECT_EQ(PdfFolder(), "/srv/docs/Kesta");
    }
    {
        test::ScopedEnv docs("XDG_DOCUMENTS_DIR", "Documents");  // relative: no folder
        EXPECT_EQ(PdfFolder(), dir.File("Documents/Kesta"));
    }
    test::ScopedEnv docs("XDG_DOCUMENTS_DIR", "");
    EXPECT_EQ(PdfFolder(), dir.File("Documents/Kesta"));
    // The config folder is made only now, so the earlier calls found no user-dirs file.
    std::filesystem::create_directories(dir.File("config"));
    test::WriteAll(dir.File("config/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(PdfFolder(), dir.File("Dokumente/Kesta"));
}

TEST(PdfFolder, APathInsideTheHomeFolderIsShownFromTilde)
{
    struct Case {
        std::string path, home, shown;
    };
    const std::vector<Case> cases = {
        {"/home/ann/Documents/Kesta", "/home/ann", "~/Documents/Kesta"},
        {"/home/ann/Documents/Kesta", "/home/ann/", "~/Documents/Kesta"},
        {"/home/ann", "/home/ann", "~"},
        {"/home/ann2/Kesta", "/home/ann", "/home/ann2/Kesta"},  // only a whole folder name matches
        {"/srv/docs/Kesta", "/home/ann", "/srv/docs/Kesta"},
        {"/srv/docs/Kesta", "", "/srv/docs/Kesta"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShownPath(c.path, c.home), c.shown) << c.path << " in " << c.home;
}

}  // namespace
}  // namespace kesta
