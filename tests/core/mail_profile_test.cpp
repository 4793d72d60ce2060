#include "core/mail_profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

using test::ScopedEnv;
using test::TempDir;
using test::WriteAll;

TEST(MailProfile, DefaultProfileLookup)
{
    struct Case {
        const char* what;
        const char* text;  // nullptr: no file at all
        const char* profile;
        bool canSend;
    } cases[] = {
        {"DefaultProfile set",
         "[Office]\r\nSMTP URL=smtp://a.example\r\nFrom=a@example.com\r\n\r\n"
         "[Home]\r\nSMTP URL=smtps://mail.example.com:465\r\nFrom=me@example.com\r\nUser=me\r\n\r\n"
         "[Profiles]\r\nDefaultProfile=Home\r\n",
         "Home", true},
        {"DefaultProfile missing: the first section wins",
         "[Profiles]\r\n\r\n[Backup]\r\nSMTP URL=smtp://b.example\r\nFrom=b@example.com\r\n[Office]\r\n", "Backup",
         true},
        {"DefaultProfile empty", "[profiles]\nDefaultProfile=\n[Office]\nSMTP URL=smtp://x\nFrom=x@y\n", "Office",
         true},
        {"no profile sections", "[Profiles]\r\nDefaultProfile=\r\n", "", false},
        {"empty file", "", "", false},
        {"no file", nullptr, "", false},
        {"profile without From", "[Office]\r\nSMTP URL=smtp://a.example\r\n", "Office", false},
        {"profile with a URL that is not SMTP", "[Office]\r\nSMTP URL=http://a.example\r\nFrom=a@example.com\r\n",
         "Office", false},
        {"DefaultProfile names no section",
         "[Profiles]\r\nDefaultProfile=Gone\r\n[Office]\r\nSMTP URL=smtp://a\r\nFrom=a@b\r\n", "Gone", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir config;
        ScopedEnv xdg("XDG_CONFIG_HOME", config.path());
        const std::string file = MailProfileFile();
        EXPECT_EQ(file, config.path() + "/kesta40/mail.ini");
        if (c.text) {
            ::mkdir((config.path() + "/kesta40").c_str(), 0700);
            WriteAll(file, c.text);
        }
        EXPECT_EQ(GetDefaultMapiProfile(), c.profile);
        EXPECT_EQ(DefaultProfileCanSend(), c.canSend);
    }
}

TEST(MailProfile, ReadsOneProfile)
{
    TempDir dir;
    const std::string file = dir.File("mail.ini");
    WriteAll(file, "[Office]\r\nSMTP URL=smtps://mail.example.com:465\r\nFrom=manager@example.com\r\nUser=manager\r\n");
    const auto p = ReadMailProfile(file, "office");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->smtpUrl, "smtps://mail.example.com:465");
    EXPECT_EQ(p->from, "manager@example.com");
    EXPECT_EQ(p->user, "manager");
    EXPECT_FALSE(ReadMailProfile(file, "Home"));
    EXPECT_FALSE(ReadMailProfile(file, ""));
}

}  // namespace
}  // namespace kesta
