#include "core/schedule_file.h"

#include "core/startup.h"
#include "core/title_keys.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/calendar.h"
#include "core/convert.h"
#include "core/display_names.h"
#include "core/hub_window.h"
#include "core/ini.h"
#include "core/log.h"
#include "core/text_file.h"
#include "core/text_utils.h"
#include "core/utf8.h"
#include "core/version_value.h"
#include "platform/services.h"

namespace kesta {

namespace {

// The file format names the weekdays in English whatever the tables hold.
constexpr std::array<const char*, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

std::string ShiftSection(int weekday)
{
    return std::string(kWeekdays[static_cast<std::size_t>(weekday)]) + " Shifts";
}

constexpr const char* DEFAULT_PRINTER_FORMAT = "111000";

int MonthLength(int month, int year)
{
    static constexpr std::array<int, 13> kDays = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2 && IsLeapYear(year)) return 29;
    return kDays[static_cast<std::size_t>(month)];
}

// ---- Writer ----

// Keeps the writer's line structure whatever the tables hold, so that the
// file always reads back whole: a line break inside a value would start a new
// line, any other control character has no place in a text file the reader
// takes as one, and a "|" inside one field of a joined value would shift
// every field after it.
class ValueGuard {
public:
    std::string Field(std::string_view v) { return Clean(v, true); }
    std::string Single(std::string_view v) { return Clean(v, false); }
    int replaced = 0;

private:
    std::string Clean(std::string_view v, bool field)
    {
        if (!(field ? BreaksFileField(v) : HoldsControlCharacter(v))) return std::string(v);
        ++replaced;
        std::string out = BlankControlCharacters(v);
        if (field) std::replace(out.begin(), out.end(), '|', '/');
        return out;
    }
};

// The file's text, built in one buffer: an entry is the key, "=" and its
// fields joined by "|", numbers written straight into the buffer.
class Lines {
public:
    explicit Lines(std::size_t expected) : buf_(expected, '\0') {}
    void Add(std::string_view a)
    {
        Write(a);
        Write("\r\n");
    }
    template <class Key, class... Fields>
    void Entry(const Key& key, const Fields&... fields)
    {
        Put(key);
        *Room(1) = '=';
        bool first = true;
        ((first ? void(first = false) : void(*Room(1) = '|'), Put(fields)), ...);
        Write("\r\n");
    }
    std::string Take()
    {
        buf_.resize(used_);
        return std::move(buf_);
    }

private:
    char* Room(std::size_t n)
    {
        if (used_ + n > buf_.size()) buf_.resize(std::max(buf_.size() * 2, used_ + n));
        char* at = buf_.data() + used_;
        used_ += n;
        return at;
    }
    void Write(std::string_view v)
    {
        if (!v.empty()) std::memcpy(Room(v.size()), v.data(), v.size());
    }
    template <class T>
    void Put(const T& v)
    {
        if constexpr (std::is_integral_v<T>) {
            char digits[24];
            Write(std::string_view(
                digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, v).ptr - digits)));
        } else {
            Write(std::string_view(v));
        }
    }

    std::string buf_;
    std::size_t used_ = 0;
};

std::string VersionText(const WorkingState& s)
{
    return NumberText(s.gVersionMajor) + "." + NumberText(s.gVersionMinor) + "." + NumberText(s.gVersionRevision);
}

std::string MonthOrYearText(int v)
{
    return v == 0 ? std::string() : NumberText(v);
}

// ---- Reader ----

// WholeIn for a text that is not plain digits.
std::optional<int> WholeInConverted(std::string_view text, int lo, int hi)
{
    const auto v = StrictNumber(text);
    if (!v || !std::isfinite(*v) || *v < lo - 1.0 || *v > hi + 1.0) return std::nullopt;
    const long long r = BankersRound(*v);
    if (r < lo || r > hi) return std::nullopt;
    return static_cast<int>(r);
}

// A whole number from a field: the text a number (blanks around allowed, a
// fraction rounded), inside lo..hi.
inline std::optional<int> WholeIn(std::string_view text, int lo, int hi)
{
    // Plain digits, nearly every number the writer makes, need no conversion
    // of a decimal fraction.
    if (!text.empty() && text.size() <= 9) {
        int n = 0;
        std::size_t i = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) n = n * 10 + (text[i] - '0');
        if (i == text.size()) {
            if (n < lo || n > hi) return std::nullopt;
            return n;
        }
    }
    return WholeInConverted(text, lo, hi);
}

