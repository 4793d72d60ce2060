// Reading the start and end time out of a shift's free time text.
#pragma once

#include <string>
#include <string_view>

namespace kesta {

// Reads texts such as "9am-11:30am", "8am-noon" or "midnight-8am". Both times
// need their own AM or PM, and the end must lie at least a minute after the
// start on the same day. A time is an hour of 1 to 12, optionally with a
// colon and two-digit minutes ("9", "11:30", "9:05"); anything else, such as
// "Shift 2: 9am-5pm" whose digits run together as "2:9", is refused. On success start and end hold the times as
// "hh:mm AM" / "hh:mm PM" (12-hour clock, always eight characters); on
// failure both are empty.
bool ParseShiftTimes(std::string_view text, std::string& start, std::string& end);

// "first" to "ninth" by the last digit of n (rounded to a whole number); the
// empty text for 0, for a last digit of 0 and for negative numbers.
std::string OrdinalWord(double n);
// A text converts by the number it starts with ("" and "abc" give 0).
std::string OrdinalWord(std::string_view n);
inline std::string OrdinalWord(const char* n)
{
    return OrdinalWord(std::string_view(n));
}
inline std::string OrdinalWord(int n)
{
    return OrdinalWord(static_cast<double>(n));
}

}  // namespace kesta
