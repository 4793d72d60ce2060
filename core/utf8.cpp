/*
 * Checks, converts and splits UTF-8 text. SequenceLength decodes one sequence and rejects overlong
 * forms, surrogates and values past U+10FFFF. IsValidUtf8 fails on a rejected byte, while the
 * splitting and counting functions treat it as a one-byte character. Cp1252ToUtf8 maps each byte
 * to a code point below U+10000 and writes it through AppendUtf8, which therefore needs no
 * four-byte form.
 */
#include "core/utf8.h"

#include <cstdint>
#include <cstring>

namespace kesta {

namespace {

// Length of the UTF-8 sequence starting at bytes[i], 0 when malformed.
std::size_t SequenceLength(std::string_view s, std::size_t i)
{
    // The caller must keep i below s.size().
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t len;
    unsigned min;
    if (b0 < 0x80) return 1;
    if ((b0 & 0xE0) == 0xC0)
        len = 2, min = 0x80;
    else if ((b0 & 0xF0) == 0xE0)
        len = 3, min = 0x800;
    else if ((b0 & 0xF8) == 0xF0)
        len = 4, min = 0x10000;
    else
        return 0;
    // A sequence cut off by the end of the text counts as malformed.
    if (i + len > s.size()) return 0;
    // Keeps the payload bits of the lead byte: for len 2 the mask is 0xFF >> 3 = 0x1F, for len 3
    // it is 0x0F, for len 4 it is 0x07.
    unsigned cp = b0 & (0xFF >> (len + 1));
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Example: C0 80 decodes to 0, below min 0x80, so this overlong NUL gives 0.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// Example: 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, unsigned cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Windows-1252 0x80..0x9F; the five unassigned bytes map to the C1 controls.
const unsigned short kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

bool IsValidUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        // Runs of plain ASCII, most of any file, eight bytes at a time.
        while (i + 8 <= s.size()) {
            std::uint64_t block;
            std::memcpy(&block, s.data() + i, 8);
            // A byte with its top bit set stops the fast path, and the loop below then checks from
            // there one sequence at a time.
            if (block & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= s.size()) break;
        const std::size_t n = SequenceLength(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    // ASCII stays one byte, while the other bytes grow to two or three.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out += c;
        else if (b < 0xA0)
            AppendUtf8(out, kCp1252High[b - 0x80]);
        else
            AppendUtf8(out, b);
    }
    return out;
}

std::vector<std::string> SplitCodePoints(std::string_view text)
{
    std::vector<std::string> cps;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = SequenceLength(text, i);
        if (n == 0) n = 1;  // a stray byte counts as one character
        cps.emplace_back(text.substr(i, n));
        i += n;
    }
    return cps;
}

std::size_t CodePointCount(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const std::size_t n = SequenceLength(text, i);
        // Example: "a\xFFb" counts 3, with the stray byte stepped over as one.
        i += n == 0 ? 1 : n;
    }
    return count;
}

std::string CodePointPrefix(std::string_view text, std::size_t n)
{
    std::size_t i = 0;
    // Stops at the end of the text, so an n past the length gives the whole text.
    for (std::size_t k = 0; k < n && i < text.size(); ++k) {
        const std::size_t len = SequenceLength(text, i);
        i += len == 0 ? 1 : len;
    }
    return std::string(text.substr(0, i));
}

}  // namespace kesta
