// The CUPS library is loaded when first needed: a machine without it prints
// to no queue and is told why, and the program's own list of the functions
// it uses is found whole in the library the machine has.
#include <gtest/gtest.h>

#include <string>

#include "platform/cups/library.h"

namespace kesta {
namespace {

TEST(CupsLibrary, AMissingLibraryIsNamedWithWhatToInstall)
{
    std::string error;
    EXPECT_EQ(LoadCupsLibrary("libkesta-no-such-cups.so.2", error), nullptr);
    EXPECT_NE(error.find("the CUPS printing library libkesta-no-such-cups.so.2 cannot be loaded"), std::string::npos)
        << error;
    EXPECT_NE(error.find("install the package libcups2"), std::string::npos) << error;
}

TEST(CupsLibrary, TheMachinesLibraryHasEveryFunctionTheProgramUses)
{
    std::string error;
    const CupsLibrary* cups = Cups(error);
    ASSERT_NE(cups, nullptr) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(Cups(error), cups) << "loaded once";
}

}  // namespace
}  // namespace kesta
