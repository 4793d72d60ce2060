#include <gtest/gtest.h>

#include <string>

#include "platform/smtp_transport.h"

namespace kesta {
namespace {

std::string Fixture(const char* name)
{
    return std::string(KESTA_FIXTURES) + "/netrc/" + name;
}

// Password files as people keep them: comments, several machines on a line
// and one over several lines, quoted passwords with blanks and escapes, a
// macro whose lines look like entries, a default at the end, a file saved
// with CR LF line ends, and one whose quote is never closed.
TEST(Netrc, PasswordsAsCurlAndFtpReadThem)
{
    struct Case {
        const char* file;
        const char* host;
        const char* login;
        const char* password;
    } cases[] = {
        {"office.netrc", "mail.example.com", "manager", "two words"},
        {"office.netrc", "MAIL.Example.com", "manager", "two words"},
        {"office.netrc", "mail.example.com", "deputy", "say \"hi\" now"},
        {"office.netrc", "relay.example.com", "manager", "tab\there \\ a blank"},
        {"office.netrc", "ftp.example.org", "anonymous", "guest@"},
        {"office.netrc", "backup.example.org", "backup", "b4ckup"},
        {"office.netrc", "backup.example.org", "", "b4ckup"},
        // A macro's lines are not entries; "macro" has none of its own.
        {"office.netrc", "mail.example.com", "macro", ""},
        // "#" starts a comment only at the start of a line.
        {"office.netrc", "smtp.example.net", "manager", "#not-a-comment"},
        {"office.netrc", "elsewhere.example.com", "manager", "any other server"},
        {"office.netrc", "elsewhere.example.com", "clerk", ""},
        {"copied_from_windows.netrc", "mail.example.com", "manager", "from windows"},
        {"copied_from_windows.netrc", "mail.example.com", "clerk", "after the macro"},
        // A quote left open makes the file unreadable, as curl has it: no
        // password from it at all, rather than a guess at where it ends.
        {"open_quote.netrc", "mail.example.com", "manager", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NetrcPassword(Fixture(c.file), c.host, c.login), c.password)
            << c.file << ": " << c.host << " " << c.login;
}

}  // namespace
}  // namespace kesta