// The number a field begins with, rounded, inside lo..hi.
std::optional<int> LeadingIn(std::string_view text, int lo, int hi)
{
    const double v = LeadingNumber(text);
    if (!std::isfinite(v) || v < lo - 1.0 || v > hi + 1.0) return std::nullopt;
    const long long r = BankersRound(v);
    if (r < lo || r > hi) return std::nullopt;
    return static_cast<int>(r);
}

// What the reader sees of a file: every control character but the line ends
// becomes a blank, so that no value it reads brings one into the state (and
// from there into the log, the reports and the exports). A file with LF line
// ends (CR LF ones included) ends no line with a CR alone: one there was typed
// into a value by hand and is a blank like the rest. Only a file without any
// LF ends its lines with CR. True when the text held a control character
// other than a tab or a line end: binary bytes, never typed into a value.
bool BlankControlsKeepingLines(std::string& text)
{
    const bool lfLines = text.find('\n') != std::string::npos;
    bool binary = false;
    const auto control = [&](std::size_t i) {
        char& c = text[i];
        if (c == '\n') return;
        if (c != '\t' && c != '\r') binary = true;
        if (c == '\r' && (!lfLines || (i + 1 < text.size() && text[i + 1] == '\n'))) return;
        c = ' ';
    };
    std::size_t i = 0;
    // Eight bytes at a time, going only to the control characters (nearly
    // always the line ends) among them.
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ONES = 0x0101010101010101ULL, HIGH = 0x8080808080808080ULL;
        for (; i + 8 <= text.size(); i += 8) {
            std::uint64_t x;
            std::memcpy(&x, text.data() + i, 8);
            // High bit of each byte below 0x20, and of each byte 0x7F.
            const std::uint64_t below = ~((x | HIGH) - 0x20 * ONES) & ~x & HIGH;
            const std::uint64_t del = x ^ (0x7F * ONES);
            const std::uint64_t isDel = ~(((del & ~HIGH) + ~HIGH) | del | ~HIGH);
            for (std::uint64_t found = below | isDel; found != 0; found &= found - 1)
                control(i + static_cast<std::size_t>(std::countr_zero(found)) / 8);
        }
    }
    for (; i < text.size(); ++i)
        if (IsControlCharacter(text[i])) control(i);
    return binary;
}

// A file's text as the reader takes it, blanked and parsed once, with what
// the reader had to repair (see WorkingFileDamage).
struct ReaderText {
    IniDocument doc;
    std::string damage;
};

ReaderText ParseForReader(std::string text)
{
    const bool empty = text.find_first_not_of(" \t\r\n") == std::string::npos;
    // The writer writes no control character but its line ends; a hand edit
    // may leave a tab or a stray CR, which the reader takes as blanks.
    const bool binary = BlankControlsKeepingLines(text);
    IniParseNotes notes;
    ReaderText out{IniDocument::FromText(std::move(text), &notes), {}};
    if (empty) return out;
    std::vector<const char*> found;
    if (binary) found.push_back("it holds NUL or other binary bytes");
    // Lines the reader cannot take: no section above them, a header without
    // its "]", an entry without "=" or key.
    if (notes.strayLines > 0) found.push_back("lines are cut");
    // The writer writes [Agents] first and [Settings] last, or (when it
    // gives a missing file its default print settings) the titles alone: a
    // file with only one of the two lost its beginning or its end.
    if (out.doc.HasSection("Agents") != out.doc.HasSection("Settings")) found.push_back("sections are missing");
    for (const char* f : found) out.damage += (out.damage.empty() ? "" : ", ") + std::string(f);
    return out;
}

// The sections of a working file, one of which the reader must find in a file
// to have anything to read.
bool IsWorkingFileSection(std::string_view name)
{
    static constexpr std::array<const char*, 7> kOthers = {"Agents",       "Holidays", "Noted Days", "Vacations",
                                                           "Restrictions", "Titles",   "Settings"};
    for (const char* other : kOthers)
        if (EqualsNoCase(name, other)) return true;
    for (int d = 0; d <= 6; ++d)
        if (EqualsNoCase(name, ShiftSection(d))) return true;
    return false;
}

