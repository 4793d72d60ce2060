/*
 * Tests the iCalendar side of shift invitations: reading a shift text such as "9am-11:30am" into
 * two clock times, turning a local date and time into a UTC moment, escaping and folding text,
 * building a whole request, and deriving a stable UID. Clock reading feeds the conversion, and the
 * conversion feeds the builder. The golden test runs that chain once and checks the result two
 * ways: byte for byte against a fixture file, and through libical as an outside reader. Each
 * zone-dependent case sets TZ through ScopedTimeZone before converting, since the expected UTC
 * values change with the zone.
 */
#include "output/icalendar.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>
#include <string>

#include "tests/output/invitation_probe.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

using test::ScopedTimeZone;

// Reverses line folding: each CRLF followed by one blank is dropped as a unit, so
// "DESCRIPTION:ab\r\n cd" comes back as "DESCRIPTION:abcd", while a CRLF with no blank after it is
// copied and line ends stay.
std::string Unfold(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // compare with length 3 clips at the end of the text, so a final "\r\n" can never match
        // and is kept.
        if (text.compare(i, 3, "\r\n ") == 0) {
            // Skips the CR and LF here; the loop's own ++i then skips the blank.
            i += 2;
            continue;
        }
        out += text[i];
    }
    return out;
}

// Results are 24-hour clock times: noon is 12:00, midnight and 12:15am fall in hour 0, and 1:30pm
// becomes 13:30.
TEST(Invitation, ShiftTimesAreReadAsNumbers)
{
    struct Case {
        const char* text;
        int h1, m1, h2, m2;
    } cases[] = {
        {"9am-11:30am", 9, 0, 11, 30},   {"noon-4pm", 12, 0, 16, 0},   {"midnight-8am", 0, 0, 8, 0},
        {"11am-12:30pm", 11, 0, 12, 30}, {"12:15am-1am", 0, 15, 1, 0}, {"1:30pm-11:59pm", 13, 30, 23, 59},
    };
    for (const auto& c : cases) {
        const auto clock = ReadShiftClock(c.text);
        ASSERT_TRUE(clock) << c.text;
        EXPECT_EQ(clock->start.hour, c.h1) << c.text;
        EXPECT_EQ(clock->start.minute, c.m1) << c.text;
        EXPECT_EQ(clock->end.hour, c.h2) << c.text;
        EXPECT_EQ(clock->end.minute, c.m2) << c.text;
    }
    // Refused: a word with no times, the empty text, times with no am or pm, and a range whose end
    // comes before its start, which would cross midnight.
    for (const char* rejected : {"Mornings", "", "9-11", "5pm-9am"}) EXPECT_FALSE(ReadShiftClock(rejected)) << rejected;
}

// Each case sets its zone, converts one wall time and prints it in the iCalendar UTC form
// YYYYMMDDTHHMMSSZ. A time in the hour skipped when clocks go forward is read an hour later: New
// York 2:30 on March 10 becomes 3:30 at UTC-4, so 07:30Z. A time passed twice takes its first,
// earlier-offset reading: 1:30 on November 3 is still at UTC-4, so 05:30Z.
TEST(Invitation, LocalTimesBecomeUtcAcrossClockChanges)
{
    struct Case {
        const char* zone;
        int y, mo, d, h, mi;
        const char* utc;
    } cases[] = {
        {"America/New_York", 2024, 3, 10, 9, 0, "20240310T130000Z"},     // the day the clocks go forward
        {"America/New_York", 2024, 3, 10, 11, 30, "20240310T153000Z"},   //
        {"America/New_York", 2024, 3, 9, 9, 0, "20240309T140000Z"},      // the day before
        {"America/New_York", 2024, 3, 10, 1, 30, "20240310T063000Z"},    // just before the skip
        {"America/New_York", 2024, 3, 10, 2, 30, "20240310T073000Z"},    // skipped: read as 3:30
        {"America/New_York", 2024, 11, 3, 1, 30, "20241103T053000Z"},    // passed twice: the first
        {"America/New_York", 2024, 11, 3, 9, 0, "20241103T140000Z"},     //
        {"America/New_York", 2024, 12, 31, 23, 45, "20250101T044500Z"},  // next day in UTC
        {"Europe/Berlin", 2024, 3, 31, 2, 30, "20240331T013000Z"},       // skipped: read as 3:30
        {"Europe/Berlin", 2024, 10, 27, 2, 30, "20241027T003000Z"},      // passed twice: the first
        {"Australia/Lord_Howe", 2024, 4, 7, 1, 45, "20240406T144500Z"},  // half-hour change, twice: the first
        {"Asia/Kolkata", 2024, 2, 29, 0, 0, "20240228T183000Z"},         // leap day, no changes
        {"UTC", 2024, 7, 4, 9, 5, "20240704T090500Z"},
    };
    for (const auto& c : cases) {
        // The zone lives only for one loop pass, and the previous TZ is put back when it ends, so
        // no later case or test sees it.
        ScopedTimeZone zone(c.zone);
        // The December 31 case checks that the date rolls over: 23:45 at UTC-5 is 04:45 the next
        // day, 20250101.
        EXPECT_EQ(IcalUtcTime(LocalTimeToUtc(c.y, c.mo, c.d, c.h, c.mi)), c.utc)
            << c.zone << " " << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi;
    }
}

