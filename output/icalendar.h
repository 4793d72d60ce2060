// Meeting invitations as iCalendar text (METHOD:REQUEST), the form mail
// programs put into the recipient's calendar.
//
// Times go out in UTC. A shift's local start and end are turned into moments
// from numbers (year, month, day, hour, minute) under the machine's time zone,
// never by letting some date parser read a text, so a shift cannot land on the
// wrong day whatever the locale says about the order of day and month.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace kesta {

// A wall-clock time of day, 24-hour.
struct ClockTime {
    int hour = 0;
    int minute = 0;
};

// The start and end of a shift.
struct ShiftClock {
    ClockTime start;
    ClockTime end;
};

// The times of a shift's text as ParseShiftTimes reads them ("9am-11:30am"
// gives 9:00 and 11:30); nothing when it rejects the text.
std::optional<ShiftClock> ReadShiftClock(std::string_view text);

// The moment a local date and time of the machine's time zone (TZ) stands
// for. A time the clocks pass twice means the first of the two; a time they
// skip (spring forward) is read with the offset in force before the skip, so
// 2:30 on a night the clocks go from 2:00 to 3:00 is 3:30.
std::time_t LocalTimeToUtc(int year, int month, int day, int hour, int minute);

// The moments a shift on a local date starts and ends. The end always comes
// after the start: when the start falls in the hour the clocks skip, the
// shift keeps its length on the clock (2:30-3:30 on the night the clocks go
// from 2:00 to 3:00 runs from 3:30 to 4:30), where reading both times alone
// would give a shift that ends when it starts, or before.
struct ShiftMoments {
    std::time_t start = 0;
    std::time_t end = 0;
};
ShiftMoments ShiftMomentsOn(int year, int month, int day, const ShiftClock& clock);

// "20240310T130000Z"
std::string IcalUtcTime(std::time_t moment);

// A TEXT value: backslash, semicolon and comma escaped, every line break
// (CR LF, CR or LF) written as \n, other control characters dropped.
std::string EscapeIcalText(std::string_view text);

// One content line (without its line end) folded so that no line exceeds 75
// octets, never inside a UTF-8 character; every line ends with CR LF.
std::string FoldIcalLine(std::string_view line);

// The UID of the invitation for one shift of one day held by one agent, sent
// by one sender: a 64-bit FNV-1a hash of the two addresses (without regard
// to case), the date and the shift number, in hex, and the sender's domain
// ("localhost" without one). The same on every send and every machine, so a
// month sent again replaces its invitations instead of adding to them.
std::string ShiftInvitationUid(std::string_view organizer, std::string_view attendee, int year, int month, int day,
                               int shift);

// One meeting request to one attendee. Addresses must be valid bare
// addresses (the caller checks them).
struct Invitation {
    std::string uid;
    int sequence = 0;       // raised on every send of the same UID
    std::time_t stamp = 0;  // when it was made
    std::time_t start = 0;
    std::time_t end = 0;
    std::string organizer;  // the sender's address
    std::string attendee;   // the recipient's address
    std::string summary;
    std::string description;  // left out when empty
};

// The VCALENDAR object with METHOD:REQUEST and one VEVENT, folded, CR LF.
std::string BuildInvitation(const Invitation& invitation);

}  // namespace kesta
