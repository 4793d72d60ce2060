#include <gtest/gtest.h>

#include <cstdio>

#include "platform/smtp_message.h"
#include "platform/smtp_transport.h"

namespace kesta {
namespace {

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

TEST(MailMessage, HeaderTextNeverBreaksALine)
{
    EXPECT_EQ(EncodeHeaderText("March 2027 Kesta Schedule"), "March 2027 Kesta Schedule");
    EXPECT_EQ(EncodeHeaderText("Hi\r\nBcc: eve@example.com"), "Hi  Bcc: eve@example.com");
    EXPECT_EQ(EncodeHeaderText("Dienstplan März"), "=?UTF-8?Q?Dienstplan_M=C3=A4rz?=");
    // Long non-ASCII text: several encoded words, folded, characters whole.
    const std::string folded = EncodeHeaderText(std::string(40, 'x') + "ä" + std::string(40, 'y') + "\r\nX: y");
    std::size_t start = 0;
    while (start < folded.size()) {
        auto end = folded.find("\r\n", start);
        if (end == std::string::npos) end = folded.size();
        const std::string line = folded.substr(start, end - start);
        EXPECT_LE(line.size(), 76u);
        if (start > 0) {
            EXPECT_EQ(line.front(), ' ');  // a continuation, never a new header
        }
        start = end + 2;
    }
    EXPECT_EQ(folded.find("=C3\r\n"), std::string::npos);
}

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
    const auto stamped = BuildMailMessage(m);
    ASSERT_TRUE(stamped);
    EXPECT_NE(stamped->find("\r\nMessage-ID: <"), std::string::npos);
    EXPECT_NE(stamped->find("@example.com>\r\n"), std::string::npos);
    EXPECT_EQ(stamped->rfind("Date: ", 0), 0u);
}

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
    const std::string boundary = text->substr(at + 10, text->find('"', at + 10) - at - 10);
    EXPECT_NE(text->find("Content-Class: urn:content-classes:calendarmessage\r\n"), std::string::npos);
    EXPECT_NE(text->find("--" + boundary + "\r\nContent-Type: text/plain; charset=UTF-8\r\n"), std::string::npos);
    EXPECT_NE(text->find("--" + boundary + "\r\nContent-Type: text/calendar; charset=UTF-8; method=REQUEST\r\n"),
              std::string::npos);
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