// When the start falls in a skipped hour, both ends move forward by the skip, so the shift keeps
// its nominal length: 2am-4am in New York on March 10 gives 07:00Z to 09:00Z, two hours. A
// 2:10am-2:20am shift on Lord Howe's half-hour change likewise keeps its ten minutes.
TEST(Invitation, AShiftAlwaysEndsAfterItStarts)
{
    struct Case {
        const char* zone;
        int y, mo, d;
        const char* shift;
        const char* start;
        const char* end;
    } cases[] = {
        // Starts in the skipped hour: read as 3:30, and it keeps its hour.
        {"America/New_York", 2024, 3, 10, "2:30am-3:30am", "20240310T073000Z", "20240310T083000Z"},
        // Ends, as read, before the start.
        {"America/New_York", 2024, 3, 10, "2:30am-3am", "20240310T073000Z", "20240310T080000Z"},
        {"America/New_York", 2024, 3, 10, "2am-4am", "20240310T070000Z", "20240310T090000Z"},
        // Only the end is skipped: it is read as 3:30, an hour after 1:30.
        {"America/New_York", 2024, 3, 10, "1:30am-2:30am", "20240310T063000Z", "20240310T073000Z"},
        {"America/New_York", 2024, 3, 10, "9am-11:30am", "20240310T130000Z", "20240310T153000Z"},
        // The hour passed twice: the first 1am to the (only) 2am.
        {"America/New_York", 2024, 11, 3, "1am-2am", "20241103T050000Z", "20241103T070000Z"},
        {"Europe/Berlin", 2024, 3, 31, "2:15am-2:45am", "20240331T011500Z", "20240331T014500Z"},
        {"Australia/Lord_Howe", 2024, 10, 6, "2:10am-2:20am", "20241005T154000Z", "20241005T155000Z"},  // half an hour
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.shift);
        ScopedTimeZone zone(c.zone);
        const auto clock = ReadShiftClock(c.shift);
        ASSERT_TRUE(clock);
        const ShiftMoments m = ShiftMomentsOn(c.y, c.mo, c.d, *clock);
        EXPECT_EQ(IcalUtcTime(m.start), c.start);
        EXPECT_EQ(IcalUtcTime(m.end), c.end);
        // Checks the ordering rule directly, apart from the expected strings.
        EXPECT_GT(m.end, m.start);
    }
}

