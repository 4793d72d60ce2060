#include "platform/smtp_message.h"

#include <cstdio>
#include <cstring>
#include <random>

namespace kesta {

namespace {

bool IsAlpha(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// RFC 5322 atext.
bool IsAtext(char c)
{
    return IsAlpha(c) || IsDigit(c) || (c != 0 && std::strchr("!#$%&'*+-/=?^_`{|}~", c) != nullptr);
}

bool IsDotAtom(std::string_view s, bool (*allowed)(char))
{
    if (s.empty() || s.front() == '.' || s.back() == '.') return false;
    char previous = 0;
    for (char c : s) {
        if (c == '.') {
            if (previous == '.') return false;
        } else if (!allowed(c)) {
            return false;
        }
        previous = c;
    }
    return true;
}

bool IsDomain(std::string_view d)
{
    if (d.empty() || d.size() > 253) return false;
    std::size_t start = 0;
    while (true) {
        const auto dot = d.find('.', start);
        const std::string_view label =
            d.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!IsAlpha(c) && !IsDigit(c) && c != '-') return false;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

const char HEX[] = "0123456789ABCDEF";

void AppendHex(std::string& out, unsigned char c)
{
    out += '=';
    out += HEX[c >> 4];
    out += HEX[c & 0x0F];
}

// Quoted-printable of one line (no line breaks in it), soft-broken at 76.
void AppendQpLine(std::string& out, std::string_view line)
{
    std::size_t column = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        const bool last = i + 1 == line.size();
        std::string piece;
        if ((c == ' ' || c == '\t') && !last) {
            piece = static_cast<char>(c);
        } else if (c >= 33 && c <= 126 && c != '=') {
            piece = static_cast<char>(c);
        } else {
            AppendHex(piece, c);
        }
        // Leave room for the "=" of a soft break.
        if (column + piece.size() > 75) {
            out += "=\r\n";
            column = 0;
        }
        out += piece;
        column += piece.size();
    }
}

// Length of the UTF-8 sequence that starts with byte c (1 for stray bytes).
std::size_t Utf8Length(unsigned char c)
{
    if (c >= 0xF0 && c <= 0xF7) return 4;
    if (c >= 0xE0) return c <= 0xEF ? 3 : 1;
    if (c >= 0xC0) return 2;
    return 1;
}

bool IsPlainAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) return false;
    return true;
}

bool IsHeaderName(std::string_view n)
{
    if (n.empty()) return false;
    for (char c : n)
        if (!IsAlpha(c) && !IsDigit(c) && c != '-') return false;
    return true;
}

std::string RandomHex(int digits)
{
    static std::mt19937_64 engine{std::random_device{}()};
    std::string out;
    for (int i = 0; i < digits; ++i) out += HEX[engine() & 0x0F];
    return out;
}

// A part's headers and body. Inside a multipart body the line break before
// the next boundary belongs to the boundary, so the part's own last line break
// needs one more.
void AppendPart(std::string& out, const MailPart& part, bool insideMultipart)
{
    out += "Content-Type: " + WithoutLineBreaks(part.contentType) + "\r\n";
    out += "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
    const std::string body = QuotedPrintable(part.text);
    out += body;
    const bool endsWithBreak = body.size() >= 2 && body.compare(body.size() - 2, 2, "\r\n") == 0;
    if (insideMultipart || !endsWithBreak) out += "\r\n";
}

}  // namespace

bool IsValidMailAddress(std::string_view address)
{
    if (address.size() > 254) return false;
    const auto at = address.rfind('@');
    if (at == std::string_view::npos) return false;
    const auto local = address.substr(0, at);
    if (local.size() > 64 || !IsDotAtom(local, IsAtext)) return false;
    return IsDomain(address.substr(at + 1));
}

std::string MailAddressDomain(std::string_view address)
{
    if (!IsValidMailAddress(address)) return {};
    return std::string(address.substr(address.rfind('@') + 1));
}