void Refuse()
{
    MsgBox(WrapMessage(SCHEDULE_FILE_REFUSED_MESSAGE), MSG_OK_ONLY | MSG_CRITICAL);
}

// The file's text; `expected` is the room to start with.
std::string BuildScheduleFileText(WorkingState& s, bool named, std::size_t expected, ValueGuard& guard)
{
    Lines out(expected);
    const int agents = std::max(0, s.gAgentCount);
    const int days = std::clamp(s.DaysInWorkingMonth(), 0, MAX_DAY);

    s.gHasVacations = s.gHasRestrictions = s.gHasHolidays = s.gHasNotedDays = 0;

    out.Add("[Agents]");
    for (int i = 1; i <= agents; ++i)
        out.Entry(i, guard.Field(s.gAgentLastName(i)), guard.Field(s.gAgentFirstName(i)),
                  guard.Field(s.gAgentEmail(i)));
    out.Add("");

    for (int d = 0; d <= 6; ++d) {
        out.Add("[" + ShiftSection(d) + "]");
        const int shifts = std::clamp(s.gShiftCount(d), 0, MAX_SHIFT);
        for (int sh = 1; sh <= shifts; ++sh) out.Entry(sh, guard.Field(s.gShiftText(d, sh)), s.gShiftStaff(d, sh) + 1);
        out.Add("");
    }

    out.Add("[Holidays]");
    for (int d = 1; d <= days; ++d)
        if (s.gHolidayFlag(d) == 1) {
            out.Entry(d, guard.Single(s.gHolidayName(d)));
            s.gHasHolidays = 1;
        }
    out.Add("");

    out.Add("[Noted Days]");
    for (int d = 1; d <= days; ++d)
        if (s.gNotedDayFlag(d) == 1) {
            out.Entry(d, guard.Single(s.gNotedDayText(d)));
            s.gHasNotedDays = 1;
        }
    out.Add("");

    out.Add("[Vacations]");
    long running = 0;
    for (int a = 1; a <= agents; ++a)
        for (int d = 1; d <= days; ++d)
            if (s.gVacation(d, a) == 1) out.Entry(++running, a, d);
    if (running > 0) s.gHasVacations = 1;
    out.Add("");

    out.Add("[Restrictions]");
    running = 0;
    for (int a = 1; a <= agents; ++a)
        for (int w = 0; w <= 6; ++w)
            for (int sh = 0; sh <= MAX_SHIFT; ++sh)
                if (s.gRestriction(w, sh, a) == 1) out.Entry(++running, a, w, sh);
    if (running > 0) s.gHasRestrictions = 1;
    out.Add("");

    out.Add("[Titles]");
    for (const auto& t : kTitleKeys) out.Entry(t.key, guard.Single(s.*(t.value)));
    out.Add("");

    const std::string version = VersionText(s);
    s.gPrinterFormat.clear();
    for (int box : s.gPrintBoxes) s.gPrinterFormat += static_cast<char>('0' + std::clamp(box, 0, 9));

    out.Add("[Settings]");
    out.Entry("Version", version);
    out.Entry("Current Month", MonthOrYearText(s.gCurrentMonth));
    out.Entry("Current Year", MonthOrYearText(s.gCurrentYear));
    out.Entry("Printer Format", s.gPrinterFormat);
    out.Entry("Scheduling Engine", NumberText(s.gSchedulingEngine));

    if (named) {
        out.Add("");
        out.Add("[Schedule]");
        running = 0;
        for (int d = 1; d <= days; ++d) {
            const int w = s.WeekdayOfDay(d);
            const int shifts = std::clamp(s.gShiftCount(w), 0, MAX_SHIFT);
            for (int sh = 1; sh <= shifts; ++sh) {
                const int slots = std::min(s.gShiftStaff(w, sh), MAX_SLOT);
                for (int k = 0; k <= slots; ++k) out.Entry(++running, d, sh, k, guard.Field(s.gSchedule(d, sh, k)));
            }
        }
    }

    return out.Take();
}

