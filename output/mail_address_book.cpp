#include "output/mail_address_book.h"

#include "core/convert.h"
#include "core/text_file.h"
#include "core/utf8.h"
#include "platform/smtp_message.h"

namespace kesta {

namespace {

// One property line of a card: "item1.EMAIL;TYPE=work:bob@example.com" has
// the name EMAIL (the group dropped), the parameters and the raw value.
struct ContentLine {
    std::string name;
    std::vector<std::pair<std::string, std::string>> params;  // name upper case ("" for a bare 2.1 value), value
    std::string value;
};

// Where the property's name and parameters end: the first colon outside
// double quotes, as in LABEL="Desk: 3rd floor". A line whose quotes never
// close is read at its first colon, the way a reader that knows no quotes
// would.
std::size_t ValueColon(std::string_view line)
{
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == ':' && !quoted) return i;
    }
    return line.find(':');
}

std::string Trim(std::string_view s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
}

std::string Unquoted(std::string_view s)
{
    std::string t = Trim(s);
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') return t.substr(1, t.size() - 2);
    return t;
}

ContentLine ReadContentLine(std::string_view line, std::size_t colon)
{
    ContentLine out;
    out.value = std::string(line.substr(colon + 1));
    const std::string_view head = line.substr(0, colon);
    std::vector<std::string> pieces;  // name, then each parameter, split at semicolons outside quotes
    std::string piece;
    bool quoted = false;
    for (const char c : head) {
        if (c == '"') quoted = !quoted;
        if (c == ';' && !quoted) {
            pieces.push_back(std::move(piece));
            piece.clear();
        } else {
            piece += c;
        }
    }
    pieces.push_back(std::move(piece));
    out.name = pieces.front();
    const auto dot = out.name.rfind('.');
    if (dot != std::string::npos) out.name.erase(0, dot + 1);  // a group such as item1.EMAIL
    out.name = AsciiUpper(Trim(out.name));
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const auto eq = pieces[i].find('=');
        if (eq == std::string::npos)
            out.params.emplace_back(std::string(), AsciiUpper(Trim(pieces[i])));  // 2.1: QUOTED-PRINTABLE, WORK
        else
            out.params.emplace_back(AsciiUpper(Trim(pieces[i].substr(0, eq))), Unquoted(pieces[i].substr(eq + 1)));
    }
    return out;
}

std::string Param(const ContentLine& line, std::string_view name)
{
    for (const auto& [key, value] : line.params)
        if (key == name) return value;
    return {};
}

bool IsQuotedPrintable(const ContentLine& line)
{
    for (const auto& [key, value] : line.params)
        if ((key.empty() || key == "ENCODING") && EqualsNoCase(value, "QUOTED-PRINTABLE")) return true;
    return false;
}

bool IsBase64(const ContentLine& line)
{
    for (const auto& [key, value] : line.params) {
        if (key.empty() && EqualsNoCase(value, "BASE64")) return true;
        if (key == "ENCODING" && (EqualsNoCase(value, "BASE64") || EqualsNoCase(value, "B"))) return true;
    }
    return false;
}

// The card's lines with their continuations joined: a line that starts with a
// blank or a tab continues the one before (the blank dropped), and a
// quoted-printable value whose line ends in "=" goes on at the start of the
// next line (the "=" dropped).
std::vector<std::string> LogicalLines(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark, as Windows programs write
    std::vector<std::string> lines;
    bool softBreak = false;  // the line so far is quoted-printable and ends in "="
    bool quotedPrintable = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view physical = text.substr(start, end - start);
        start = end + ((end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ? 2 : 1);

        if (softBreak) {
            lines.back().pop_back();
            lines.back() += physical;
        } else if (!lines.empty() && !physical.empty() && (physical[0] == ' ' || physical[0] == '\t')) {
            lines.back() += physical.substr(1);
        } else {
            lines.emplace_back(physical);
            const auto colon = ValueColon(lines.back());
            quotedPrintable = colon != std::string::npos && IsQuotedPrintable(ReadContentLine(lines.back(), colon));
        }
        softBreak = quotedPrintable && !lines.back().empty() && lines.back().back() == '=';
        if (end == text.size()) break;
    }
    return lines;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string DecodeQuotedPrintable(std::string_view v)
{
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const int hi = (v[i] == '=' && i + 2 < v.size()) ? HexDigit(v[i + 1]) : -1;
        const int lo = hi >= 0 ? HexDigit(v[i + 2]) : -1;
        if (lo >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += v[i];  // a stray "=" stands for itself
        }
    }
    return out;
}