// EscapeIcalText does the following: it puts a backslash before comma, semicolon and backslash; it
// turns CRLF, a lone LF and a lone CR each into one "\n"; it keeps tabs and drops other control
// characters such as the bell; and it passes non-ASCII text unchanged.
TEST(Invitation, TextIsEscapedAndLinesFoldedAt75Octets)
{
    struct Case {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"Plain text", "Plain text"},
        {"a,b;c\\d", "a\\,b\\;c\\\\d"},
        {"one\r\ntwo\nthree\rfour", "one\\ntwo\\nthree\\nfour"},
        {"tab\tkept, bell\a and nul-free", "tab\tkept\\, bell and nul-free"},
        {"Zoë's café", "Zoë's café"},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeIcalText(c.text), c.escaped) << c.text;

    // Lines of every length around the limit, in ASCII and in two- and
    // four-octet characters: no line over 75 octets, no character split,
    // and unfolding gives the line back.
    for (const std::string unit : {"x", "\xC3\xA9", "\xF0\x9F\x93\x85"}) {
        // "DESCRIPTION:" takes 12 octets, so 60 to 160 units put the line on both sides of 75 and
        // of twice 75. With two- and four-octet units, the fold point lands at many positions
        // relative to character boundaries.
        for (int count = 60; count <= 160; ++count) {
            std::string line = "DESCRIPTION:";
            for (int i = 0; i < count; ++i) line += unit;
            const std::string folded = FoldIcalLine(line);
            // A folded line always ends in CRLF; the line walk below relies on it to find every
            // line end.
            ASSERT_EQ(folded.substr(folded.size() - 2), "\r\n");
            EXPECT_EQ(Unfold(folded), line + "\r\n");
            std::size_t start = 0;
            while (start < folded.size()) {
                const auto end = folded.find("\r\n", start);
                // The limit counts the octets before each CRLF, including the leading blank of a
                // continuation.
                EXPECT_LE(end - start, 75u);
                // True only when another folded line follows this one.
                if (end + 2 < folded.size()) {
                    // A continuation starts with the blank and then a whole character.
                    EXPECT_EQ(folded[end + 2], ' ');
                    // An octet of the form 10xxxxxx continues a UTF-8 character, so one right
                    // after the blank would mean a character was split across the fold.
                    EXPECT_NE(static_cast<unsigned char>(folded[end + 3]) & 0xC0, 0x80);
                }
                start = end + 2;
            }
        }
    }
}

// March 10, 2024 in New York is the day clocks go forward. The shift is therefore converted at
// UTC-4 (13:00Z to 15:30Z), while the stamp, March 1 at 7am, is at UTC-5, which gives 12:00Z. The
// description holds a semicolon, a backslash, a CRLF and non-ASCII text to exercise escaping and
// folding against the fixture.
TEST(Invitation, GoldenRequestOnTheDayTheClocksChange)
{
    ScopedTimeZone zone("America/New_York");
    const auto clock = ReadShiftClock("9am-11:30am");
    ASSERT_TRUE(clock);
    Invitation inv;
    inv.uid = "5f0c3b1e9a7d4e2c8b6a1f3d5e7c9b0a@example.com";
    inv.stamp = LocalTimeToUtc(2024, 3, 1, 7, 0);
    inv.start = LocalTimeToUtc(2024, 3, 10, clock->start.hour, clock->start.minute);
    inv.end = LocalTimeToUtc(2024, 3, 10, clock->end.hour, clock->end.minute);
    inv.organizer = "manager@example.com";
    inv.attendee = "john.smith@example.com";
    inv.summary = "March 2024 Kesta Schedule";
    inv.description =
        "Your shift at the front desk, Lobby; bring the key\\badge.\r\nQuestions: ask Zoë at the café, "
        "extension 2214.";
    const std::string text = BuildInvitation(inv);
    EXPECT_EQ(text, test::ReadAll(std::string(KESTA_FIXTURES) + "/invitation_new_york.ics"));

    // Every line of the request, folded or not, must end in CRLF and hold at most 75 octets; text
    // with no final CRLF fails the ASSERT.
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - start, 75u) << text.substr(start, end - start);
        start = end + 2;
    }
    const std::string unfolded = Unfold(text);
    EXPECT_NE(unfolded.find("\r\nDTSTART:20240310T130000Z\r\nDTEND:20240310T153000Z\r\n"), std::string::npos);
    // After unfolding, the escaped description must stand whole on one content line.
    EXPECT_NE(unfolded.find("\r\nDESCRIPTION:" + EscapeIcalText(inv.description) + "\r\n"), std::string::npos);

    // An independent reader gets every value back and finds a valid request.
    const auto cal = test::ParseIcal(text);
    ASSERT_TRUE(cal);
    EXPECT_EQ(icalcomponent_count_errors(cal.get()), 0);
    EXPECT_EQ(icalcomponent_get_method(cal.get()), ICAL_METHOD_REQUEST);
    icalcomponent* event = icalcomponent_get_first_component(cal.get(), ICAL_VEVENT_COMPONENT);
    ASSERT_NE(event, nullptr);
    std::string description = inv.description;
    // The outside reader unescapes the value, and escaping turned the CRLF into one "\n", so the
    // expected text has a single LF in its place.
    description.replace(description.find("\r\n"), 2, "\n");
    EXPECT_EQ(std::string(icalcomponent_get_description(event)), description);
    EXPECT_EQ(std::string(icalcomponent_get_summary(event)), inv.summary);
    EXPECT_EQ(std::string(icalcomponent_get_uid(event)), inv.uid);
    EXPECT_EQ(test::EventProperty(cal.get(), ICAL_DTSTART_PROPERTY), "20240310T130000Z");
    EXPECT_EQ(test::EventProperty(cal.get(), ICAL_DTEND_PROPERTY), "20240310T153000Z");
    // Both addresses are written as mailto: URIs.
    EXPECT_EQ(test::EventProperty(cal.get(), ICAL_ORGANIZER_PROPERTY), "mailto:manager@example.com");
    EXPECT_EQ(test::EventProperty(cal.get(), ICAL_ATTENDEE_PROPERTY), "mailto:john.smith@example.com");
    // icalrestriction_check gives 1 when the calendar meets libical's rules for its METHOD, here
    // REQUEST.
    EXPECT_EQ(icalrestriction_check(cal.get()), 1);
}

