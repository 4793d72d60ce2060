#include "core/convert.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace kesta {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Length of the number that starts at text[pos] (after blanks); 0 when none.
std::size_t NumberLength(std::string_view text, std::size_t pos)
{
    std::size_t i = pos;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) ++j;
            i = j;
        }
    }
    return i - pos;
}

double Parse(std::string_view text)
{
    // Plain digits, by far the most common number in the files, are exact
    // without the general conversion.
    if (!text.empty() && text.size() <= 15 && std::all_of(text.begin(), text.end(), IsDigit)) {
        long long v = 0;
        for (const char c : text) v = v * 10 + (c - '0');
        return static_cast<double>(v);
    }
    // from_chars reads the point as the decimal point whatever the locale
    // (the desktop's one may use a comma) and takes no plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    (void)end;
    if (error != std::errc() || !std::isfinite(v)) return 0;
    return v;
}

}  // namespace

double LeadingNumber(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    const std::size_t n = NumberLength(text, pos);
    if (n == 0) return 0;
    return Parse(text.substr(pos, n));
}

std::optional<double> StrictNumber(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    const std::size_t n = NumberLength(text, pos);
    if (n == 0) return std::nullopt;
    std::size_t end = pos + n;
    while (end < text.size() && IsBlank(text[end])) ++end;
    if (end != text.size()) return std::nullopt;
    return Parse(text.substr(pos, n));
}

std::optional<long long> StrictWholeNumber(std::string_view text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    std::string_view t = text.substr(b, e - b);
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (i == t.size() || t.size() - i > 18) return std::nullopt;
    for (std::size_t j = i; j < t.size(); ++j)
        if (!IsDigit(t[j])) return std::nullopt;
    if (t.front() == '+') t.remove_prefix(1);
    long long v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);  // at most 18 digits: always in range
    return v;
}

long long BankersRound(double x)
{
    if (!std::isfinite(x)) return 0;
    return static_cast<long long>(std::nearbyint(x));  // default rounding mode: half to even
}

bool IsSetFlag(double v)
{
    return v == 1.0;
}

bool IsSetFlag(std::string_view text)
{
    auto v = StrictNumber(text);
    return v && *v == 1.0;
}

std::string NumberText(double v)
{
    if (!std::isfinite(v)) return "0";
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    // The fewest significant digits that read back as v, in the C library's
    // "%g" form, but with a point whatever the desktop's locale.
    char buf[64];
    std::size_t length = 0;
    for (int prec = 1; prec <= 17; ++prec) {
        length = static_cast<std::size_t>(
            std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, prec).ptr - buf);
        double back = 0;
        std::from_chars(buf, buf + length, back);
        if (back == v) break;
    }
    return std::string(buf, length);
}

std::string AsciiUpper(std::string_view text)
{
    std::string r(text);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string AsciiLower(std::string_view text)
{
    std::string r(text);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

}  // namespace kesta