std::string WithoutLineBreaks(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

std::string QuotedPrintable(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = text.find_first_of("\r\n", start);
        const auto line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        AppendQpLine(out, line);
        if (end == std::string_view::npos) break;
        out += "\r\n";
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
        if (start == text.size()) break;
    }
    return out;
}

std::string EncodeHeaderText(std::string_view text)
{
    const std::string flat = WithoutLineBreaks(text);
    if (IsPlainAscii(flat)) return flat;
    // Encoded words of at most 75 characters, never splitting a character.
    const std::string prefix = "=?UTF-8?Q?";
    const std::string suffix = "?=";
    std::string out;
    std::string word;
    auto flush = [&] {
        if (word.empty()) return;
        if (!out.empty()) out += "\r\n ";
        out += prefix + word + suffix;
        word.clear();
    };
    for (std::size_t i = 0; i < flat.size();) {
        const std::size_t n = std::min(Utf8Length(static_cast<unsigned char>(flat[i])), flat.size() - i);
        std::string piece;
        for (std::size_t k = 0; k < n; ++k) {
            const auto c = static_cast<unsigned char>(flat[i + k]);
            if (c == ' ')
                piece += '_';
            else if (IsAlpha(static_cast<char>(c)) || IsDigit(static_cast<char>(c)) || std::strchr("!*+-/", c))
                piece += static_cast<char>(c);
            else
                AppendHex(piece, c);
        }
        if (prefix.size() + word.size() + piece.size() + suffix.size() > 75) flush();
        word += piece;
        i += n;
    }
    flush();
    return out;
}

std::string MailDate(std::time_t when)
{
    static const char* const DAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm t{};
    ::localtime_r(&when, &t);
    const long offset = t.tm_gmtoff / 60;
    const long magnitude = offset < 0 ? -offset : offset;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %d %s %04d %02d:%02d:%02d %c%02ld%02ld", DAYS[t.tm_wday % 7], t.tm_mday,
                  MONTHS[t.tm_mon % 12], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec, offset < 0 ? '-' : '+',
                  magnitude / 60, magnitude % 60);
    return buf;
}

std::string NewMessageId(std::string_view domain)
{
    const std::string host = IsDomain(domain) ? std::string(domain) : std::string("localhost");
    return "<" + RandomHex(16) + "." + std::to_string(static_cast<long long>(std::time(nullptr))) + "@" + host + ">";
}

std::optional<std::string> BuildMailMessage(const MailMessage& m, std::string* error)
{
    auto fail = [error](const char* why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!IsValidMailAddress(m.from)) return fail("The sender's address is not a valid e-mail address");
    if (!IsValidMailAddress(m.to)) return fail("The recipient's address is not a valid e-mail address");
    for (const auto& [name, value] : m.extraHeaders)
        if (!IsHeaderName(name)) return fail("A header name is not valid");

    std::string out;
    out += "Date: " + (m.date.empty() ? MailDate(std::time(nullptr)) : WithoutLineBreaks(m.date)) + "\r\n";
    out += "From: " + m.from + "\r\n";
    out += "To: " + m.to + "\r\n";
    out += "Subject: " + EncodeHeaderText(m.subject) + "\r\n";
    out += "Message-ID: " +
           (m.messageId.empty() ? NewMessageId(MailAddressDomain(m.from)) : WithoutLineBreaks(m.messageId)) + "\r\n";
    for (const auto& [name, value] : m.extraHeaders) out += name + ": " + EncodeHeaderText(value) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    if (m.parts.size() <= 1) {
        AppendPart(out, m.parts.empty() ? MailPart{} : m.parts.front(), false);
        return out;
    }
    const std::string boundary = "=_" + RandomHex(24);
    out += "Content-Type: multipart/alternative; boundary=\"" + boundary + "\"\r\n\r\n";
    for (const auto& part : m.parts) {
        out += "--" + boundary + "\r\n";
        AppendPart(out, part, true);
    }
    out += "--" + boundary + "--\r\n";
    return out;
}

}  // namespace kesta