// "<name>.<tag>-<date>-<time><extension>" beside the file, numbered when a
// file of that name is already there.
std::string KeptAsideName(const std::string& path, const std::string& tag)
{
    const LocalDateTime t = Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    const std::filesystem::path p(path);
    const std::string base = (p.parent_path() / p.stem()).string() + "." + tag + "-" + stamp;
    std::string name = base + p.extension().string();
    for (int n = 2; std::filesystem::exists(name); ++n) name = base + "-" + std::to_string(n) + p.extension().string();
    return name;
}

// Before the working file is first written over, a copy of the damaged file
// the reader repaired is kept beside it, and the person told where. False
// (with the reason) when no copy could be made: the file is then not written
// over, so that the only evidence of what it held is never lost.
bool KeepDamagedWorkingFile(WorkingState& s, std::string& why)
{
    if (s.gDamagedWorkingFile.empty()) return true;
    const std::string& path = s.gIniFile;
    const std::string damage = WorkingFileDamage(DecodeTextBytes(s.gDamagedWorkingFile));
    std::string copyWhy;
    const std::string kept = KeepCopyBeside(path, s.gDamagedWorkingFile, "damaged", copyWhy);
    if (kept.empty()) {
        why = "a copy of the damaged file could not be kept first (" + copyWhy + ")";
        return false;
    }
    s.gDamagedWorkingFile.clear();
    WriteLog(s, "The damaged working file " + path + " was kept as " + kept + " before it was saved over");
    MsgBox(WrapMessage("The working file " + path + " was damaged (" + (damage.empty() ? "it was repaired" : damage) +
                       ") and was read as far as it could be.  Before Kesta saves over it, its original content has "
                       "been kept as " +
                       kept + "."),
           MSG_OK_ONLY | MSG_EXCLAMATION);
    return true;
}

// A failed save of the working file, and why: told once, at the first save
// that fails. The edits after it are kept in memory, and each would fail the
// same way, so nobody is told again until a save works (and closing the
// program asks while none has). False.
bool WorkingFileNotSaved(WorkingState& s, const std::string& why)
{
    const std::string& path = s.gIniFile;
    WriteLog(s, "Could not save " + path + ": " + why);
    const bool first = !s.gWorkingFileSaveFailed;
    // Set before the message: a save the message's wait lets run is no first.
    s.gWorkingFileSaveFailed = true;
    s.gWorkingFileSaveError = why;
    if (first) MsgBox(WrapMessage(WorkingFileNotSavedMessage(s)), MSG_OK_ONLY | MSG_EXCLAMATION);
    return false;
}

// Every save of the working file ends here; `why` is set when it fails.
bool SaveWorkingFile(WorkingState& s, const std::string& text, std::string& why)
{
    const std::string& path = s.gIniFile;
    if (path.empty()) {
        // A state no program runs on (no working file was ever set).
        WriteLog(s, "Could not save the working file: none is set");
        why = "no working file is set";
        return false;
    }
    if (KeepDamagedWorkingFile(s, why)) {
        // A file that already holds the text loses nothing when it cannot be
        // written: a read-only file or a full disk then fails no save.
        if (ReadFileBytes(path) != text) {
            int error = 0;
            const WriteResult result = WriteFileAtomic(path, text, error);
            if (result != WriteResult::Ok) why = WriteFailureReason(path, result, error);
        }
    }
    if (!why.empty()) return WorkingFileNotSaved(s, why);
    if (s.gWorkingFileSaveFailed) WriteLog(s, "The working file " + path + " was saved again");
    s.gWorkingFileSaveFailed = false;
    s.gWorkingFileSaveError.clear();
    WriteVersionValue(s, VersionText(s));
    return true;
}

}  // namespace

std::string WorkingFileNotSavedMessage(const WorkingState& s)
{
    return "Your changes could not be saved in the working file " + s.gIniFile + ": " + s.gWorkingFileSaveError +
           ".  They are kept while the program runs, and saved with your next change once the file can be written "
           "again.  You are not told again for each change; before the program closes you are asked what to do with "
           "them.";
}

std::string ScheduleNotSavedMessage(const std::string& name, const std::string& why)
{
    return "The kesta schedule could not be saved as " + name + ": " + why +
           ".  Please choose a folder you may write to, or another name.";
}

