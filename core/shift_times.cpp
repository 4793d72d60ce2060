#include "core/shift_times.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "core/convert.h"

namespace kesta {

namespace {

// The designators are fixed: the time texts and the exports read them back,
// whatever language the desktop speaks.
constexpr const char* AM = "AM";
constexpr const char* PM = "PM";

void ReplaceFirst(std::string& s, std::string_view what, std::string_view with)
{
    const auto pos = s.find(what);
    if (pos != std::string::npos) s.replace(pos, what.size(), with);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits only, 1 or 2 of them.
std::optional<int> SmallNumber(std::string_view digits)
{
    if (digits.empty() || digits.size() > 2) return std::nullopt;
    int v = 0;
    for (char c : digits) {
        if (!IsDigit(c)) return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// The next time of c: the part before the first marker, with the marker.
// Consumes the time and its marker from c.
std::optional<std::pair<std::string, bool>> TakeTime(std::string& c)
{
    const auto am = c.find(AM);
    const auto pm = c.find(PM);
    if (am == std::string::npos && pm == std::string::npos) return std::nullopt;
    const bool afternoon = pm < am;  // npos is the largest value
    const auto at = afternoon ? pm : am;
    std::string clock = c.substr(0, at);
    c.erase(0, at + 2);
    return std::make_pair(std::move(clock), afternoon);
}

// Minutes since midnight of "h", "hh", "h:mm" or "hh:mm" (hour 1 to 12,
// minutes 00 to 59) on a 12-hour clock; nothing when it is no clock time.
// Minutes are always two digits: a single digit after a colon is nearly
// always the digit of another word joined to the time ("Shift 2: 9am" cleans
// to "2:9AM"), and reading it as 2:09 AM would invite people at night.
std::optional<int> MinutesOfDay(std::string_view clock, bool afternoon)
{
    const auto colon = clock.find(':');
    const auto hour = SmallNumber(clock.substr(0, colon));
    if (!hour || *hour < 1 || *hour > 12) return std::nullopt;
    int minute = 0;
    if (colon != std::string_view::npos) {
        const std::string_view digits = clock.substr(colon + 1);
        if (digits.size() != 2) return std::nullopt;
        const auto m = SmallNumber(digits);
        if (!m || *m > 59) return std::nullopt;
        minute = *m;
    }
    return (*hour % 12 + (afternoon ? 12 : 0)) * 60 + minute;
}

std::string OutputForm(int minutesOfDay)
{
    const int h24 = minutesOfDay / 60;
    const int h12 = h24 % 12 == 0 ? 12 : h24 % 12;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d %s", h12, minutesOfDay % 60, h24 < 12 ? AM : PM);
    return buf;
}

}  // namespace

bool ParseShiftTimes(std::string_view text, std::string& start, std::string& end)
{
    start.clear();
    end.clear();
    std::string s = AsciiUpper(text);
    if (s.empty()) return false;

    // Each word only once, and in this order: "12NOON" must win over "NOON".
    ReplaceFirst(s, "12:00NOON", "12:00PM");
    ReplaceFirst(s, "12NOON", "12:00PM");
    ReplaceFirst(s, "NOON", "12:00PM");
    ReplaceFirst(s, "12:00MIDNIGHT", "12:00AM");
    ReplaceFirst(s, "12MIDNIGHT", "12:00AM");
    ReplaceFirst(s, "MIDNIGHT", "12:00AM");

    std::string c;
    for (char ch : s)
        if (IsDigit(ch) || ch == ':' || ch == 'A' || ch == 'M' || ch == 'P') c += ch;

    const auto first = TakeTime(c);
    if (!first) return false;
    const auto second = TakeTime(c);
    if (!second) return false;
    const auto from = MinutesOfDay(first->first, first->second);
    const auto to = MinutesOfDay(second->first, second->second);
    if (!from || !to) return false;
    if (*to - *from < 1) return false;
    start = OutputForm(*from);
    end = OutputForm(*to);
    return true;
}

std::string OrdinalWord(double n)
{
    static const char* const WORDS[] = {"",      "first", "second",  "third",  "fourth",
                                        "fifth", "sixth", "seventh", "eighth", "ninth"};
    if (n == 0 || !std::isfinite(n)) return {};
    // Beyond the range of whole numbers the last digit means nothing.
    if (std::fabs(n) >= 1e15) return {};
    const long long r = BankersRound(n) % 10;
    if (r < 1 || r > 9) return {};
    return WORDS[r];
}

std::string OrdinalWord(std::string_view n)
{
    return OrdinalWord(LeadingNumber(n));
}

}  // namespace kesta