// The attendee's address is percent-encoded as a URI: % becomes %25, ? becomes %3F, # becomes %23
// and / becomes %2F, while the apostrophe and + stay. The address ends the ATTENDEE line after
// RSVP=FALSE.
TEST(Invitation, AddressesAreUris)
{
    Invitation inv;
    inv.organizer = "manager@example.com";
    inv.attendee = "o'neil+desk%2?x#y/z@example.com";
    const std::string text = Unfold(BuildInvitation(inv));
    EXPECT_NE(text.find("RSVP=FALSE:mailto:o'neil+desk%252%3Fx%23y%2Fz@example.com\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("DESCRIPTION"), std::string::npos);       // no body, no description
    EXPECT_NE(text.find("\r\nSUMMARY:\r\n"), std::string::npos);  // a request always has one, even empty
}

TEST(Invitation, OneAgentsShiftOnOneDayKeepsItsUid)
{
    // Worked out apart from the program: FNV-1a 64 of
    // "manager@example.com\njohn.smith@example.com\n2024-3-10\n1".
    const std::string uid = "a1dbabba53115f99@example.com";
    // The UID depends only on organizer, attendee, date and shift number; the next line shows that
    // case differences in the addresses give the same UID.
    EXPECT_EQ(ShiftInvitationUid("manager@example.com", "john.smith@example.com", 2024, 3, 10, 1), uid);
    EXPECT_EQ(ShiftInvitationUid("Manager@Example.COM", "John.Smith@example.com", 2024, 3, 10, 1), uid);
    struct Case {
        const char* what;
        const char* organizer;
        const char* attendee;
        int year, month, day, shift;
    } others[] = {
        {"another agent", "manager@example.com", "paul.smith@example.com", 2024, 3, 10, 1},
        {"another day", "manager@example.com", "john.smith@example.com", 2024, 3, 11, 1},
        {"another shift", "manager@example.com", "john.smith@example.com", 2024, 3, 10, 2},
        {"another month", "manager@example.com", "john.smith@example.com", 2024, 4, 10, 1},
        {"another year", "manager@example.com", "john.smith@example.com", 2025, 3, 10, 1},
        {"another office", "desk@example.org", "john.smith@example.com", 2024, 3, 10, 1},
        {"day and shift run together", "manager@example.com", "john.smith@example.com", 2024, 3, 1, 11},
    };
    std::set<std::string> seen{uid};
    // The last case, March 1 shift 11 against March 10 shift 1, would give the same input if day
    // and shift were joined with no separator; its UID must still differ.
    for (const auto& c : others) {
        const std::string other = ShiftInvitationUid(c.organizer, c.attendee, c.year, c.month, c.day, c.shift);
        // insert reports false for a duplicate, so any UID repeated among the cases, or equal to
        // the base one, fails.
        EXPECT_TRUE(seen.insert(other).second) << c.what << ": " << other;
        EXPECT_EQ(other.find('@'), 16u) << other;
    }
    // With no organizer, "@localhost" follows the sixteen characters.
    EXPECT_EQ(ShiftInvitationUid("", "john.smith@example.com", 2024, 3, 10, 1).substr(16), "@localhost");
}

}  // namespace
}  // namespace kesta
