// The INI-format text files the program keeps its configuration in: the
// working file and saved schedule files.
//
// Rules of our reader, the same for every caller:
//   - a line "[name]" starts a section; "key=value" is an entry of the
//     section above it; lines before the first section, lines without "="
//     and lines starting with ";" carry nothing;
//   - section and key names are matched without regard to ASCII case, and
//     blanks around them are ignored;
//   - the first occurrence wins: a repeated section adds nothing, a repeated
//     key in a section is not seen;
//   - CR LF, LF and CR end a line alike;
//   - values are kept exactly as written, blanks and quotes included, so what
//     the program writes reads back unchanged; there is no length limit.
// Files are read as UTF-8 (Windows-1252 when they are not valid UTF-8) and
// written UTF-8 with CR LF line ends, atomically.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kesta {

// What NextToken gives when no delimiter is left.
inline constexpr const char* EMPTY_TOKEN_SENTINEL = "***empty***";

// A field array: element 0 is always the empty text and is not a field;
// elements 1..n are the fields.
using FieldArray = std::vector<std::string>;

// The part of the text before the first delimiter; the text keeps what follows
// the delimiter. EMPTY_TOKEN_SENTINEL (text unchanged) when there is none.
std::string NextToken(std::string& text, std::string_view delimiter);

// Cuts the text into fields at the delimiter; returns the number of fields.
// Empty fields are kept ("a||c" gives a, empty, c). An empty delimiter gives 0.
int SplitString(std::string text, std::string_view delimiter, FieldArray& fields);

// One parsed INI file. Parse once, then ask for as many values as needed.
class IniDocument {
public:
    IniDocument() = default;

    // Parses text already decoded to UTF-8.
    static IniDocument Parse(std::string_view text);

    // Reads and parses a file; nothing when it cannot be read (missing, a
    // folder, no right to read).
    static std::optional<IniDocument> Load(const std::string& path);

    bool HasSection(std::string_view section) const;

    // The value of the key, nothing when the section or key is missing.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    // The value of the key, empty when missing.
    std::string Value(std::string_view section, std::string_view key) const;

    // The key names of the section in file order, each name once.
    std::vector<std::string> Keys(std::string_view section) const;

    // Stores a value: replaces the key's value, adds the key at the end of its
    // section, or adds the section at the end of the document. Other lines are
    // kept as they were. Line breaks in the value become blanks, so the value
    // stays on its line.
    void Set(std::string_view section, std::string_view key, std::string_view value);

    // The document as text, every line ended by CR LF.
    std::string Text() const;

    // Writes Text() atomically; false when the file could not be written (a
    // read-only file is left alone).
    bool Save(const std::string& path) const;

private:
    struct Entry {
        std::string key;    // as written, blanks trimmed
        std::string value;  // verbatim
        std::size_t line;   // index into lines_
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;                          // first occurrence of each key only
        std::unordered_map<std::string, std::size_t> index;  // upper-cased key -> entry
        std::size_t lastLine = 0;                            // header or last entry line of the section
    };

    const Section* FindSection(std::string_view name) const;
    void InsertLine(std::size_t at, std::string line);

    std::vector<std::string> lines_;
    std::vector<Section> sections_;  // first occurrence of each name only
};

// Reads one value from a file: empty when the file, section or key is missing.
std::string ReadIniValue(const std::string& path, std::string_view section, std::string_view key);

// The key names of a section into the key array (filled like a field array);
// returns their count, 0 when the file or section is missing or empty.
int GetIniKeys(const std::string& path, std::string_view section, FieldArray& keys);

// Stores one value into a file, creating the key, the section or the file when
// missing. The file is rewritten atomically and keeps its permissions; a
// read-only file is not changed. Returns whether the value was stored.
bool WriteIniValue(const std::string& path, std::string_view section, std::string_view key, std::string_view value);

}  // namespace kesta
