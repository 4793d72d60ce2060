/*
 * Takes over the previous program's data files, Stay.dat (standing configuration) and Vary.dat
 * (month data), into the working state and writes the working file from them.
 * SequentialFieldReader walks a text of comma- and line-separated fields. ReadStanding and
 * ReadMonth use it to parse each file whole into StandingData or MonthData, failing at the first
 * missing or non-numeric field. Nothing in the state changes until Stay.dat has been read
 * completely. ImportPreviousVersionData then copies what lies in range into the state's tables and
 * saves.
 */
#include "core/previous_version_import.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <type_traits>
#include <vector>

#include "core/calendar.h"
#include "core/convert.h"
#include "core/display_names.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/schedule_file.h"
#include "core/text_file.h"
#include "core/text_utils.h"

namespace kesta {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}
bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// What Stay.dat holds, read whole before anything in the state changes.
struct StandingData {
    // Weekday 0 to 6, shift 1 to MAX_SHIFT; staff is clamped to 0 to MAX_SLOT when read.
    struct Shift {
        int weekday, shift;
        std::string text;
        int staff;
    };
    // Kept as read; the range is checked only when restrictions are applied to the state.
    struct Restriction {
        long long agent, weekday, shift;
    };
    // The agent count, at most 1,000,000, with one name pair for each agent in file order.
    int agents = 0;
    std::vector<std::pair<std::string, std::string>> names;  // last, first
    // Already capped at MAX_SHIFT for each weekday 0 to 6.
    std::array<int, 7> shiftCounts{};
    std::vector<Shift> shifts;
    std::vector<Restriction> restrictions;
    std::array<std::string, 6> fonts;  // calendar font, copies, grid font, copies, tearsheet font, unused
};

// What Vary.dat holds.
struct MonthData {
    std::vector<std::pair<long long, std::string>> holidays;  // day, name
    std::vector<std::pair<long long, long long>> vacations;   // agent, day
    std::vector<std::pair<long long, std::string>> notes;     // day, text
    std::array<std::string, 4> titles;                        // calendar title, notes, grid title, notes
};

// A count of records that follow: a negative one means none.
std::optional<long long> Count(SequentialFieldReader& in)
{
    // A negative count becomes 0, so the loops that use it run zero times. A missing or
    // non-numeric field stays empty and fails the read.
    auto n = in.Whole();
    if (n && *n < 0) n = 0;
    return n;
}

std::optional<StandingData> ReadStanding(SequentialFieldReader& in)
{
    StandingData d;
    const auto n = Count(in);
    // A count above a million fails the whole file before any names are read.
    if (!n || *n > 1'000'000) return std::nullopt;
    d.agents = static_cast<int>(*n);
    for (int i = 0; i < d.agents; ++i) {
        auto last = in.Text();
        auto first = in.Text();
        if (!last || !first) return std::nullopt;
        d.names.emplace_back(std::move(*last), std::move(*first));
    }
    std::array<long long, 7> counts{};
    // Seven counts, for weekdays 0 to 6, come before the first shift's text.
    for (auto& c : counts) {
        const auto v = Count(in);
        if (!v) return std::nullopt;
        c = *v;
    }
    for (int w = 0; w <= 6; ++w) {
        // Every shift the file lists is read, so the fields after it stay in
        // step; only six fit into the table.
        for (long long sh = 1; sh <= counts[static_cast<std::size_t>(w)]; ++sh) {
            auto text = in.Text();
            const auto staff = in.Whole();
            if (!text || !staff) return std::nullopt;
            // With a count above MAX_SHIFT, every text and staff pair is still read, only the
            // first MAX_SHIFT are kept, and the stored count is MAX_SHIFT.
            if (sh <= MAX_SHIFT)
                d.shifts.push_back({w, static_cast<int>(sh), std::move(*text),
                                    static_cast<int>(std::clamp<long long>(*staff, 0, MAX_SLOT))});
        }
        d.shiftCounts[static_cast<std::size_t>(w)] =
            static_cast<int>(std::min<long long>(counts[static_cast<std::size_t>(w)], MAX_SHIFT));
    }
    const auto m = Count(in);
    if (!m) return std::nullopt;
    // Each restriction is a triple: agent, weekday, shift.
    for (long long i = 0; i < *m; ++i) {
        const auto a = in.Whole(), w = in.Whole(), sh = in.Whole();
        if (!a || !w || !sh) return std::nullopt;
        d.restrictions.push_back({*a, *w, *sh});
    }
    // All six fields must be present, the last one included, or the file fails.
    for (auto& f : d.fonts) {
        auto v = in.Text();
        if (!v) return std::nullopt;
        f = std::move(*v);
    }
    return d;
}

