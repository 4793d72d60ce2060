#include "platform/smtp_message.h"

#include <cstdio>
#include <cstring>
#include <optional>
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

// Lines should end near 78 octets and must end by 998 (RFC 5322); a line
// holding encoded words ends by 76, and an encoded word by 75 (RFC 2047).
constexpr std::size_t FOLD_AT = 78;
constexpr std::size_t MAX_LINE = 998;
constexpr std::size_t MAX_ENCODED_LINE = 76;
constexpr std::size_t MAX_ENCODED_WORD = 75;

// "Head: value" with CR LF, folded before blanks near FOLD_AT octets; a blank
// that starts a continuation line is the blank that stood there, so unfolding
// gives the value back. Nothing when a word is too long to keep a line within
// MAX_LINE.
std::optional<std::string> FoldPlainHeader(const std::string& head, const std::string& value)
{
    // Pieces of the text after the colon, each a run of blanks and the word
    // after it; a fold goes before a piece that holds a word.
    const std::string rest = " " + value;
    std::string out;
    std::string line = head;
    bool lineHasPiece = false;
    for (std::size_t start = 0; start < rest.size();) {
        const std::size_t word = std::min(rest.find_first_not_of(' ', start), rest.size());
        const std::size_t end = std::min(rest.find(' ', word), rest.size());
        const std::string_view piece = std::string_view(rest).substr(start, end - start);
        if (lineHasPiece && word < end && line.size() + piece.size() > FOLD_AT) {
            if (line.size() > MAX_LINE) return std::nullopt;
            out += line + "\r\n";
            line.clear();
        }
        line += piece;
        lineHasPiece = true;
        start = end;
    }
    if (line.size() > MAX_LINE) return std::nullopt;
    return out + line + "\r\n";
}

// "Head: " and the value as encoded words, never splitting a character; each
// further line starts with a blank and one word.
std::string EncodedHeader(const std::string& head, const std::string& value)
{
    const std::string prefix = "=?UTF-8?Q?";
    const std::string suffix = "?=";
    std::string out = head + " ";
    std::size_t lineUsed = out.size();
    std::string word;
    auto flush = [&] {
        if (word.empty()) return;
        out += prefix + word + suffix;
        lineUsed += prefix.size() + word.size() + suffix.size();
        word.clear();
    };
    // The longest encoded word that fits on the current line.
    auto room = [&] { return std::min(MAX_ENCODED_WORD, MAX_ENCODED_LINE - std::min(MAX_ENCODED_LINE, lineUsed)); };
    auto newLine = [&] {
        out += "\r\n ";
        lineUsed = 1;
    };
    for (std::size_t i = 0; i < value.size();) {
        const std::size_t n = std::min(Utf8Length(static_cast<unsigned char>(value[i])), value.size() - i);
        std::string piece;
        for (std::size_t k = 0; k < n; ++k) {
            const auto c = static_cast<unsigned char>(value[i + k]);
            if (c == ' ')
                piece += '_';
            else if (IsAlpha(static_cast<char>(c)) || IsDigit(static_cast<char>(c)) || std::strchr("!*+-/", c))
                piece += static_cast<char>(c);
            else
                AppendHex(piece, c);
        }
        // A full word ends its line; when not even one character fits after
        // the name, the first word starts on the next line.
        if (prefix.size() + word.size() + piece.size() + suffix.size() > room()) {
            flush();
            newLine();
        }
        word += piece;
        i += n;
    }
    flush();
    return out + "\r\n";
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

std::string HeaderField(std::string_view name, std::string_view value)
{
    const std::string head = std::string(name) + ":";
    const std::string flat = WithoutLineBreaks(value);
    if (IsPlainAscii(flat)) {
        if (auto folded = FoldPlainHeader(head, flat)) return *folded;
    }
    return EncodedHeader(head, flat);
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
    out += HeaderField("Subject", m.subject);
    out += "Message-ID: " +
           (m.messageId.empty() ? NewMessageId(MailAddressDomain(m.from)) : WithoutLineBreaks(m.messageId)) + "\r\n";
    for (const auto& [name, value] : m.extraHeaders) out += HeaderField(name, value);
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