std::string KeepCopyBeside(const std::string& path, const std::string& bytes, const std::string& tag, std::string& why)
{
    const std::string kept = KeptAsideName(path, tag);
    // The copy holds what the file holds (names, addresses): it is no easier
    // to read than the file itself.
    std::optional<mode_t> mode;
    struct stat original {};
    if (::stat(path.c_str(), &original) == 0) mode = original.st_mode & 0777;
    int error = 0;
    const WriteResult result = WriteFileAtomic(kept, bytes, error, mode);
    if (result == WriteResult::Ok) return kept;
    why = WriteFailureReason(kept, result, error);
    return {};
}

std::string WorkingFileDamage(std::string_view text)
{
    return ParseForReader(std::string(text)).damage;
}

std::string ScheduleFileText(WorkingState& s, bool named)
{
    ValueGuard guard;
    return BuildScheduleFileText(s, named, 1 << 16, guard);
}

bool SaveSchedule(WorkingState& s, const std::string& name)
{
    std::string why;
    return SaveSchedule(s, name, why);
}

bool SaveSchedule(WorkingState& s, const std::string& name, std::string& why)
{
    why.clear();
    const bool named = !name.empty();
    const std::string path = named ? name : s.gIniFile;
    try {
        ValueGuard guard;
        // The new file is about as long as the one it replaces.
        struct stat old {};
        std::string text = BuildScheduleFileText(s, named,
                                                 ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)
                                                     ? static_cast<std::size_t>(old.st_size) + 4096
                                                     : 1 << 16,
                                                 guard);
        if (guard.replaced > 0)
            WriteLog(s, "Replaced control characters or field separators in " + NumberText(guard.replaced) +
                            " values written to " + path);

        if (!named) return SaveWorkingFile(s, text, why);
        int error = 0;
        const WriteResult result = WriteFileAtomic(path, text, error);
        if (result != WriteResult::Ok) {
            why = WriteFailureReason(path, result, error);
            WriteLog(s, "Could not save " + path + ": " + why);
            return false;
        }
        WriteVersionValue(s, VersionText(s));
        return true;
    } catch (const std::bad_alloc&) {
        // The text of the month did not fit into the memory left: nothing
        // was written, and the old file is as it was. What the text held is
        // freed by now, so there is room again to say so.
        why = WriteErrorReason(ENOMEM);
        if (!named) return WorkingFileNotSaved(s, why);
        WriteLog(s, "Could not save " + path + ": " + why);
        return false;
    }
}

