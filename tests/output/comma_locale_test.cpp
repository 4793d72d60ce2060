// A tearsheet font size with a fraction means the same under a desktop locale
// whose decimal point is a comma.
#include <gtest/gtest.h>

#include <string>

#include "output/print_setup.h"
#include "output/tearsheet.h"
#include "tests/output/print_fixture.h"
#include "tests/support/comma_locale.h"

namespace kesta {
namespace {

struct CommaLocaleTearsheet : test::PrintFixture {};

TEST_F(CommaLocaleTearsheet, AFractionalFontSizePrintsAndShowsAsUnderTheCLocale)
{
    test::CommaLocale comma;
    ASSERT_TRUE(comma.Active()) << test::CommaLocale::MISSING;
    AddAgents(1);
    s.gShiftCount.Set(1, 1);
    s.gShiftText.Set(std::string("9am-5pm"), 1, 1);
    s.gSchedule.Set(s.gAgentDisplayName(1), 1, 1, 0);
    s.gScheduleExists = 1;
    s.gPrintBoxes = {0, 0, 1, 0, 0, 0};
    s.gTearsheetFontsize = "10.5";

    // The dialog has no entry "10.5" and shows its default, not "10".
    EXPECT_EQ(TearsheetSizeShown(s.gTearsheetFontsize), "12");
    PrintTearsheet(s, p);
    const auto names = Texts("Agent101, Pat");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].font.size, 10.5);
    EXPECT_EQ(s.gTearsheetFontsize, "10.5");
}

}  // namespace
}  // namespace kesta
