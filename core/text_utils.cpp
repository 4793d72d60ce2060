#include "core/text_utils.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/utf8.h"

namespace kesta {

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/' || c == '_' || c == '[' || c == '-' || c == ' ';
}

// Upper case of a lower-case letter of the Western European repertoire the
// old files were written in (Latin-1 letters and the few of Windows-1252);
// other characters unchanged.
std::string UpperFirstCharacter(const std::string& ch)
{
    if (ch.size() == 1) {
        if (ch[0] >= 'a' && ch[0] <= 'z') return std::string(1, static_cast<char>(ch[0] - 'a' + 'A'));
        return ch;
    }
    if (ch.size() != 2) return ch;
    const auto b0 = static_cast<unsigned char>(ch[0]);
    const auto b1 = static_cast<unsigned char>(ch[1]);
    if (b0 == 0xC3 && b1 >= 0xA0 && b1 <= 0xBE && b1 != 0xB7)  // à..þ except ÷
        return std::string{static_cast<char>(0xC3), static_cast<char>(b1 - 0x20)};
    if (b0 == 0xC3 && b1 == 0xBF) return "\xC5\xB8";             // ÿ -> Ÿ
    if (b0 == 0xC5 && (b1 == 0xA1 || b1 == 0x93 || b1 == 0xBE))  // š œ ž
        return std::string{static_cast<char>(0xC5), static_cast<char>(b1 - 1)};
    return ch;
}

TextWidthFn& WidthFunctionSlot()
{
    // Until the windows install their font's measure: a fixed 7 pixels per
    // character, about the average of the hub font.
    static TextWidthFn fn = [](std::string_view t) { return static_cast<int>(CodePointCount(t) * 7); };
    return fn;
}

// The width of a text that may hold line breaks: that of its widest part.
int LineWidth(std::string_view text, const TextWidthFn& width)
{
    int widest = 0;
    std::size_t from = 0;
    for (;;) {
        const auto brk = text.find_first_of("\r\n", from);
        widest = std::max(
            widest, width(text.substr(from, brk == std::string_view::npos ? std::string_view::npos : brk - from)));
        if (brk == std::string_view::npos) return widest;
        from = brk + 1;
    }
}

}  // namespace

void SetMessageWidthFunction(TextWidthFn fn)
{
    if (fn) WidthFunctionSlot() = std::move(fn);
}

const TextWidthFn& MessageWidthFunction()
{
    return WidthFunctionSlot();
}

std::string WrapMessage(std::string_view text)
{
    return WrapMessage(text, MessageWidthFunction());
}

std::string WrapMessage(std::string_view text, const TextWidthFn& width)
{
    if (LineWidth(text, width) <= WRAP_WIDTH) return std::string(text);

    const std::vector<std::string> chars = SplitCodePoints(text);
    std::string result;
    std::string line;
    std::size_t lineStart = 0;
    std::size_t lastBlank = 0;  // position 0 can never lie inside a line past its start
    for (std::size_t i = 0; i < chars.size();) {
        if (chars[i] == " ") lastBlank = i;
        line += chars[i];
        if (lastBlank > lineStart && LineWidth(line, width) > WRAP_WIDTH) {
            // Cut before the blank; the blank itself goes, and so do up to two
            // blanks the cut line starts with.
            std::size_t from = lineStart;
            for (int k = 0; k < 2 && from < lastBlank && chars[from] == " "; ++k) ++from;
            for (std::size_t j = from; j < lastBlank; ++j) result += chars[j];
            result += "\r\n";
            // The characters after the blank are walked again on the new line.
            i = lastBlank + 1;
            lineStart = i;
            line.clear();
            continue;
        }
        ++i;
    }
    result += line;
    return result;
}

std::string ProperCase(std::string_view text)
{
    if (text.empty()) return {};
    // Only the first character may be outside A to Z; the rest works on bytes,
    // which is safe because separators and A to Z are single bytes that never
    // occur inside a multi-byte character.
    const std::string first = SplitCodePoints(text.substr(0, 4)).front();
    std::string r = UpperFirstCharacter(first);
    const std::size_t restStart = r.size();
    r.append(text.substr(first.size()));
    for (std::size_t i = restStart; i < r.size(); ++i) {
        char& c = r[i];
        const bool upper = c >= 'A' && c <= 'Z';
        const bool lower = c >= 'a' && c <= 'z';
        if (!upper && !lower) continue;
        if (IsSeparator(r[i - 1])) {
            if (lower) c = static_cast<char>(c - 'a' + 'A');
        } else if (upper) {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    if (r.size() >= 2 && r[0] == '.' && r[1] == '[') r.erase(0, 1);
    return r;
}

std::string FileNameFromPath(std::string_view path)
{
    // On Linux only "/" separates folders; a backslash is an ordinary file-name
    // character. A path that ends in "/" names no file.
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return std::string(path);
    return std::string(path.substr(slash + 1));
}

std::string FolderFromPath(std::string_view path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

bool HoldsControlCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), IsControlCharacter);
}

bool BreaksFileField(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c == '|' || IsControlCharacter(c); });
}

std::optional<char> FirstFieldBreakingCharacter(std::string_view text)
{
    const auto found = std::find_if(text.begin(), text.end(), [](char c) { return c == '|' || IsControlCharacter(c); });
    if (found == text.end()) return std::nullopt;
    return *found;
}

std::string ControlCharacterWords(char c)
{
    switch (c) {
        case '\t':
            return "a tab";
        case '\n':
        case '\r':
            return "a line break";
        case '\f':
            return "a form feed";
        default:
            break;
    }
    static constexpr char HEX[] = "0123456789ABCDEF";
    const auto u = static_cast<unsigned char>(c);
    return std::string("the control character U+00") + HEX[u >> 4] + HEX[u & 0xF];
}

std::string BlankControlCharacters(std::string_view text)
{
    std::string out(text);
    std::size_t to = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!IsControlCharacter(c)) {
            out[to++] = c;
            continue;
        }
        out[to++] = ' ';
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    out.resize(to);
    return out;
}

void SetDefaultMonthTitles(WorkingState& s)
{
    const std::string month = s.gMonthName(s.gCurrentMonth) + " " + std::to_string(s.gCurrentYear);
    const std::string title = month + " Kesta Schedule";
    s.gCalendarTitle = title;
    s.gGridTitle = title;
    s.gEmailSubject = title;
    s.gOutlookSubject = title;
    s.gEmailBody = "You have been assigned the following shifts for the month of " + month + ":";
}

}  // namespace kesta
