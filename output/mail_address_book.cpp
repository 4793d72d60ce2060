#include "output/mail_address_book.h"

#include "core/convert.h"
#include "core/text_file.h"
#include "platform/smtp_message.h"

namespace kesta {

namespace {

// Lines with folded continuations joined (a line break followed by a blank
// or a tab continues the line).
std::vector<std::string> UnfoldedLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::string current;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            if (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
                ++i;
                continue;
            }
            lines.push_back(std::move(current));
            current.clear();
            continue;
        }
        current += c;
        ++i;
    }
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

std::string Unescape(std::string_view v)
{
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size()) {
            const char n = v[++i];
            out += (n == 'n' || n == 'N') ? ' ' : n;
        } else {
            out += v[i];
        }
    }
    return out;
}

std::string Trim(std::string_view s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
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
    for (const std::string& line : UnfoldedLines(text)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string property = line.substr(0, colon);
        const std::string value = line.substr(colon + 1);
        const auto semicolon = property.find(';');
        if (semicolon != std::string::npos) property.resize(semicolon);
        const auto dot = property.rfind('.');
        if (dot != std::string::npos) property.erase(0, dot + 1);  // a group such as item1.EMAIL
        property = AsciiUpper(Trim(property));
        if (property == "BEGIN" && EqualsNoCase(Trim(value), "VCARD")) {
            inCard = true;
            fn.clear();
            n.clear();
            addresses.clear();
        } else if (!inCard) {
            continue;
        } else if (property == "END") {
            const std::string name = !fn.empty() ? fn : n;
            for (const auto& a : addresses) entries.push_back({name, a});
            inCard = false;
        } else if (property == "FN") {
            fn = Trim(Unescape(value));
        } else if (property == "N") {
            n = NameFromN(value);
        } else if (property == "EMAIL") {
            std::string address = Trim(Unescape(value));
            if (address.size() > 7 && EqualsNoCase(address.substr(0, 7), "mailto:")) address.erase(0, 7);
            if (IsValidMailAddress(address)) addresses.push_back(address);
        }
    }
    return entries;
}

std::vector<AddressBookEntry> LoadAddressBook(const std::string& path)
{
    if (path.empty()) return {};
    const auto text = ReadTextFile(path);
    if (!text) return {};
    return ParseVCards(*text);
}

}  // namespace kesta
