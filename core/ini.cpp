#include "core/ini.h"

#include "core/convert.h"
#include "core/text_file.h"

namespace kesta {

namespace {

std::string_view TrimBlanks(std::string_view t)
{
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

// A line break inside a value would end its line early and turn the rest into
// a line of its own; a blank keeps the value on its line.
std::string OneLine(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// The name of a section header line "[name]", nothing for any other line.
std::optional<std::string_view> SectionHeader(std::string_view line)
{
    line = TrimBlanks(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    const auto close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return TrimBlanks(line.substr(1, close - 1));
}

}  // namespace

std::string NextToken(std::string& text, std::string_view delimiter)
{
    const auto at = delimiter.empty() ? std::string::npos : text.find(delimiter);
    if (at == std::string::npos) return EMPTY_TOKEN_SENTINEL;
    std::string token = text.substr(0, at);
    text.erase(0, at + delimiter.size());
    return token;
}

int SplitString(std::string text, std::string_view delimiter, FieldArray& fields)
{
    fields.assign(1, std::string());
    if (delimiter.empty()) return 0;
    if (text.find(delimiter) == std::string::npos) {
        fields.push_back(std::move(text));
        return 1;
    }
    fields.push_back(NextToken(text, delimiter));
    for (;;) {
        std::string token = NextToken(text, delimiter);
        if (token == EMPTY_TOKEN_SENTINEL) break;
        fields.push_back(std::move(token));
    }
    fields.push_back(std::move(text));
    return static_cast<int>(fields.size()) - 1;
}

IniDocument IniDocument::Parse(std::string_view text)
{
    IniDocument doc;
    // Split into lines; CR LF, LF and CR all end a line.
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            doc.lines_.emplace_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < text.size()) doc.lines_.emplace_back(text.substr(start));

    // -1: before the first section, or inside a repeated one (not seen).
    long current = -1;
    for (std::size_t n = 0; n < doc.lines_.size(); ++n) {
        const std::string_view line = doc.lines_[n];
        if (auto name = SectionHeader(line)) {
            if (doc.FindSection(*name)) {
                current = -1;
            } else {
                Section sec;
                sec.name = std::string(*name);
                sec.lastLine = n;
                doc.sections_.push_back(std::move(sec));
                current = static_cast<long>(doc.sections_.size()) - 1;
            }
            continue;
        }
        if (current < 0) continue;
        const std::string_view trimmed = TrimBlanks(line);
        if (trimmed.empty() || trimmed.front() == ';') continue;
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = TrimBlanks(line.substr(0, eq));
        if (key.empty()) continue;
        Section& sec = doc.sections_[static_cast<std::size_t>(current)];
        sec.lastLine = n;
        auto [it, added] = sec.index.emplace(AsciiUpper(key), sec.entries.size());
        if (!added) continue;  // first occurrence wins
        sec.entries.push_back(Entry{std::string(key), std::string(line.substr(eq + 1)), n});
    }
    return doc;
}

std::optional<IniDocument> IniDocument::Load(const std::string& path)
{
    auto text = ReadTextFile(path);
    if (!text) return std::nullopt;
    return Parse(*text);
}

const IniDocument::Section* IniDocument::FindSection(std::string_view name) const
{
    name = TrimBlanks(name);
    for (const auto& sec : sections_)
        if (EqualsNoCase(sec.name, name)) return &sec;
    return nullptr;
}

bool IniDocument::HasSection(std::string_view section) const
{
    return FindSection(section) != nullptr;
}

std::optional<std::string> IniDocument::Find(std::string_view section, std::string_view key) const
{
    const Section* sec = FindSection(section);
    if (!sec) return std::nullopt;
    const auto it = sec->index.find(AsciiUpper(TrimBlanks(key)));
    if (it == sec->index.end()) return std::nullopt;
    return sec->entries[it->second].value;
}

std::string IniDocument::Value(std::string_view section, std::string_view key) const
{
    auto v = Find(section, key);
    return v ? std::move(*v) : std::string();
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const
{
    std::vector<std::string> keys;
    if (const Section* sec = FindSection(section)) {
        keys.reserve(sec->entries.size());
        for (const auto& e : sec->entries) keys.push_back(e.key);
    }
    return keys;
}

void IniDocument::InsertLine(std::size_t at, std::string line)
{
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    for (auto& sec : sections_) {
        if (sec.lastLine >= at) ++sec.lastLine;
        for (auto& e : sec.entries)
            if (e.line >= at) ++e.line;
    }
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value)
{
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    if (key.empty()) return;
    std::string v = OneLine(value);

    const Section* found = FindSection(section);
    std::size_t index = found ? static_cast<std::size_t>(found - sections_.data()) : sections_.size();
    if (!found) {
        // A new section at the end, after an empty line like the writer's.
        if (!lines_.empty() && !TrimBlanks(lines_.back()).empty()) lines_.emplace_back();
        Section sec;
        sec.name = std::string(section);
        lines_.push_back("[" + sec.name + "]");
        sec.lastLine = lines_.size() - 1;
        sections_.push_back(std::move(sec));
    }
    Section& sec = sections_[index];
    const auto it = sec.index.find(AsciiUpper(key));
    if (it != sec.index.end()) {
        Entry& e = sec.entries[it->second];
        e.value = v;
        lines_[e.line] = e.key + "=" + v;
        return;
    }
    const std::size_t pos = sec.lastLine + 1;
    InsertLine(pos, std::string(key) + "=" + v);
    sec.lastLine = pos;
    sec.index.emplace(AsciiUpper(key), sec.entries.size());
    sec.entries.push_back(Entry{std::string(key), std::move(v), pos});
}

std::string IniDocument::Text() const
{
    std::size_t size = 0;
    for (const auto& l : lines_) size += l.size() + 2;
    std::string out;
    out.reserve(size);
    for (const auto& l : lines_) {
        out += l;
        out += "\r\n";
    }
    return out;
}

bool IniDocument::Save(const std::string& path) const
{
    return WriteFileAtomic(path, Text()) == WriteResult::Ok;
}

std::string ReadIniValue(const std::string& path, std::string_view section, std::string_view key)
{
    auto doc = IniDocument::Load(path);
    return doc ? doc->Value(section, key) : std::string();
}

int GetIniKeys(const std::string& path, std::string_view section, FieldArray& keys)
{
    keys.assign(1, std::string());
    auto doc = IniDocument::Load(path);
    if (!doc) return 0;
    for (auto& k : doc->Keys(section)) keys.push_back(std::move(k));
    return static_cast<int>(keys.size()) - 1;
}

bool WriteIniValue(const std::string& path, std::string_view section, std::string_view key, std::string_view value)
{
    IniDocument doc;
    if (FileExists(path)) {
        auto loaded = IniDocument::Load(path);
        if (!loaded) return false;  // unreadable: rewriting it would lose its content
        doc = std::move(*loaded);
    } else if (FolderExists(path)) {
        return false;
    }
    doc.Set(section, key, value);
    return doc.Save(path);
}

}  // namespace kesta