std::string DecodeBase64(std::string_view v)
{
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (const char c : v) {
        int d = -1;
        if (c >= 'A' && c <= 'Z') d = c - 'A';
        if (c >= 'a' && c <= 'z') d = c - 'a' + 26;
        if (c >= '0' && c <= '9') d = c - '0' + 52;
        if (c == '+') d = 62;
        if (c == '/') d = 63;
        if (c == '=') break;
        if (d < 0) continue;  // blanks left by folding
        bits = (bits << 6) | static_cast<unsigned>(d);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

// The value as UTF-8 text: its transfer encoding undone and its character set
// converted. Western single-byte sets go through the Windows-1252 table (a
// superset of ISO-8859-1's printable characters); bytes that are not UTF-8
// without a character set named are read the same way, as older Windows
// programs wrote them.
std::string DecodedValue(const ContentLine& line)
{
    std::string bytes = line.value;
    if (IsQuotedPrintable(line))
        bytes = DecodeQuotedPrintable(bytes);
    else if (IsBase64(line))
        bytes = DecodeBase64(bytes);
    const std::string charset = AsciiUpper(Param(line, "CHARSET"));
    const bool western = charset == "ISO-8859-1" || charset == "ISO8859-1" || charset == "LATIN1" ||
                         charset == "WINDOWS-1252" || charset == "CP1252" || charset == "US-ASCII";
    if (western || !IsValidUtf8(bytes)) return Cp1252ToUtf8(bytes);
    return bytes;
}

// One text value with its escapes read: \, \; \\ \: and \n (a line break,
// which a name or an address keeps as a blank). A backslash before anything
// else stands for itself.
std::string Unescape(std::string_view v)
{
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const char n = i + 1 < v.size() ? v[i + 1] : '\0';
        if (v[i] == '\\' && (n == ',' || n == ';' || n == '\\' || n == ':')) {
            out += n;
            ++i;
        } else if (v[i] == '\\' && (n == 'n' || n == 'N')) {
            out += ' ';
            ++i;
        } else {
            out += v[i];
        }
    }
    return out;
}

// N is family;given;additional;prefixes;suffixes.
std::string NameFromN(std::string_view value)
{
    std::vector<std::string> parts;
    std::string part;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            part += value[i];
            part += value[++i];
        } else if (value[i] == ';') {
            parts.push_back(Unescape(part));
            part.clear();
        } else {
            part += value[i];
        }
    }
    parts.push_back(Unescape(part));
    const std::string family = Trim(parts[0]);
    const std::string given = parts.size() > 1 ? Trim(parts[1]) : std::string();
    if (given.empty()) return family;
    if (family.empty()) return given;
    return given + " " + family;
}

}  // namespace

std::vector<AddressBookEntry> ParseVCards(std::string_view text)
{
    std::vector<AddressBookEntry> entries;
    bool inCard = false;
    std::string fn, n;
    std::vector<std::string> addresses;
    for (const std::string& raw : LogicalLines(text)) {
        const auto colon = ValueColon(raw);
        if (colon == std::string::npos) continue;
        const ContentLine line = ReadContentLine(raw, colon);
        if (line.name == "BEGIN" && EqualsNoCase(Trim(line.value), "VCARD")) {
            inCard = true;
            fn.clear();
            n.clear();
            addresses.clear();
        } else if (!inCard) {
            continue;
        } else if (line.name == "END") {
            const std::string name = !fn.empty() ? fn : n;
            for (const auto& a : addresses) entries.push_back({name, a});
            inCard = false;
        } else if (line.name == "FN") {
            fn = Trim(Unescape(DecodedValue(line)));
        } else if (line.name == "N") {
            n = NameFromN(DecodedValue(line));
        } else if (line.name == "EMAIL") {
            std::string address = Trim(Unescape(DecodedValue(line)));
            if (address.size() > 7 && EqualsNoCase(address.substr(0, 7), "mailto:")) address.erase(0, 7);
            if (IsValidMailAddress(address)) addresses.push_back(address);
        }
    }
    return entries;
}

std::vector<AddressBookEntry> LoadAddressBook(const std::string& path)
{
    if (path.empty()) return {};
    // The bytes as they are: each value says its own character set.
    const auto text = ReadFileBytes(path);
    if (!text) return {};
    return ParseVCards(*text);
}

}  // namespace kesta
