// Mail messages as they go over the wire (RFC 5322 with MIME).
//
// Everything that ends up in a header is checked or encoded here: an address
// must be a plain local@domain address, and no header value can carry a line break, so
// nothing a user typed can add a header or a recipient. Bodies are UTF-8 and
// sent quoted-printable, which keeps every line short and 7-bit clean.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kesta {

// A bare address local@domain: printable ASCII without blanks, quotes, angle
// brackets, commas, semicolons or line breaks; a dot-atom local part of at
// most 64 characters and a domain of dot-separated labels (letters, digits,
// hyphens); 254 characters at most in all.
bool IsValidMailAddress(std::string_view address);

// The host part of a valid address ("" otherwise).
std::string MailAddressDomain(std::string_view address);

// The text with every CR and LF turned into a blank, for header values and
// report lines.
std::string WithoutLineBreaks(std::string_view text);

// Quoted-printable (RFC 2045) of UTF-8 text. CR LF, a lone LF or a lone CR is
// a line break of the text; lines are soft-broken at 76 characters.
std::string QuotedPrintable(std::string_view text);

// A header field as it may be written: "Name: value" with its CR LF, kept to
// the line limits of mail. Line breaks in the value become blanks. Plain ASCII
// is folded before blanks so lines end near 78 octets; a value that is not
// plain ASCII, or holds a word too long for the 998-octet limit, becomes
// RFC 2047 encoded words (UTF-8, Q encoding) of at most 75 characters on
// lines of at most 76. The name must be a valid header name.
std::string HeaderField(std::string_view name, std::string_view value);

// "Mon, 14 Dec 2026 09:05:07 +0100" for a moment and the local offset.
std::string MailDate(std::time_t when);

// "<random.time@domain>", unique enough for a message of ours.
std::string NewMessageId(std::string_view domain);

// One body part: its content type (with parameters) and its UTF-8 text.
struct MailPart {
    std::string contentType = "text/plain; charset=UTF-8";
    std::string text;
};

// One message to one recipient. With one part the message is that part; with
// more, the parts go into a multipart/alternative body in the given order
// (an invitation: the text, then the calendar part).
struct MailMessage {
    std::string from;
    std::string to;
    std::string subject;
    std::vector<MailPart> parts;
    // Further headers (name, value), such as Content-Class; values are encoded
    // like the subject, names must be letters, digits and hyphens.
    std::vector<std::pair<std::string, std::string>> extraHeaders;
    // Filled by BuildMailMessage when empty.
    std::string date;
    std::string messageId;
};

// The message as sent, lines ended by CR LF; nothing when an address is not
// valid or a header name is malformed (why in *error).
std::optional<std::string> BuildMailMessage(const MailMessage& message, std::string* error = nullptr);

}  // namespace kesta
