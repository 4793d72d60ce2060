#include <gtest/gtest.h>

#include "core/startup.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

TEST(Startup, ExecutableNameChoosesThePath)
{
    struct Case {
        const char* argv0;
        const char* name;
        bool wizard;
    } cases[] = {
        {"/opt/kesta/Kesta40", "KESTA40", false},
        {"./Kesta40Setup", "KESTA40SETUP", true},
        {"/usr/bin/_Setup", "_SETUP", true},
        {"_setup.exe", "_SETUP", true},
        {"Kesta40.bin", "KESTA40", false},
        {"/x/y/setup", "SETUP", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExecutableNameFromArgv0(c.argv0), c.name) << c.argv0;
        EXPECT_EQ(IsWizardName(ExecutableNameFromArgv0(c.argv0)), c.wizard) << c.argv0;
    }
}

TEST(Startup, CommandLineIsTheTextAfterTheProgramName)
{
    const char* none[] = {"Kesta40"};
    EXPECT_EQ(CommandLineFromArgs(1, none), "");
    const char* one[] = {"Kesta40", "/home/ann/May 2004.kst"};
    EXPECT_EQ(CommandLineFromArgs(2, one), "/home/ann/May 2004.kst");
    const char* quoted[] = {"Kesta40", "\"a b\"", " c"};
    EXPECT_EQ(CommandLineFromArgs(3, quoted), "\"a b\"  c");
}

TEST(Startup, OneInstancePerProgram)
{
    test::TempDir dir;
    InstanceLock first(dir.path(), "Kesta40");
    ASSERT_TRUE(first.Held());
    InstanceLock second(dir.path(), "Kesta40");
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.OtherInstanceRunning());
    InstanceLock wizard(dir.path(), "Kesta40Setup");
    EXPECT_TRUE(wizard.Held());

    // A folder where no lock file can be made does not count as a running copy.
    InstanceLock nowhere(dir.File("missing/folder"), "Kesta40");
    EXPECT_FALSE(nowhere.Held());
    EXPECT_FALSE(nowhere.OtherInstanceRunning());
}

}  // namespace
}  // namespace kesta
