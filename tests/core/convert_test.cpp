/*
 * Pins down the conversion helpers: number reading, whole-number parsing, half-to-even rounding,
 * flag tests, number text and ASCII case handling.
 */
#include <gtest/gtest.h>

#include "core/convert.h"

namespace kesta {
namespace {

TEST(Convert, LeadingNumber)
{
    // LeadingNumber reads the longest numeric start and gives 0 when there is none; "1e" stops
    // before the bare exponent mark and reads 1.
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"12", 12},   {"  12abc", 12}, {"abc", 0}, {"", 0},     {"-3.5x", -3.5},
                 {"1e2", 100}, {"1e", 1},       {"+7", 7},  {".5", 0.5}, {"9am", 9}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << c.text;
}

TEST(Convert, StrictWholeNumber)
{
    EXPECT_EQ(StrictWholeNumber("12"), 12);
    EXPECT_EQ(StrictWholeNumber(" -4 "), -4);
    EXPECT_FALSE(StrictWholeNumber("12a"));
    EXPECT_FALSE(StrictWholeNumber(""));
    EXPECT_FALSE(StrictWholeNumber("1.5"));
    // Text too large for the result type counts as no number.
    EXPECT_FALSE(StrictWholeNumber("99999999999999999999"));
}

TEST(Convert, BankersRoundingAndFlags)
{
    // Halves go to the even neighbour: 0.5 to 0, 2.5 to 2, -1.5 to -2.
    EXPECT_EQ(BankersRound(0.5), 0);
    EXPECT_EQ(BankersRound(1.5), 2);
    EXPECT_EQ(BankersRound(2.5), 2);
    EXPECT_EQ(BankersRound(-1.5), -2);
    EXPECT_EQ(BankersRound(2.6), 3);
    EXPECT_TRUE(IsSetFlag("1"));
    EXPECT_TRUE(IsSetFlag(" 1"));
    EXPECT_TRUE(IsSetFlag(1.0));
    EXPECT_FALSE(IsSetFlag("0"));
    EXPECT_FALSE(IsSetFlag(""));
    // Only the value one is a set flag; leading spaces are allowed, any other text is not.
    EXPECT_FALSE(IsSetFlag("11"));
    EXPECT_FALSE(IsSetFlag("1x"));
    EXPECT_FALSE(IsSetFlag(2.0));
}

TEST(Convert, NumberTextAndCase)
{
    EXPECT_EQ(NumberText(3.0), "3");
    EXPECT_EQ(NumberText(0.25), "0.25");
    // Only ASCII letters change; the two bytes of Ä stay as they are.
    EXPECT_EQ(AsciiUpper("abcÄ"), "ABCÄ");
    EXPECT_TRUE(EqualsNoCase("Agents", "AGENTS"));
    EXPECT_FALSE(EqualsNoCase("Agents", "Agent"));
}

}  // namespace
}  // namespace kesta
