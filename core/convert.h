// Conversions of loosely typed values, in one place.
//
// Values that come from files and windows are texts; arithmetic on them uses
// these helpers so that every part of the program converts the same way.
// Numbers are read and written in one fixed form, with a point as the decimal
// point, whatever locale the desktop runs in: a file moves between machines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kesta {

// The number a text starts with: leading blanks skipped, an optional sign,
// digits with an optional decimal point and exponent. A text that does not
// start with a number gives 0 ("12abc" gives 12, "abc" gives 0).
double LeadingNumber(std::string_view text);

// The text as a whole number when the whole text (blanks around it allowed)
// is one; nothing otherwise ("12" yes, "12a", "", "1.5" no).
std::optional<long long> StrictWholeNumber(std::string_view text);

// The text as a number when the whole text (blanks around it allowed) is one,
// decimals included; nothing otherwise.
std::optional<double> StrictNumber(std::string_view text);

// Rounds half to even: 0.5 gives 0, 1.5 gives 2, 2.5 gives 2, -1.5 gives -2.
long long BankersRound(double x);

// Only a value equal to 1 is a set flag: the number 1 or a text that is the
// number 1 ("1", " 1", "1.0"). Everything else, the empty text included, is clear.
bool IsSetFlag(double v);
bool IsSetFlag(std::string_view text);

// The decimal text of a number as the program writes it: whole numbers without
// a decimal point, others with the shortest exact form.
std::string NumberText(double v);
inline std::string NumberText(int v)
{
    return std::to_string(v);
}
inline std::string NumberText(long long v)
{
    return std::to_string(v);
}

// ASCII case folding, used for names that are matched without regard to case.
std::string AsciiUpper(std::string_view text);
std::string AsciiLower(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace kesta