namespace {

// ---- The reader, section by section ----

// The fields of one value, taken apart again for each entry.
using Fields = std::vector<std::string_view>;

struct FileMonth {
    int month = 0;
    int year = 0;
};

// The month a saved schedule file brings; nothing when the file is refused:
// its version is not "4.0.*", or it names no valid month and year. All that
// can refuse a file is decided here, before the state changes.
std::optional<FileMonth> AcceptedFileMonth(const IniDocument& doc)
{
    const auto version = doc.Find("Settings", "Version");
    const auto month = WholeIn(doc.Value("Settings", "Current Month"), 1, 12);
    const auto year = WholeIn(doc.Value("Settings", "Current Year"), 1000, 9999);
    if (!version || version->rfind("4.0.", 0) != 0 || !month || !year) return std::nullopt;
    return FileMonth{*month, *year};
}

// Days a mark may fall on: those of the file's month, or of the month the
// working file was saved in (any day of a month when it names none).
int MarkableDays(const IniDocument& doc, const std::optional<FileMonth>& fileMonth)
{
    if (fileMonth) return MonthLength(fileMonth->month, fileMonth->year);
    const auto m = WholeIn(doc.Value("Settings", "Current Month"), 1, 12);
    const auto y = WholeIn(doc.Value("Settings", "Current Year"), 1000, 9999);
    return m && y ? MonthLength(*m, *y) : MAX_DAY;
}

// The agents, with every table sized by them emptied for the new count, and
// the month's marks cleared.
void ReadAgents(WorkingState& s, const IniDocument& doc, Fields& f)
{
    s.gAgentCount = static_cast<int>(std::min<std::size_t>(doc.KeyCount("Agents"), 1u << 30));
    s.ResetAgentTables();
    s.ResetRestrictions();
    s.ResetVacations();
    s.ClearDayMarks();
    s.gHasVacations = s.gHasRestrictions = s.gHasHolidays = s.gHasNotedDays = 0;
    doc.ForEachCounted("Agents", [&](std::size_t i, std::string_view value) {
        const int n = SplitView(value, "|", f);
        if (n >= 2) {
            s.gAgentLastName.Set(std::string(f[1]), i);
            s.gAgentFirstName.Set(std::string(f[2]), i);
        }
        if (n >= 3) s.gAgentEmail.Set(std::string(f[3]), i);
    });
    BuildAgentDisplayNames(s);
}

// The weekly pattern: each weekday's shifts, "time|agents on the shift".
void ReadWeekdayShifts(WorkingState& s, const IniDocument& doc, Fields& f)
{
    for (int d = 0; d <= 6; ++d) {
        const std::string section = ShiftSection(d);
        const auto count = std::min<std::size_t>(doc.KeyCount(section), MAX_SHIFT);
        s.gShiftCount.Set(static_cast<int>(count), d);
        doc.ForEachCounted(section, [&](std::size_t sh, std::string_view value) {
            if (sh > count) return;
            const int n = SplitView(value, "|", f);
            s.gShiftText.Set(std::string(f[1]), d, sh);
            int staff = 0;
            if (n >= 2) {
                const double agentsOnShift = LeadingNumber(f[2]);
                if (std::isfinite(agentsOnShift) && agentsOnShift > 0)
                    staff = static_cast<int>(
                        std::clamp<long long>(BankersRound(std::min(agentsOnShift, 100.0)) - 1, 0, MAX_SLOT));
            }
            s.gShiftStaff.Set(staff, d, sh);
        });
    }
}

// Restrictions: counted keys, each "agent|weekday|shift".
void ReadRestrictions(WorkingState& s, const IniDocument& doc, Fields& f)
{
    doc.ForEachCounted("Restrictions", [&](std::size_t, std::string_view value) {
        if (SplitView(value, "|", f) != 3) return;
        const auto a = WholeIn(f[1], 1, s.gAgentCount);
        const auto w = WholeIn(f[2], 0, 6);
        const auto sh = WholeIn(f[3], 0, MAX_SHIFT);
        if (!a || !w || !sh) return;
        s.gRestriction.Set(1, *w, *sh, *a);
        s.gHasRestrictions = 1;
    });
}

// Holidays or noted days: the key is the day, the value its text.
void ReadMarkedDays(const IniDocument& doc, std::string_view section, int maxDay, Table1<int>& flag,
                    Table1<std::string>& text, int& present)
{
    doc.ForEachEntry(section, [&](std::string_view key, std::string_view value) {
        const auto day = WholeIn(key, 1, maxDay);
        if (!day) return;
        flag.Set(1, *day);
        text.Set(std::string(value), *day);
        present = 1;
    });
}

// Vacations: every key, each "agent|day".
void ReadVacations(WorkingState& s, const IniDocument& doc, int maxDay, Fields& f)
{
    doc.ForEachEntry("Vacations", [&](std::string_view, std::string_view value) {
        if (SplitView(value, "|", f) != 2) return;
        const auto a = WholeIn(f[1], 1, s.gAgentCount);
        const auto day = WholeIn(f[2], 1, maxDay);
        if (!a || !day) return;
        s.gVacation.Set(1, *day, *a);
        s.gHasVacations = 1;
    });
}

// Titles and settings, as texts; the engine as the number its text begins with.
void ReadTitlesAndSettings(WorkingState& s, const IniDocument& doc)
{
    for (const auto& t : kTitleKeys) s.*(t.value) = doc.Value("Titles", t.key);
    s.gSavedMonth = doc.Value("Settings", "Current Month");
    s.gSavedYear = doc.Value("Settings", "Current Year");
    s.gPrinterFormat = doc.Value("Settings", "Printer Format");
    const auto engine = LeadingIn(doc.Value("Settings", "Scheduling Engine"), ENGINE_SMART_RANDOM, ENGINE_SERIAL_MIXED);
    s.gSchedulingEngine = engine ? *engine : ENGINE_SMART_RANDOM;
}

// Missing print settings take their defaults (not in the wizard, which hands
// them on as they are). The defaults given.
std::vector<const TitleDefault*> GivePrintDefaults(WorkingState& s)
{
    std::vector<const TitleDefault*> given;
    if (IsWizardName(s.gExeName)) return given;
    for (const auto& d : kTitleDefaults) {
        std::string& v = s.*(d.value);
        const bool missing = v.empty() || (d.value == &WorkingState::gTearsheetFontsize && StrictNumber(v) == 0.0);
        if (!missing) continue;
        v = d.text;
        given.push_back(&d);
    }
    return given;
}

// The report and export boxes from "Printer Format".
void ReadReportBoxes(WorkingState& s)
{
    auto boxes = SplitCodePoints(s.gPrinterFormat);
    if (boxes.size() != s.gPrintBoxes.size()) {
        s.gPrinterFormat = DEFAULT_PRINTER_FORMAT;
        boxes = SplitCodePoints(s.gPrinterFormat);
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const std::string& c = boxes[i];
        if (c == "0" || c == "1" || c == "2") s.gPrintBoxes[i] = c[0] - '0';
    }
}

// A saved schedule file's grid: counted keys, each "day|shift|slot|name".
void ReadScheduleGrid(WorkingState& s, const IniDocument& doc, int maxDay, Fields& f)
{
    s.gSchedule.Reset();
    doc.ForEachCounted("Schedule", [&](std::size_t, std::string_view value) {
        if (SplitView(value, "|", f) != 4) return;
        const auto day = LeadingIn(f[1], 1, maxDay);
        const auto sh = LeadingIn(f[2], 1, MAX_SHIFT);
        const auto slot = LeadingIn(f[3], 0, MAX_SLOT);
        if (!day || !sh || !slot) return;
        s.gSchedule.Set(std::string(f[4]), *day, *sh, *slot);
    });
    s.gScheduleExists = 1;
}

// The reader: the state from a file's parsed text (ParseForReader), and
// nothing else: no message, no window, no file. False for a saved schedule
// file that is refused, with the state unchanged. `defaulted` gets the print
// settings that were missing and took their defaults.
bool ReadScheduleDocument(WorkingState& s, const IniDocument& doc, bool named,
                          std::vector<const TitleDefault*>& defaulted)
{
    std::optional<FileMonth> fileMonth;
    if (named && !(fileMonth = AcceptedFileMonth(doc))) return false;
    const int maxDay = MarkableDays(doc, fileMonth);

    Fields f;
    ReadAgents(s, doc, f);
    ReadWeekdayShifts(s, doc, f);
    ReadRestrictions(s, doc, f);
    ReadMarkedDays(doc, "Holidays", maxDay, s.gHolidayFlag, s.gHolidayName, s.gHasHolidays);
    ReadVacations(s, doc, maxDay, f);
    ReadMarkedDays(doc, "Noted Days", maxDay, s.gNotedDayFlag, s.gNotedDayText, s.gHasNotedDays);
    ReadTitlesAndSettings(s, doc);
    if (fileMonth) {
        s.gCurrentMonth = fileMonth->month;
        s.gCurrentYear = fileMonth->year;
        ComputeMonthLayout(s);
    }
    defaulted = GivePrintDefaults(s);
    ReadReportBoxes(s);
    if (named) ReadScheduleGrid(s, doc, maxDay, f);
    return true;
}

// What a load does around the reader: a refused file is told, the hub's
// engine list shows the loaded engine, and a working file gets the print
// settings it lacked written back into it (it is rewritten whole at the next
// save anyway); a schedule file the user opens is never written to.
bool TakeDocument(WorkingState& s, IniDocument& doc, const std::string& path, bool named)
{
    std::vector<const TitleDefault*> defaulted;
    if (!ReadScheduleDocument(s, doc, named, defaulted)) {
        Refuse();
        return false;
    }
    // Whatever was picked there before: Generate runs what the list shows and
    // the calendar view takes its controls from it.
    Hub().ChooseEngine(s.gSchedulingEngine);
    if (named || defaulted.empty() || path.empty()) return true;
    for (const TitleDefault* d : defaulted) doc.Set("Titles", d->key, d->text);
    std::string why;
    if (!KeepDamagedWorkingFile(s, why) || WriteFileAtomic(path, doc.Text()) != WriteResult::Ok)
        WriteLog(s, "Could not write the default print settings into " + path);
    return true;
}

// The file's text, read and parsed for the reader; nothing when it cannot be
// read, or when it does not fit into the memory the program can have (the
// parsed text takes more than the file's bytes).
std::optional<IniDocument> ReadDocument(const std::string& path)
{
    try {
        auto text = ReadTextFile(path);
        if (!text) return std::nullopt;
        return ParseForReader(std::move(*text)).doc;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace

bool LoadSchedule(WorkingState& s, const std::string& name)
{
    const bool named = !name.empty();
    const std::string path = named ? name : s.gIniFile;
    IniDocument doc;
    if (named) {
        auto read = ReadDocument(path);
        if (!read) {
            Refuse();
            return false;
        }
        doc = std::move(*read);
    } else if (FileExists(path)) {
        std::optional<std::string> bytes;
        std::optional<ReaderText> read;
        try {
            bytes = ReadFileBytes(path);
            // One parse gives both what the reader reads and what it repairs.
            if (bytes) read = ParseForReader(DecodeTextBytes(*bytes));
        } catch (const std::bad_alloc&) {
            read.reset();
        }
        if (!read) {
            WriteLog(s, "Could not read " + path);
            return false;
        }
        // What the reader repairs here is lost from the file at its next
        // save: the bytes are held until a copy of them is kept.
        s.gDamagedWorkingFile = read->damage.empty() ? std::string() : std::move(*bytes);
        if (!read->damage.empty()) WriteLog(s, "The working file " + path + " is damaged: " + read->damage);
        doc = std::move(read->doc);
    } else if (path.empty() || FolderExists(path)) {
        WriteLog(s, "Could not read " + (path.empty() ? std::string("the working file") : path));
        return false;
    } else {
        s.gDamagedWorkingFile.clear();  // no working file yet: an empty configuration
    }
    if (!TakeDocument(s, doc, path, named)) return false;
    // The state is what the working file holds again: nothing is left to lose.
    if (!named) {
        s.gWorkingFileSaveFailed = false;
        s.gWorkingFileSaveError.clear();
    }
    return true;
}

bool ReaderCanUseWorkingFile(std::string text)
{
    // An empty file is an empty configuration, with nothing in it to lose.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return true;
    BlankControlsKeepingLines(text);
    for (const std::string& name : SectionNames(text))
        if (IsWorkingFileSection(name)) return true;
    return false;
}

std::string KeepAsideUnreadableWorkingFile(WorkingState& s)
{
    const std::string& path = s.gIniFile;
    if (!FileExists(path)) return {};
    // Only a file the reader can make nothing of goes: one it cannot open (or
    // hold in memory), or one without any of its sections. Anything it can
    // read is read, a stray control character in a value or a malformed
    // entry included.
    try {
        if (auto text = ReadTextFile(path); text && ReaderCanUseWorkingFile(std::move(*text))) return {};
    } catch (const std::bad_alloc&) {
        // Too large to be held in memory: it cannot be read either.
    }

    const std::string kept = KeptAsideName(path, "unreadable");
    std::error_code error;
    std::filesystem::rename(path, kept, error);
    if (error) {
        WriteLog(s, "Could not keep the unreadable working file " + path + " aside: " + error.message());
        MsgBox(WrapMessage("The working file " + path +
                           " cannot be read as a Kesta working file, and it could not be moved aside.  Kesta starts "
                           "with an empty configuration; please move the file yourself before you change anything."),
               MSG_OK_ONLY | MSG_CRITICAL);
        return {};
    }
    WriteLog(s, "The working file " + path + " could not be read; kept as " + kept);
    MsgBox(WrapMessage("The working file " + path + " cannot be read as a Kesta working file.  It has been kept as " +
                       kept + ", and Kesta starts with an empty configuration."),
           MSG_OK_ONLY | MSG_CRITICAL);
    return kept;
}

bool LoadScheduleText(WorkingState& s, std::string text, const std::string& path, bool named)
{
    IniDocument doc = ParseForReader(std::move(text)).doc;
    return TakeDocument(s, doc, path, named);
}

bool ReadScheduleFileQuietly(WorkingState& into, const std::string& path)
{
    std::vector<const TitleDefault*> defaulted;
    const std::optional<IniDocument> doc = ReadDocument(path);
    return doc && ReadScheduleDocument(into, *doc, true, defaulted);
}

}  // namespace kesta