// Reads a count, then that many pairs of a whole-number key and a second field. The second field
// is text or a number, chosen at compile time by T. On failure, out may hold some pairs already;
// the caller then throws the whole MonthData away.
template <class T>
bool ReadPairs(SequentialFieldReader& in, std::vector<std::pair<long long, T>>& out)
{
    const auto n = Count(in);
    if (!n) return false;
    for (long long i = 0; i < *n; ++i) {
        const auto key = in.Whole();
        if (!key) return false;
        if constexpr (std::is_same_v<T, std::string>) {
            auto v = in.Text();
            if (!v) return false;
            out.emplace_back(*key, std::move(*v));
        } else {
            const auto v = in.Whole();
            if (!v) return false;
            out.emplace_back(*key, *v);
        }
    }
    return true;
}

std::optional<MonthData> ReadMonth(SequentialFieldReader& in)
{
    MonthData d;
    // File order: holidays, vacations (agent, day) and noted days, then four titles. The first
    // failure stops the rest.
    if (!ReadPairs(in, d.holidays) || !ReadPairs(in, d.vacations) || !ReadPairs(in, d.notes)) return std::nullopt;
    for (auto& t : d.titles) {
        auto v = in.Text();
        if (!v) return std::nullopt;
        t = std::move(*v);
    }
    return d;
}

// The file of that name in the folder; the old program's files may come over
// with their names in any case.
std::optional<std::string> FindDataFile(const std::string& folder, const std::string& name)
{
    // The exact name is tried first, then a case-insensitive scan of the folder. A folder that
    // cannot be listed yields nothing. If several names differ only in case, the scan order
    // decides which one wins.
    const std::string exact = JoinPath(folder, name);
    if (FileExists(exact)) return exact;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        if (EqualsNoCase(candidate, name) && FileExists(it->path().string())) return it->path().string();
    }
    return std::nullopt;
}

bool InRange(long long v, long long lo, long long hi)
{
    return v >= lo && v <= hi;
}

}  // namespace

// After a field: skips blanks and anything else up to a comma or line end, then consumes one comma
// or one line end, taking CR LF as one. For example, `"Smith" x,` ends at the character after the
// comma.
void SequentialFieldReader::SkipDelimiter()
{
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    // Anything after a closing quote up to the delimiter is not part of a field.
    while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
    if (pos_ >= text_.size()) return;
    if (text_[pos_] == ',') {
        ++pos_;
    } else {
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
    }
}

// A field between two commas is empty: "a,,b" gives "a", "", "b". Text ends with nothing once only
// blanks and line ends remain.
std::optional<std::string> SequentialFieldReader::Text()
{
    // Blanks and empty lines before a field are skipped.
    while (pos_ < text_.size() && (IsBlank(text_[pos_]) || IsLineEnd(text_[pos_]))) ++pos_;
    if (pos_ >= text_.size()) return std::nullopt;
    std::string field;
    if (text_[pos_] == '"') {
        // A quote that never closes takes the rest of the text as the field.
        const auto close = text_.find('"', pos_ + 1);
        const auto end = close == std::string_view::npos ? text_.size() : close;
        field = std::string(text_.substr(pos_ + 1, end - pos_ - 1));
        pos_ = close == std::string_view::npos ? text_.size() : close + 1;
    } else {
        const auto start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
        field = std::string(text_.substr(start, pos_ - start));
    }
    SkipDelimiter();
    // A quoted field may run over a line end; no text of the state keeps one.
    return BlankControlCharacters(field);
}

// Parses the field with StrictNumber and rejects non-finite values or magnitudes above 1e15, so
// the rounded value fits a long long. Halves round to even: "2.5" gives 2 and "3.5" gives 4.
std::optional<long long> SequentialFieldReader::Whole()
{
    const auto field = Text();
    if (!field) return std::nullopt;
    const auto v = StrictNumber(*field);
    if (!v || !std::isfinite(*v) || std::fabs(*v) > 1e15) return std::nullopt;
    return BankersRound(*v);
}

std::string PreviousVersionFolder()
{
    return JoinPath(DataFolder(), "Kesta");
}

