/*
 * Tests the message-building and transport helpers that need no server: address checks,
 * quoted-printable bodies, Subject folding and encoded words, the layout of one-part and multipart
 * messages, host extraction from SMTP URLs with the loopback check, and .netrc password lookup.
 * Each test calls a helper directly and compares its output with expected text. SubjectOf and
 * HexValue turn a built message's Subject back into its sent lines and a decoded value, so the
 * header test can check both the line limits and that nothing was lost.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/smtp_message.h"
#include "platform/smtp_transport.h"

namespace kesta {
namespace {

// Each refused case differs from a good address by one feature: a missing part, a doubled or
// leading dot, a blank, a line break, brackets, a list, a leading hyphen, quotes or an underscore
// in the domain. The last two checks use a 65-character local part and an address of 2 + 250 + 4 =
// 256 characters, and both must be refused.
TEST(MailMessage, AddressValidation)
{
    struct Case {
        const char* address;
        bool valid;
    } cases[] = {
        {"anna.smith@example.com", true},
        {"a+tag@mail.example.org", true},
        {"o'brien@example.ie", true},
        {"x@localhost", true},
        {"", false},
        {"anna", false},
        {"@example.com", false},
        {"anna@", false},
        {"anna@example..com", false},
        {".anna@example.com", false},
        {"an..na@example.com", false},
        {"anna smith@example.com", false},
        {"anna@example.com\r\nBcc: eve@example.com", false},
        {"anna@example.com\n", false},
        {"<anna@example.com>", false},
        {"anna@example.com, eve@example.com", false},
        {"anna@-example.com", false},
        {"\"anna\"@example.com", false},
        {"anna@exa_mple.com", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidMailAddress(c.address), c.valid) << c.address;
    EXPECT_FALSE(IsValidMailAddress(std::string(65, 'a') + "@example.com"));
    EXPECT_FALSE(IsValidMailAddress("a@" + std::string(250, 'b') + ".com"));
}

// The cases show the encoding rules: '=' becomes "=3D", a lone LF or CR becomes CRLF, a blank just
// before a line break becomes "=20", each byte of a non-ASCII character is written as "=XX", and
// leading blanks after a break stay as they are.
TEST(MailMessage, QuotedPrintable)
{
    struct Case {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"plain", "plain"},
        {"a=b", "a=3Db"},
        {"line one\r\nline two\r\n", "line one\r\nline two\r\n"},
        {"lone lf\nlone cr\rend", "lone lf\r\nlone cr\r\nend"},
        {"trailing blank \r\nnext", "trailing blank=20\r\nnext"},
        {"Zoë", "Zo=C3=AB"},
        {"\r\n     March 7", "\r\n     March 7"},
    };
    for (const auto& c : cases) EXPECT_EQ(QuotedPrintable(c.text), c.encoded) << c.text;

    // Long lines are soft-broken and every encoded line stays within 76.
    const std::string encoded = QuotedPrintable(std::string(200, 'x') + "=" + std::string(100, 'y'));
    // The encoded text is walked line by line, and a trailing '=' (a soft break) is dropped; the
    // joined result must equal the plain encoding of 200 'x', "=3D" and 100 'y', so the soft
    // breaks neither add nor lose characters.
    std::size_t start = 0;
    std::string joined;
    while (start < encoded.size()) {
        auto end = encoded.find("\r\n", start);
        if (end == std::string::npos) end = encoded.size();
        const std::string line = encoded.substr(start, end - start);
        EXPECT_LE(line.size(), 76u);
        joined += line.back() == '=' ? line.substr(0, line.size() - 1) : line;
        start = end + 2;
    }
    EXPECT_EQ(joined, std::string(200, 'x') + "=3D" + std::string(100, 'y'));
}

// The Subject header of a message as sent, unfolded and decoded, and its
// lines as they went out.
struct SentSubject {
    // Each physical header line as it went out, the first still starting with "Subject: ".
    std::vector<std::string> lines;
    // The unfolded value, with encoded words decoded back to bytes.
    std::string value;
};

// Converts one hex digit as quoted-printable writes it, with upper-case letters only: 'C' gives 12
// and '3' gives 3, so "=C3" decodes to 12 * 16 + 3 = 195.
int HexValue(char c)
{
    return c >= 'A' ? c - 'A' + 10 : c - '0';
}

// Finds the Subject header after a preceding CRLF, so Subject must not be the message's first
// header. It collects that line and every continuation line, which starts with a blank, and joins
// them with nothing added, because each fold keeps its blank at the start of the next line. Then
// it strips the header name and decodes the encoded words if the value starts with one.
SentSubject SubjectOf(const std::string& message)
{
    SentSubject sent;
    const auto at = message.find("\r\nSubject: ");
    // Adding 2 skips the CRLF, so the first collected line begins with "Subject: ".
    std::size_t start = at + 2;
    std::string unfolded;
    do {
        const auto end = message.find("\r\n", start);
        sent.lines.push_back(message.substr(start, end - start));
        unfolded += sent.lines.back();
        start = end + 2;
    } while (message[start] == ' ');
    // Nine is the length of "Subject: ".
    unfolded.erase(0, 9);
    // Encoded words (and the blanks between them, which mean nothing) or plain text.
    if (unfolded.rfind("=?UTF-8?Q?", 0) != 0) {
        sent.value = unfolded;
        return sent;
    }
    std::istringstream words(unfolded);
    std::string word;
    // Extraction with >> drops the blanks between encoded words, which carry no meaning there.
    // Each word must be a whole encoded word of at most 75 characters.
    while (words >> word) {
        EXPECT_EQ(word.rfind("=?UTF-8?Q?", 0), 0u) << word;
        EXPECT_EQ(word.substr(word.size() - 2), "?=") << word;
        EXPECT_LE(word.size(), 75u);
        // Ten is the length of "=?UTF-8?Q?", and 12 adds the closing "?=".
        const std::string text = word.substr(10, word.size() - 12);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '_') {
                sent.value += ' ';
            } else if (text[i] == '=') {
                // For example, "=C3=AB" adds the two bytes 195 and 171.
                sent.value += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
                i += 2;
            } else {
                sent.value += text[i];
            }
        }
    }
    return sent;
}

// Plain subjects may use lines of up to 78 characters, and encoded ones up to 76. The generated
// subjects are 120 words "Schedule0" to "Schedule119", and 150 copies of "März ", which are 6
// bytes each and 900 in all, long enough to need several folded lines.
TEST(MailMessage, HeadersKeepToTheLineLimits)
{
    std::string words;
    for (int i = 0; i < 120; ++i) words += (i ? " " : "") + std::string("Schedule") + std::to_string(i);
    const std::string umlauts = [] {
        std::string s;
        for (int i = 0; i < 150; ++i) s += "März ";
        return s;
    }();
    struct Case {
        const char* what;
        std::string subject;
        std::string sent;     // the decoded value; the subject itself when empty
        std::size_t maxLine;  // longest line allowed
        bool encoded;
    } cases[] = {
        {"short plain", "March 2027 Kesta Schedule", {}, 78, false},
        {"a line break cannot add a header", "Hi\r\nBcc: eve@example.com", "Hi  Bcc: eve@example.com", 78, false},
        {"short non-ASCII", "Dienstplan März", {}, 76, true},
        {"long plain, folded at blanks", words, {}, 78, false},
        {"blanks kept where folded", "a  " + words + "   ", {}, 78, false},
        {"one word too long for a line", std::string(2000, 'x'), {}, 76, true},
        {"long non-ASCII", umlauts, {}, 76, true},
        {"four-octet characters",
         [] {
             std::string s;
             for (int i = 0; i < 40; ++i) s += "\xF0\x9F\x93\x85 shift ";
             return s;
         }(),
         {},
         76,
         true},
        {"non-ASCII with a line break", std::string(40, 'x') + "ä" + std::string(40, 'y') + "\r\nX: y",
         std::string(40, 'x') + "ä" + std::string(40, 'y') + "  X: y", 76, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MailMessage m;
        m.from = "manager@example.com";
        m.to = "anna@example.com";
        m.subject = c.subject;
        const auto text = BuildMailMessage(m);
        ASSERT_TRUE(text);
        const SentSubject sent = SubjectOf(*text);
        // In the line-break cases CRLF turns into two blanks, so the subject cannot start a header
        // of its own, such as Bcc.
        EXPECT_EQ(sent.value, c.sent.empty() ? c.subject : c.sent);
        // Whether the builder chose encoding is read from an "=?" on the first line.
        EXPECT_EQ(sent.lines.front().find("=?") != std::string::npos, c.encoded);
        for (const auto& line : sent.lines) {
            EXPECT_LE(line.size(), c.maxLine) << line;
            EXPECT_FALSE(line.find_first_not_of(' ') == std::string::npos) << "a line of blanks only";
        }
        // A subject of more than 200 bytes cannot fit on two lines of 76 or 78 characters.
        if (c.subject.size() > 200) {
            EXPECT_GT(sent.lines.size(), 2u);
        }
        // Every other header line is untouched: the next one still follows.
        EXPECT_NE(text->find("\r\nMessage-ID: <"), std::string::npos);
    }
    // A split character would decode to something else; no encoded line may
    // end inside one either.
    EXPECT_EQ(HeaderField("Subject", umlauts).find("=C3?="), std::string::npos);
}

// The expected text fixes the header order and shows that a body with a leading CRLF and indented
// lines passes through quoted-printable unchanged.
TEST(MailMessage, BuildsOneRecipientMessage)
{
    MailMessage m;
    m.from = "manager@example.com";
    m.to = "anna@example.com";
    m.subject = "March 2027 Kesta Schedule";
    m.parts.push_back({"text/plain; charset=UTF-8", "\r\nHello\r\n\r\n     March 7\r\n"});
    m.date = "Sun, 7 Mar 2027 09:00:00 +0000";
    m.messageId = "<1@example.com>";
    const auto text = BuildMailMessage(m);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text,
              "Date: Sun, 7 Mar 2027 09:00:00 +0000\r\n"
              "From: manager@example.com\r\n"
              "To: anna@example.com\r\n"
              "Subject: March 2027 Kesta Schedule\r\n"
              "Message-ID: <1@example.com>\r\n"
              "MIME-Version: 1.0\r\n"
              "Content-Type: text/plain; charset=UTF-8\r\n"
              "Content-Transfer-Encoding: quoted-printable\r\n"
              "\r\n"
              "\r\nHello\r\n\r\n     March 7\r\n");

    // Date and Message-ID are made when not given.
    m.date.clear();
    m.messageId.clear();
    // With Date and Message-ID cleared, the builder stamps a Date as the first header and a
    // Message-ID ending in "@example.com>".
    const auto stamped = BuildMailMessage(m);
    ASSERT_TRUE(stamped);
    EXPECT_NE(stamped->find("\r\nMessage-ID: <"), std::string::npos);
    EXPECT_NE(stamped->find("@example.com>\r\n"), std::string::npos);
    EXPECT_EQ(stamped->rfind("Date: ", 0), 0u);
}

// Each call fails on one bad field: a recipient with an injected Bcc, a From that is not an
// address, or an extra header name that holds a line break. The same why string is reused, and
// only the first reason is checked for its wording.
TEST(MailMessage, RefusesBadAddressesAndHeaderNames)
{
    MailMessage m;
    m.from = "manager@example.com";
    m.to = "anna@example.com\r\nBcc: eve@example.com";
    std::string why;
    EXPECT_FALSE(BuildMailMessage(m, &why));
    EXPECT_NE(why.find("recipient"), std::string::npos);
    m.to = "anna@example.com";
    m.from = "manager";
    EXPECT_FALSE(BuildMailMessage(m, &why));
    m.from = "manager@example.com";
    m.extraHeaders = {{"X-Bad\r\nBcc", "x"}};
    EXPECT_FALSE(BuildMailMessage(m, &why));
}

TEST(MailMessage, MultipartForInvitations)
{
    MailMessage m;
    m.from = "manager@example.com";
    m.to = "anna@example.com";
    m.subject = "Shift";
    m.parts.push_back({"text/plain; charset=UTF-8", "Your shift"});
    m.parts.push_back({"text/calendar; charset=UTF-8; method=REQUEST", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"});
    m.extraHeaders = {{"Content-Class", "urn:content-classes:calendarmessage"}};
    const auto text = BuildMailMessage(m);
    ASSERT_TRUE(text);
    const auto at = text->find("boundary=\"");
    ASSERT_NE(at, std::string::npos);
    // Ten is the length of `boundary="`; the boundary runs up to the next quote.
    const std::string boundary = text->substr(at + 10, text->find('"', at + 10) - at - 10);
    EXPECT_NE(text->find("Content-Class: urn:content-classes:calendarmessage\r\n"), std::string::npos);
    EXPECT_NE(text->find("--" + boundary + "\r\nContent-Type: text/plain; charset=UTF-8\r\n"), std::string::npos);
    EXPECT_NE(text->find("--" + boundary + "\r\nContent-Type: text/calendar; charset=UTF-8; method=REQUEST\r\n"),
              std::string::npos);
    // The closing delimiter must come right after the calendar part's final CRLF and one more
    // CRLF.
    EXPECT_NE(text->find("END:VCALENDAR\r\n\r\n--" + boundary + "--\r\n"), std::string::npos);
}

TEST(MailMessage, LoopbackAndUrlHosts)
{
    struct Case {
        const char* url;
        const char* host;
        bool loopback;
    } cases[] = {
        {"smtp://127.0.0.1:2525", "127.0.0.1", true},
        {"smtp://localhost", "localhost", true},
        {"smtp://[::1]:25", "[::1]", true},
        {"smtps://mail.example.com:465", "mail.example.com", false},
        {"smtp://127.0.0.1.example.com", "127.0.0.1.example.com", false},
        {"http://mail.example.com", "", false},
        {"mail.example.com", "", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SmtpUrlHost(c.url), c.host) << c.url;
        EXPECT_EQ(IsLoopbackHost(SmtpUrlHost(c.url)), c.loopback) << c.url;
    }
}

}  // namespace
}  // namespace kesta

namespace kesta {
namespace {

// The file mixes a one-line entry, an entry spread over indented lines, a macdef whose body runs
// to the next blank line and must not be read as entries, a machine with no login, and a default
// entry. Hosts match without regard to case, a machine with no login matches any login, and
// default is used only when its login matches. A login found nowhere, and a missing file, both
// give an empty password.
TEST(MailMessage, NetrcPasswords)
{
    const std::string file = std::string(KESTA_BINARY_DIR) + "/netrc-test";
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs(
        "machine mail.example.com login anna password a1\n"
        "machine mail.example.com\n  login ben\n  password b2\n"
        "macdef init\nmachine mail.example.com login carl password not-this\n\n"
        "machine other.example password o3\n"
        "default login anna password d4\n",
        f);
    std::fclose(f);
    struct Case {
        const char* host;
        const char* login;
        const char* password;
    } cases[] = {
        {"mail.example.com", "anna", "a1"}, {"MAIL.example.com", "ben", "b2"},   {"mail.example.com", "carl", ""},
        {"other.example", "anyone", "o3"},  {"elsewhere.example", "anna", "d4"}, {"elsewhere.example", "zed", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(NetrcPassword(file, c.host, c.login), c.password) << c.host << c.login;
    EXPECT_EQ(NetrcPassword(file + "-missing", "mail.example.com", "anna"), "");
    std::remove(file.c_str());
}

}  // namespace
}  // namespace kesta
