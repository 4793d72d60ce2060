// The atomic writer fills a private (0600) temporary file when it replaces a
// file; the replaced file must come out with the mode it had, and a read-only
// one must not be replaced at all.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/text_file.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

struct ModeCase {
    mode_t mode;
    WriteResult result;
    const char* content;  // what the file holds afterwards
};

TEST(WriteFileAtomic, KeepsTheModeOfTheFileItReplaces)
{
    const ModeCase cases[] = {
        {0640, WriteResult::Ok, "new"},
        {0604, WriteResult::Ok, "new"},
        {0644, WriteResult::Ok, "new"},
        {0444, WriteResult::ReadOnly, "old"},
    };
    for (const ModeCase& c : cases) {
        test::TempDir dir;
        const std::string path = dir.File("Kesta40.ini");
        test::WriteAll(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);

        EXPECT_EQ(WriteFileAtomic(path, "new"), c.result) << std::oct << c.mode;
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode) << std::oct << c.mode;
        EXPECT_EQ(test::ReadAll(path), c.content) << std::oct << c.mode;
    }
}

}  // namespace
}  // namespace kesta