bool ImportPreviousVersionData(WorkingState& s, const std::string& folder, std::vector<std::string>* deferredLog)
{
    // With deferredLog given, messages are collected there instead of going to the log.
    auto note = [&](const std::string& text) {
        if (deferredLog)
            deferredLog->push_back(text);
        else
            WriteLog(s, text);
    };
    const auto stayPath = FindDataFile(folder, "Stay.dat");
    // Without Stay.dat, returns false with nothing logged and the state unchanged.
    if (!stayPath) return false;
    const auto stayText = ReadTextFile(*stayPath);
    std::optional<StandingData> stay;
    if (stayText) {
        SequentialFieldReader in(*stayText);
        stay = ReadStanding(in);
    }
    // A Stay.dat that cannot be read or parsed is logged and returns false before the state is
    // touched.
    if (!stay) {
        note("Could not import " + *stayPath + ": the file ends early or holds a field that is not a number");
        return false;
    }

    std::optional<MonthData> vary;
    // Vary.dat is optional. When it is missing, nothing is said; when it is bad, the failure is
    // logged and the import goes on with the standing data only.
    if (const auto varyPath = FindDataFile(folder, "Vary.dat")) {
        if (const auto varyText = ReadTextFile(*varyPath)) {
            SequentialFieldReader in(*varyText);
            vary = ReadMonth(in);
        }
        if (!vary)
            note("Could not import " + *varyPath + ": the file ends early or holds a field that is not a number");
    }

    // The standing configuration.
    s.gAgentCount = stay->agents;
    // The tables are reset after gAgentCount takes the new count. Agent i then gets names[i - 1].
    s.ResetAgentTables();
    s.ResetRestrictions();
    for (int i = 1; i <= s.gAgentCount; ++i) {
        s.gAgentLastName.Set(stay->names[static_cast<std::size_t>(i - 1)].first, i);
        s.gAgentFirstName.Set(stay->names[static_cast<std::size_t>(i - 1)].second, i);
    }
    // The counts were capped while reading, so they match the shifts stored below.
    for (int w = 0; w <= 6; ++w) s.gShiftCount.Set(stay->shiftCounts[static_cast<std::size_t>(w)], w);
    for (const auto& sh : stay->shifts) {
        s.gShiftText.Set(sh.text, sh.weekday, sh.shift);
        s.gShiftStaff.Set(sh.staff, sh.weekday, sh.shift);
    }
    s.gHasRestrictions = 0;
    for (const auto& r : stay->restrictions) {
        // Only agent 1 to count, weekday 0 to 6 and shift 1 to MAX_SHIFT are applied; anything
        // else is dropped silently.
        if (!InRange(r.agent, 1, s.gAgentCount) || !InRange(r.weekday, 0, 6) || !InRange(r.shift, 1, MAX_SHIFT))
            continue;
        s.gRestriction.Set(1, r.weekday, r.shift, r.agent);
        s.gHasRestrictions = 1;
    }
    // The sixth font field is not used.
    s.gCalendarFont = stay->fonts[0];
    s.gCalendarCopies = stay->fonts[1];
    s.gGridFont = stay->fonts[2];
    s.gGridCopies = stay->fonts[3];
    s.gTearsheetFont = stay->fonts[4];

    // The agents are new, so vacation days kept by number would land on the
    // wrong people: the table starts afresh at the new size.
    s.ResetVacations();
    s.gHasVacations = 0;

    // Without usable Vary.dat data, the holidays, noted days and titles already in the state are
    // left as they are; only vacations were cleared above.
    if (vary) {
        s.gHasHolidays = s.gHasNotedDays = 0;
        s.ClearDayMarks();
        for (const auto& [day, name] : vary->holidays) {
            if (!InRange(day, 1, MAX_DAY)) continue;
            s.gHolidayFlag.Set(1, day);
            s.gHolidayName.Set(name, day);
            s.gHasHolidays = 1;
        }
        // Both the agent and the day must be in range.
        for (const auto& [agent, day] : vary->vacations) {
            if (!InRange(agent, 1, s.gAgentCount) || !InRange(day, 1, MAX_DAY)) continue;
            s.gVacation.Set(1, day, agent);
            s.gHasVacations = 1;
        }
        for (const auto& [day, text] : vary->notes) {
            if (!InRange(day, 1, MAX_DAY)) continue;
            s.gNotedDayFlag.Set(1, day);
            s.gNotedDayText.Set(text, day);
            s.gHasNotedDays = 1;
        }
        s.gCalendarTitle = vary->titles[0];
        s.gCalendarNotes = vary->titles[1];
        s.gGridTitle = vary->titles[2];
        s.gGridNotes = vary->titles[3];
    }

    BuildAgentDisplayNames(s);
    // A state that already has a month saves the working file under it and keeps it.
    if (s.gCurrentMonth >= 1 && s.gCurrentMonth <= 12) {
        SaveSchedule(s, "");
        return true;
    }
    const LocalDateTime today = Now();
    // Otherwise the file is saved for the month after today: month 5 gives 6 in the same year, and
    // month 12 gives 1 of the next year.
    s.gCurrentMonth = today.month % 12 + 1;
    s.gCurrentYear = today.month == 12 ? today.year + 1 : today.year;
    ComputeMonthLayout(s);
    SaveSchedule(s, "");
    // Start-up chooses the working month itself, after reading the file.
    s.gCurrentMonth = 0;
    s.gCurrentYear = 0;
    return true;
}

}  // namespace kesta
