#include "core/ini.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/convert.h"
#include "core/text_file.h"
#include "core/text_utils.h"

namespace kesta {

namespace {

std::string_view TrimBlanks(std::string_view t)
{
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

// The name of a section header line "[name]", nothing for any other line.
std::optional<std::string_view> SectionHeader(std::string_view line)
{
    // Most lines are entries; they are told apart by their first character.
    if (!line.empty() && line.front() != '[' && line.front() != ' ' && line.front() != '\t') return std::nullopt;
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

int SplitView(std::string_view text, std::string_view delimiter, std::vector<std::string_view>& fields)
{
    fields.assign(1, std::string_view());
    if (delimiter.empty()) return 0;
    const auto find = [&](std::string_view t) {
        return delimiter.size() == 1 ? t.find(delimiter[0]) : t.find(delimiter);
    };
    auto at = find(text);
    if (at == std::string_view::npos) {
        fields.push_back(text);
        return 1;
    }
    // The first field is kept whatever it holds; after it, a field that reads
    // as the sentinel ends the split as if no delimiter were left, and the
    // rest of the text becomes the last field.
    fields.push_back(text.substr(0, at));
    text.remove_prefix(at + delimiter.size());
    while ((at = find(text)) != std::string_view::npos) {
        const std::string_view token = text.substr(0, at);
        text.remove_prefix(at + delimiter.size());
        if (token == EMPTY_TOKEN_SENTINEL) break;
        fields.push_back(token);
    }
    fields.push_back(text);
    return static_cast<int>(fields.size()) - 1;
}

int SplitString(std::string text, std::string_view delimiter, FieldArray& fields)
{
    std::vector<std::string_view> views;
    const int n = SplitView(text, delimiter, views);
    fields.assign(views.begin(), views.end());
    return n;
}

namespace {

// The number a key is when it is written as one plainly ("1", "31", not
// "01", "+1" or "1.0"); such keys are found by their number.
std::optional<std::uint32_t> PlainNumber(std::string_view key)
{
    if (key.empty() || key.size() > 9 || (key[0] == '0' && key.size() > 1)) return std::nullopt;
    std::uint32_t n = 0;
    for (const char c : key) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return n;
}

}  // namespace

namespace {

// Calls f(begin, size) for every line of the text, without its end; a last
// line without an end counts. A text with LF line ends (CR LF ones included)
// ends its lines there: a CR alone inside it was typed into a value and stays
// in its line, where the readers take it for a blank like any control
// character. Only a text without any LF (an old Mac file) ends its lines at
// each CR.
template <class F>
void ForEachLine(std::string_view text, F&& f)
{
    const char end = text.find('\n') == std::string_view::npos ? '\r' : '\n';
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t at = text.find(end, start);
        if (at == std::string_view::npos) at = text.size();
        std::size_t size = at - start;
        if (end == '\n' && size > 0 && text[at - 1] == '\r') --size;
        f(start, size);
        start = at + 1;
    }
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

IniDocument IniDocument::Parse(std::string_view text)
{
    return FromText(std::string(text));
}

IniDocument IniDocument::FromText(std::string text, IniParseNotes* notes)
{
    IniDocument doc;
    doc.text_ = std::move(text);
    const std::string_view all = doc.text_;
    // Room for about as many entries as a file of short entry lines holds,
    // without a pass over the text to count them; the room not used is never
    // touched, and a file of shorter lines only makes the list grow. The room
    // is bounded (40 MB): room for an entry in every eight bytes takes five
    // times the bytes of the text, which for a large text holding few entries
    // (a file of zeros) would be far more memory than the text itself.
    constexpr std::size_t ROOM_AT_MOST = std::size_t{1} << 20;
    doc.entries_.reserve(std::min(all.size() / 8 + 16, ROOM_AT_MOST));

    // -1: before the first section, or inside a repeated one (not seen).
    long current = -1;
    std::size_t n = 0;         // the line's number
    bool belowHeader = false;  // a header, whole or cut short, came before
    ForEachLine(all, [&](std::size_t begin, std::size_t size) {
        const std::size_t lineNumber = n++;
        const std::string_view line = all.substr(begin, size);
        std::size_t first = 0;
        while (first < size && IsBlank(line[first])) ++first;
        if (first == size || line[first] == ';') return;
        bool stray = false;
        if (line[first] == '[') {
            belowHeader = true;
            const auto close = line.find(']', first);
            if (close != std::string_view::npos) {
                const std::string_view name = TrimBlanks(line.substr(first + 1, close - first - 1));
                if (doc.FindSection(name)) {
                    current = -1;
                } else {
                    Section sec;
                    sec.name = std::string(name);
                    sec.first = doc.entries_.size();
                    sec.lastLine = lineNumber;
                    doc.sections_.push_back(std::move(sec));
                    current = static_cast<long>(doc.sections_.size()) - 1;
                }
                return;
            }
            stray = true;  // a header cut short; inside a section it may still be an entry
        }
        std::size_t eq = first;
        while (eq < size && line[eq] != '=') ++eq;
        // The first character is no blank, so an "=" there leaves no key.
        if (!belowHeader || eq == size || eq == first) stray = true;
        if (stray && notes) ++notes->strayLines;
        if (current < 0 || eq == size || eq == first) return;
        std::size_t keyEnd = eq;
        while (IsBlank(line[keyEnd - 1])) --keyEnd;
        doc.sections_[static_cast<std::size_t>(current)].lastLine = lineNumber;
        doc.AddEntry(static_cast<std::size_t>(current),
                     Entry{{begin + first, keyEnd - first}, {begin + eq + 1, size - eq - 1}, lineNumber});
    });
    return doc;
}

void IniDocument::AddEntry(std::size_t section, Entry e)
{
    Section& sec = sections_[section];
    const std::string_view key = View(e.key);
    const auto number = PlainNumber(key);
    // First occurrence wins.
    if (number ? FindNumber(sec, *number) != nullptr : sec.byName.count(AsciiUpper(key)) > 0) return;
    const std::size_t index = sec.count;
    // Numbers up to a few times the section's size are kept in a table; the
    // rare larger ones by name, so that a key like 999999999 costs no memory.
    if (number && *number < 2 * index + 64) {
        if (*number >= sec.byNumber.size())
            sec.byNumber.resize(std::max<std::size_t>(*number + 1, 2 * sec.byNumber.size()));
        sec.byNumber[*number] = static_cast<std::uint32_t>(index + 1);
    } else {
        sec.byName.emplace(AsciiUpper(key), index);
    }
    // While parsing, the section's entries are the last ones; a key that Set
    // adds to an earlier section moves the entries of the later ones.
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(sec.first + sec.count), e);
    ++sec.count;
    for (std::size_t later = section + 1; later < sections_.size(); ++later) ++sections_[later].first;
}

const IniDocument::Entry* IniDocument::FindEntry(const Section& sec, std::string_view key) const
{
    if (const auto number = PlainNumber(key)) return FindNumber(sec, *number);
    const auto it = sec.byName.find(AsciiUpper(key));
    return it == sec.byName.end() ? nullptr : &entries_[sec.first + it->second];
}

const IniDocument::Entry* IniDocument::FindNumber(const Section& sec, std::uint32_t number) const
{
    if (number < sec.byNumber.size() && sec.byNumber[number] != 0)
        return &entries_[sec.first + sec.byNumber[number] - 1];
    if (sec.byName.empty()) return nullptr;
    const auto it = sec.byName.find(std::to_string(number));
    return it == sec.byName.end() ? nullptr : &entries_[sec.first + it->second];
}

std::optional<IniDocument> IniDocument::Load(const std::string& path)
{
    auto text = ReadTextFile(path);
    if (!text) return std::nullopt;
    try {
        return FromText(std::move(*text));
    } catch (const std::bad_alloc&) {
        return std::nullopt;  // a file that does not fit into memory is one that cannot be read
    }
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
    const Entry* e = FindEntry(*sec, TrimBlanks(key));
    if (!e) return std::nullopt;
    return std::string(View(e->value));
}

std::string IniDocument::Value(std::string_view section, std::string_view key) const
{
    auto v = Find(section, key);
    return v ? std::move(*v) : std::string();
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const
{
    std::vector<std::string> keys;
    keys.reserve(KeyCount(section));
    ForEachEntry(section, [&](std::string_view key, std::string_view) { keys.emplace_back(key); });
    return keys;
}

std::size_t IniDocument::KeyCount(std::string_view section) const
{
    const Section* sec = FindSection(section);
    return sec ? sec->count : 0;
}

IniDocument::Span IniDocument::Append(std::string_view piece)
{
    const Span span{text_.size(), piece.size()};
    text_ += piece;
    return span;
}

void IniDocument::MakeLines()
{
    if (linesMade_) return;
    ForEachLine(text_, [&](std::size_t begin, std::size_t size) { lines_.push_back({begin, size}); });
    linesMade_ = true;
}

void IniDocument::InsertLine(std::size_t at, Span line)
{
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), line);
    for (auto& sec : sections_)
        if (sec.lastLine >= at) ++sec.lastLine;
    for (auto& e : entries_)
        if (e.line >= at) ++e.line;
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value)
{
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    if (key.empty()) return;
    // A line break inside a value would end its line early and turn the rest
    // into a line of its own; no other control character belongs in the file.
    const std::string v = BlankControlCharacters(value);
    MakeLines();

    const Section* found = FindSection(section);
    const std::size_t index = found ? static_cast<std::size_t>(found - sections_.data()) : sections_.size();
    if (!found) {
        // A new section at the end, after an empty line like the writer's.
        if (!lines_.empty() && !TrimBlanks(View(lines_.back())).empty()) lines_.push_back(Append(""));
        Section sec;
        sec.name = std::string(section);
        sec.first = entries_.size();
        lines_.push_back(Append("[" + sec.name + "]"));
        sec.lastLine = lines_.size() - 1;
        sections_.push_back(std::move(sec));
    }
    Section& sec = sections_[index];
    if (const Entry* existing = FindEntry(sec, key)) {
        Entry& e = entries_[static_cast<std::size_t>(existing - entries_.data())];
        // The line keeps the key as the file wrote it.
        const std::string line = std::string(View(e.key)) + "=" + v;
        const Span written = Append(line);
        lines_[e.line] = written;
        e.key = {written.begin, e.key.size};
        e.value = {written.begin + e.key.size + 1, v.size()};
        return;
    }
    const std::size_t pos = sec.lastLine + 1;
    const Span written = Append(std::string(key) + "=" + v);
    InsertLine(pos, written);
    sec.lastLine = pos;
    AddEntry(index, Entry{{written.begin, key.size()}, {written.begin + key.size() + 1, v.size()}, pos});
}

std::string IniDocument::Text() const
{
    std::string out;
    if (!linesMade_) {
        out.reserve(text_.size() + text_.size() / 8);
        ForEachLine(text_, [&](std::size_t begin, std::size_t size) {
            out.append(text_, begin, size);
            out += "\r\n";
        });
        return out;
    }
    std::size_t size = 0;
    for (const auto& l : lines_) size += l.size + 2;
    out.reserve(size);
    for (const auto& l : lines_) {
        out += View(l);
        out += "\r\n";
    }
    return out;
}

bool IniDocument::Save(const std::string& path) const
{
    return WriteFileAtomic(path, Text()) == WriteResult::Ok;
}

std::vector<std::string> SectionNames(std::string_view text)
{
    std::vector<std::string> names;
    ForEachLine(text, [&](std::size_t begin, std::size_t size) {
        const auto name = SectionHeader(text.substr(begin, size));
        if (!name) return;
        for (const auto& known : names)
            if (EqualsNoCase(known, *name)) return;
        names.emplace_back(*name);
    });
    return names;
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
