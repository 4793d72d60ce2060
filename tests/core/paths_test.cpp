#include "core/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/environment.h"
#include "core/text_file.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

// An XDG folder given as a relative path is no folder: the programs keep to
// the default instead of one that moves with the folder they were started in.
TEST(Paths, XdgFoldersCountOnlyAsAbsolutePaths)
{
    test::TempDir home, started;
    test::ScopedEnv homeEnv("HOME", home.path());
    test::ScopedEnv noKestaHome("KESTA40_HOME", "");
    std::filesystem::create_directories(home.File(".local/share/applications"));
    std::filesystem::create_directories(home.File("own/applications"));
    // Started from another folder, where a relative folder would land.
    const std::string back = std::filesystem::current_path().string();
    ASSERT_EQ(::chdir(started.path().c_str()), 0);

    const std::function<std::string()> startMenu = [] { return GetSpecialFolderPath(CSIDL_COMMON_STARTMENU); };
    const struct {
        const char* variable;
        std::string value;
        std::function<std::string()> folder;
        std::string expected;
    } cases[] = {
        {"XDG_DATA_HOME", "data", DataHome, home.File(".local/share")},
        {"XDG_DATA_HOME", "./data", DataFolder, home.File(".local/share/kesta40")},
        {"XDG_DATA_HOME", "data", startMenu, home.File(".local/share/applications")},
        {"XDG_DATA_HOME", home.File("own"), DataHome, home.File("own")},
        {"XDG_DATA_HOME", home.File("own"), startMenu, home.File("own/applications")},
        {"XDG_CONFIG_HOME", "config", ConfigHome, home.File(".config")},
        {"XDG_CONFIG_HOME", home.File("own"), ConfigHome, home.File("own")},
        {"XDG_RUNTIME_DIR", "run", [] { return XdgFolderFromEnv("XDG_RUNTIME_DIR"); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
        test::ScopedEnv env(c.variable, c.value);
        EXPECT_EQ(c.folder(), c.expected);
    }
    EXPECT_TRUE(std::filesystem::is_empty(started.path()));
    ASSERT_EQ(::chdir(back.c_str()), 0);
}

}  // namespace
}  // namespace kesta
