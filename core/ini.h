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
//   - CR LF, LF and CR end a line alike, but in a file with LF line ends a
//     CR alone is a character of its line (a value edited by hand), not an
//     end;
//   - values are kept exactly as written, blanks and quotes included, so what
//     the program writes reads back unchanged; there is no length limit.
// Files are read as UTF-8 (Windows-1252 when they are not valid UTF-8) and
// written UTF-8 with CR LF line ends, atomically.
#pragma once

#include <cstdint>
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

// The same fields as views into the text, for readers that take many values
// apart (element 0 is the empty view, as in a field array).
int SplitView(std::string_view text, std::string_view delimiter, std::vector<std::string_view>& fields);

// What a parse passed over, for a reader that tells the person its file needed
// repair: lines that are neither blank, a comment, a section header nor an
// entry ("key=value" with a key) below some header. A header cut short (no
// "]") counts, and counts as a header for the lines below it.
struct IniParseNotes {
    std::size_t strayLines = 0;
};

// One parsed INI file. Parse once, then ask for as many values as needed.
class IniDocument {
public:
    IniDocument() = default;

    // Parses text already decoded to UTF-8.
    static IniDocument Parse(std::string_view text);

    // The same, taking the text over instead of copying it; with notes, also
    // counts what the parse passed over.
    static IniDocument FromText(std::string text, IniParseNotes* notes = nullptr);

    // Reads and parses a file; nothing when it cannot be read (missing, a
    // folder, no right to read, too large for the memory the program can have).
    static std::optional<IniDocument> Load(const std::string& path);

    bool HasSection(std::string_view section) const;

    // The value of the key, nothing when the section or key is missing.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    // The value of the key, empty when missing.
    std::string Value(std::string_view section, std::string_view key) const;

    // The key names of the section in file order, each name once.
    std::vector<std::string> Keys(std::string_view section) const;

    // The number of keys of the section (each name once), 0 when it is missing.
    std::size_t KeyCount(std::string_view section) const;

    // Calls f(key, value) for every entry of the section in file order, the
    // first occurrence of each key only: for readers that take a whole
    // section in one pass. The views are valid until the document changes.
    template <class F>
    void ForEachEntry(std::string_view section, F&& f) const
    {
        if (const Section* sec = FindSection(section))
            for (std::size_t i = 0; i < sec->count; ++i) {
                const Entry& e = entries_[sec->first + i];
                f(View(e.key), View(e.value));
            }
    }

    // Calls f(i, value) for i = 1 up to the section's number of keys with the
    // value of the key i, whatever keys the section really has; the value is
    // empty where there is no such key.
    template <class F>
    void ForEachCounted(std::string_view section, F&& f) const
    {
        const Section* sec = FindSection(section);
        if (!sec) return;
        for (std::size_t i = 1; i <= sec->count; ++i) {
            const Entry* e = FindNumber(*sec, static_cast<std::uint32_t>(i));
            f(i, e ? View(e->value) : std::string_view());
        }
    }

    // Stores a value: replaces the key's value, adds the key at the end of its
    // section, or adds the section at the end of the document. Other lines are
    // kept as they were. Control characters in the value (line breaks among
    // them) become blanks, so the value stays on its line.
    void Set(std::string_view section, std::string_view key, std::string_view value);

    // The document as text, every line ended by CR LF.
    std::string Text() const;

    // Writes Text() atomically; false when the file could not be written (a
    // read-only file is left alone).
    bool Save(const std::string& path) const;

private:
    // A piece of text_.
    struct Span {
        std::size_t begin = 0;
        std::size_t size = 0;
    };
    struct Entry {
        Span key;          // as written, blanks trimmed
        Span value;        // verbatim
        std::size_t line;  // the line it stands on
    };
    struct Section {
        std::string name;
        // Its entries, the first occurrence of each key only, are
        // entries_[first] to entries_[first + count - 1].
        std::size_t first = 0;
        std::size_t count = 0;
        // Where each key's entry is, counted from `first`: keys that are plain
        // numbers (those of the counted and numbered sections) by their
        // number, the others by their upper-cased name.
        std::vector<std::uint32_t> byNumber;                  // number -> entry + 1, 0 for none
        std::unordered_map<std::string, std::size_t> byName;  // upper-cased key -> entry
        std::size_t lastLine = 0;                             // header or last entry line of the section
    };

    const Section* FindSection(std::string_view name) const;
    const Entry* FindEntry(const Section& sec, std::string_view key) const;
    const Entry* FindNumber(const Section& sec, std::uint32_t number) const;
    void AddEntry(std::size_t section, Entry e);
    std::string_view View(Span s) const { return std::string_view(text_).substr(s.begin, s.size); }
    Span Append(std::string_view piece);
    void MakeLines();
    void InsertLine(std::size_t at, Span line);

    std::string text_;               // the parsed text, then every line that Set wrote
    std::vector<Entry> entries_;     // the sections' entries, section after section
    std::vector<Section> sections_;  // first occurrence of each name only
    // The document's lines without their ends, made at the first change;
    // until then they are the lines of text_.
    std::vector<Span> lines_;
    bool linesMade_ = false;
};

// The names of the sections a text holds, as Parse finds them, each once in
// the order of the text; the entries are not looked at.
std::vector<std::string> SectionNames(std::string_view text);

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
