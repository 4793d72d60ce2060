#include "output/icalendar.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/convert.h"
#include "core/shift_times.h"
#include "platform/smtp_message.h"

namespace kesta {

namespace {

constexpr std::size_t MAX_LINE_OCTETS = 75;

// "hh:mm AM" / "hh:mm PM", as ParseShiftTimes gives its times.
std::optional<ClockTime> ReadOutputTime(const std::string& t)
{
    auto digit = [&t](std::size_t i) { return t[i] >= '0' && t[i] <= '9' ? t[i] - '0' : -1; };
    if (t.size() != 8 || t[2] != ':' || t[5] != ' ' || t[7] != 'M') return std::nullopt;
    const int h = digit(0) * 10 + digit(1);
    const int m = digit(3) * 10 + digit(4);
    if (digit(0) < 0 || digit(1) < 0 || digit(3) < 0 || digit(4) < 0 || h < 1 || h > 12 || m > 59) return std::nullopt;
    if (t[6] != 'A' && t[6] != 'P') return std::nullopt;
    return ClockTime{h % 12 + (t[6] == 'P' ? 12 : 0), m};
}

// The local wall clock of a moment, as seconds counted as if it were UTC.
long long WallSeconds(std::time_t moment)
{
    std::tm t{};
    ::localtime_r(&moment, &t);
    return static_cast<long long>(moment) + t.tm_gmtoff;
}

long UtcOffsetAt(long long moment)
{
    const auto m = static_cast<std::time_t>(moment);
    std::tm t{};
    ::localtime_r(&m, &t);
    return t.tm_gmtoff;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
long long DaysFromCivil(long long y, int m, int d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Length in octets of the UTF-8 sequence that starts with byte c (1 for a
// stray byte, so nothing is ever lost).
std::size_t Utf8Length(unsigned char c)
{
    if (c >= 0xF0 && c <= 0xF7) return 4;
    if (c >= 0xE0 && c <= 0xEF) return 3;
    if (c >= 0xC0 && c <= 0xDF) return 2;
    return 1;
}

// A mailto: URI of a bare address; the characters an address may hold that
// mean something in a URI are percent-encoded.
std::string MailtoUri(std::string_view address)
{
    static const char HEX[] = "0123456789ABCDEF";
    std::string out = "mailto:";
    for (char ch : address) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           std::string_view("-._~!$&'*+=@").find(ch) != std::string_view::npos;
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0x0F];
        }
    }
    return out;
}

}  // namespace

std::optional<ShiftClock> ReadShiftClock(std::string_view text)
{
    std::string start, end;
    if (!ParseShiftTimes(text, start, end)) return std::nullopt;
    const auto s = ReadOutputTime(start);
    const auto e = ReadOutputTime(end);
    if (!s || !e) return std::nullopt;
    return ShiftClock{*s, *e};
}

std::time_t LocalTimeToUtc(int year, int month, int day, int hour, int minute)
{
    // The wall clock wanted, counted as if it were UTC; the moment is that
    // minus the zone's offset at the moment. Offsets a day and a half either
    // side are the only candidates: no zone changes its offset twice in that time.
    const long long wall = DaysFromCivil(year, month, day) * 86400 + hour * 3600LL + minute * 60LL;
    const long before = UtcOffsetAt(wall - 129600);
    const long after = UtcOffsetAt(wall + 129600);
    std::optional<long long> first;
    for (const long offset : {before, after}) {
        const long long candidate = wall - offset;
        if (WallSeconds(static_cast<std::time_t>(candidate)) != wall) continue;
        if (!first || candidate < *first) first = candidate;
    }
    // No candidate: the clocks skipped this time; read it with the offset
    // before the skip.
    return static_cast<std::time_t>(first ? *first : wall - before);
}

ShiftMoments ShiftMomentsOn(int year, int month, int day, const ShiftClock& clock)
{
    const long long length =
        (clock.end.hour * 60LL + clock.end.minute - clock.start.hour * 60LL - clock.start.minute) * 60;
    ShiftMoments m;
    m.start = LocalTimeToUtc(year, month, day, clock.start.hour, clock.start.minute);
    m.end = LocalTimeToUtc(year, month, day, clock.end.hour, clock.end.minute);
    // A skipped start shows on the clock as another time than the one asked for.
    std::tm shown{};
    ::localtime_r(&m.start, &shown);
    const bool startSkipped = shown.tm_hour != clock.start.hour || shown.tm_min != clock.start.minute;
    if (startSkipped || m.end <= m.start) m.end = m.start + static_cast<std::time_t>(std::max(60LL, length));
    return m;
}

std::string IcalUtcTime(std::time_t moment)
{
    std::tm t{};
    ::gmtime_r(&moment, &t);
    char buf[6 * 11 + 3];  // room for six ints of any value, "T", "Z" and the end: never cut short
    std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                  t.tm_min, t.tm_sec);
    return buf;
}

std::string EscapeIcalText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case ';':
                out += "\\;";
                break;
            case ',':
                out += "\\,";
                break;
            case '\r':
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
                out += "\\n";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) break;
                out += c;
        }
    }
    return out;
}

std::string FoldIcalLine(std::string_view line)
{
    std::string out;
    out.reserve(line.size() + line.size() / 32 + 2);
    std::size_t used = 0;  // octets on the current output line
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t n = std::min(Utf8Length(static_cast<unsigned char>(line[i])), line.size() - i);
        if (used + n > MAX_LINE_OCTETS) {
            out += "\r\n ";
            used = 1;
        }
        out.append(line.substr(i, n));
        used += n;
        i += n;
    }
    out += "\r\n";
    return out;
}

std::string ShiftInvitationUid(std::string_view organizer, std::string_view attendee, int year, int month, int day,
                               int shift)
{
    const std::string key = AsciiLower(organizer) + "\n" + AsciiLower(attendee) + "\n" + std::to_string(year) + "-" +
                            std::to_string(month) + "-" + std::to_string(day) + "\n" + std::to_string(shift);
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a, 64 bits
    for (const unsigned char c : key) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    const std::string domain = AsciiLower(MailAddressDomain(organizer));
    return std::string(hex) + "@" + (domain.empty() ? std::string("localhost") : domain);
}

std::string BuildInvitation(const Invitation& inv)
{
    std::string out;
    auto line = [&out](std::string_view text) { out += FoldIcalLine(text); };
    line("BEGIN:VCALENDAR");
    line("PRODID:-//Kesta//Kesta 4.0//EN");
    line("VERSION:2.0");
    line("CALSCALE:GREGORIAN");
    line("METHOD:REQUEST");
    line("BEGIN:VEVENT");
    line("UID:" + EscapeIcalText(inv.uid));
    line("DTSTAMP:" + IcalUtcTime(inv.stamp));
    line("DTSTART:" + IcalUtcTime(inv.start));
    line("DTEND:" + IcalUtcTime(inv.end));
    line("SEQUENCE:" + std::to_string(inv.sequence));
    line("STATUS:CONFIRMED");
    line("SUMMARY:" + EscapeIcalText(inv.summary));
    if (!inv.description.empty()) line("DESCRIPTION:" + EscapeIcalText(inv.description));
    line("ORGANIZER:" + MailtoUri(inv.organizer));
    line("ATTENDEE;ROLE=REQ-PARTICIPANT;PARTSTAT=NEEDS-ACTION;RSVP=FALSE:" + MailtoUri(inv.attendee));
    line("END:VEVENT");
    line("END:VCALENDAR");
    return out;
}

}  // namespace kesta
