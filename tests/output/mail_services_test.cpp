/*
 * Tests profile checking, mail-session sign-on and sending, failure reporting, password sources,
 * STARTTLS to a local relay, vCard reading, name lookup and recipient resolution. Most tests build
 * a MailFixture for the profile, log and session, send through session.SendText against a
 * MailTestServer, call EndRun and then compare three things: the messages the server holds with
 * their connection numbers, the export report in state.gExportResults, and the log. The resolver
 * tests replace the recipient chooser with a scripted callback that records what it was shown and
 * returns the case's answer.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "output/mail_address_book.h"
#include "output/mail_resolver.h"
#include "output/mail_services.h"
#include "platform/scripted_services.h"
#include "tests/output/mail_fixture.h"
#include "tests/output/mail_test_server.h"
#include "tests/support/fake_commands.h"

namespace kesta {
namespace {

using test::MailFixture;
using test::MailTestServer;
using test::ReadAll;
using test::ScopedEnv;
using test::WriteAll;

// The profile fields are given in this order: name, SMTP URL, From, user and address book. Each
// refused profile must yield a problem text that names the field at fault, and a line break in the
// URL, From or user is refused like a missing value.
TEST(MailProfileCheck, Table)
{
    struct Case {
        const char* what;
        MailProfile profile;
        bool ok;
        const char* problemPart;
    } cases[] = {
        {"smtps", {"Office", "smtps://mail.example.com:465", "manager@example.com", "manager", ""}, true, ""},
        {"smtp with STARTTLS", {"Office", "smtp://mail.example.com:587", "m@example.com", "", ""}, true, ""},
        {"loopback", {"Office", "smtp://127.0.0.1:2525", "m@example.com", "", ""}, true, ""},
        {"no URL", {"Office", "", "m@example.com", "", ""}, false, "SMTP URL"},
        {"not SMTP", {"Office", "https://mail.example.com", "m@example.com", "", ""}, false, "SMTP URL"},
        {"URL with a line break", {"Office", "smtp://a.example\r\n", "m@example.com", "", ""}, false, "SMTP URL"},
        {"no From", {"Office", "smtp://a.example", "", "", ""}, false, "From"},
        {"From with a line break",
         {"Office", "smtp://a.example", "m@example.com\r\nBcc: x@y.z", "", ""},
         false,
         "From"},
        {"user with a line break", {"Office", "smtp://a.example", "m@example.com", "me\r\n", ""}, false, "user"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string problem;
        // The path of the profile file is passed in; AddressBookPaths shows it being used to
        // resolve a relative address-book path.
        const auto account = CheckMailProfile(c.profile, "/etc/kesta40/mail.ini", &problem);
        EXPECT_EQ(account.has_value(), c.ok);
        if (!c.ok) {
            EXPECT_NE(problem.find(c.problemPart), std::string::npos) << problem;
        }
    }
}

// An empty path stays empty, "~/" expands from $HOME, an absolute path is kept, and a relative
// path is resolved against the folder of the profile file: "book.vcf" with "/cfg/kesta40/mail.ini"
// gives "/cfg/kesta40/book.vcf".
TEST(MailProfileCheck, AddressBookPaths)
{
    ScopedEnv home("HOME", "/home/pat");
    struct Case {
        const char* given;
        const char* expanded;
    } cases[] = {
        {"", ""},
        {"~/contacts.vcf", "/home/pat/contacts.vcf"},
        {"/srv/book.vcf", "/srv/book.vcf"},
        {"book.vcf", "/cfg/kesta40/book.vcf"},
    };
    for (const auto& c : cases) {
        const auto account =
            CheckMailProfile({"Office", "smtp://a.example", "m@example.com", "", c.given}, "/cfg/kesta40/mail.ini");
        ASSERT_TRUE(account);
        EXPECT_EQ(account->addressBook, c.expanded);
    }
}

// Open succeeds although no server is started, so sign-on here only reads and checks the profile.
TEST(MailSession, SignOnLogsOnceAndRetriesQuietly)
{
    MailFixture mail("smtp://127.0.0.1:1");
    EXPECT_TRUE(mail.session.Open(mail.state));
    EXPECT_TRUE(mail.session.Open(mail.state));  // open already: no second line
    const std::string log = mail.Log();
    // Equal first and last positions mean the sign-on line was not written a second time by the
    // repeated Open.
    EXPECT_EQ(log.find("Opening MAPI session using default profile"),
              log.rfind("Opening MAPI session using default profile"));
    EXPECT_EQ(log.find("Unable"), std::string::npos);
    ASSERT_NE(mail.session.Account(), nullptr);
    EXPECT_EQ(mail.session.Account()->from, "manager@example.com");

    mail.session.Close();
    // After Close, naming a profile that the file does not hold makes the next Open fail, log the
    // failure and leave no account.
    mail.state.gMapiProfile = "Gone";
    EXPECT_FALSE(mail.session.Open(mail.state));
    EXPECT_NE(mail.Log().find("Unable to open MAPI session using default profile"), std::string::npos);
    EXPECT_EQ(mail.session.Account(), nullptr);
}

// The From address is not valid, so sign-on fails inside SendText. The message gets one report
// line, and the log holds one sign-on failure, the profile problem and the not-signed-on error
// number.
TEST(MailSession, ABrokenProfileFailsEachMessageOnceWithOneSignOnTry)
{
    MailFixture mail("smtp://127.0.0.1:1", "not an address");
    mail.session.SendText(mail.state, "anna@example.com", "S", "B");
    EXPECT_EQ(mail.state.gExportResults,
              "\r\nFailed to send e-mail to anna@example.com  (no mail profile to send with)");
    const std::string log = mail.Log();
    EXPECT_EQ(log.find("Unable to open MAPI session"), log.rfind("Unable to open MAPI session"));
    EXPECT_NE(log.find("Mail profile: the profile's From address is not a valid e-mail address"), std::string::npos);
    EXPECT_NE(log.find("with error " + std::to_string(SMTP_ERROR_NOT_SIGNED_ON) + " (no mail profile to send with)"),
              std::string::npos);
}

// The server refuses the listed address, so of the three messages only the first and third arrive.
// The refusal must become a single report line carrying the server's 550 reply.
TEST(MailSession, SendsThroughOneConnectionAndReportsRefusals)
{
    MailTestServer server({"refused@example.com"});
    ASSERT_TRUE(server.running());
    MailFixture mail(server.url());

    mail.session.SendText(mail.state, "anna@example.com", "Subject one", "\r\nBody one\r\n");
    mail.session.SendText(mail.state, "refused@example.com", "Subject two", "Body two");
    mail.session.SendText(mail.state, "ben@example.com", "Subject three", "Body three");
    mail.session.EndRun();

    const auto mails = server.Messages();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].from, "manager@example.com");
    EXPECT_EQ(mails[0].recipients, std::vector<std::string>{"anna@example.com"});
    EXPECT_EQ(mails[0].Header("To"), "anna@example.com");
    EXPECT_EQ(mails[0].Header("Subject"), "Subject one");
    EXPECT_EQ(mails[0].Body(), "\r\nBody one\r\n");
    EXPECT_EQ(mails[1].recipients, std::vector<std::string>{"ben@example.com"});
    // Anna's message and the refusal shared the first connection.
    EXPECT_EQ(mails[0].connection, 1);

    const std::string report = mail.state.gExportResults;
    EXPECT_EQ(report.rfind("\r\nFailed to send e-mail to refused@example.com  (", 0), 0u) << report;
    EXPECT_NE(report.find("550"), std::string::npos);
    // The report begins with CRLF, so no further CRLF after position 2 means exactly one line.
    EXPECT_EQ(report.find("\r\n", 2), std::string::npos);  // one line
    const std::string log = mail.Log();
    EXPECT_NE(log.find("Sending MAPI message to anna@example.com"), std::string::npos);
    // The log names the refused recipient with the transport's error number in the "with error N
    // (" form.
    EXPECT_NE(log.find("Failed to send MAPI message to refused@example.com with error 55 ("), std::string::npos) << log;
}

// Five sends before EndRun all arrive on connection 1, which shows the session keeps one
// connection and login open across SendText calls.
TEST(MailSession, ManyMessagesOneLogin)
{
    MailTestServer server;
    ASSERT_TRUE(server.running());
    MailFixture mail(server.url());
    for (int i = 0; i < 5; ++i)
        mail.session.SendText(mail.state, "agent" + std::to_string(i) + "@example.com", "S", "B");
    mail.session.EndRun();
    const auto mails = server.Messages();
    ASSERT_EQ(mails.size(), 5u);
    for (const auto& m : mails) EXPECT_EQ(m.connection, 1);
    EXPECT_EQ(mail.state.gExportResults, "");
}

// The address is refused before any connection is used, so the server holds nothing. In the report
// the CRLF shows as two blanks, which keeps the report to one line per message.
TEST(MailSession, InvalidAddressIsAnOrdinaryFailure)
{
    MailTestServer server;
    ASSERT_TRUE(server.running());
    MailFixture mail(server.url());
    mail.session.SendText(mail.state, "anna@example.com\r\nBcc: eve@example.com", "S", "B");
    mail.session.EndRun();
    EXPECT_TRUE(server.Messages().empty());
    EXPECT_EQ(mail.state.gExportResults,
              "\r\nFailed to send e-mail to anna@example.com  Bcc: eve@example.com  "
              "(The recipient's address is not a valid e-mail address)");
    EXPECT_NE(mail.Log().find("with error " + std::to_string(SMTP_ERROR_INVALID_ADDRESS)), std::string::npos);
}

TEST(MailSession, ServerDownGivesOneLinePerMessage)
{
    // The inner block starts a server only to learn a port; the server is gone when the block
    // ends, so nothing answers there.
    int port = 0;
    {
        MailTestServer server;
        port = server.port();
    }
    MailFixture mail("smtp://127.0.0.1:" + std::to_string(port));
    mail.session.SendText(mail.state, "anna@example.com", "S", "B");
    mail.session.SendText(mail.state, "ben@example.com", "S", "B");
    mail.session.EndRun();
    // Each message gets its own failure line, and the check for a further CRLF shows there are
    // exactly two lines.
    const std::string report = mail.state.gExportResults;
    EXPECT_EQ(report.rfind("\r\nFailed to send e-mail to anna@example.com  (", 0), 0u) << report;
    const auto second = report.find("\r\nFailed to send e-mail to ben@example.com  (");
    EXPECT_NE(second, std::string::npos) << report;
    EXPECT_EQ(report.find("\r\n", second + 2), std::string::npos);
    EXPECT_NE(mail.Log().find("with error 7 ("), std::string::npos) << mail.Log();
}

TEST(MailSession, AMessageWhoseFateIsUnknownIsNotSentAgainAndTheNextGoesOnANewConnection)
{
    // A body bigger than what the kernels take in before the server reads:
    // its end is still to go when the connection breaks in its middle.
    std::string big;
    while (big.size() < 8'000'000) big += std::string(70, 'x') + "\r\n";
    // These prefixes start the expected report lines, so each case can spell out its full report.
    const std::string anna = "anna@example.com", ben = "ben@example.com";
    const std::string unknown = "E-mail to anna@example.com may have arrived  (";
    const std::string ended = "the server ended the session: 421 4.7.0 too many messages in this session)";
    struct Case {
        const char* what;
        test::MailServerOptions server;
        long transferTimeout;  // 0: the default
        std::string annaBody;
        std::string report;
        std::vector<std::pair<std::string, int>> held;  // recipient and connection, in order
    } cases[] = {
        // The late "250" to Anna's message must not be read as the answer to
        // Ben's MAIL FROM: Ben's message goes on a new connection.
        {"reply held past the timeout, then given",
         {.holdReplyTo = 1, .holdReplySeconds = 4},
         3,
         "B",
         "\r\n" + unknown + "the server did not answer in time after the end of the message; it was not sent again)",
         {{anna, 1}, {ben, 2}}},
        {"closed after the message's end without a reply",
         {.closeAfterData = 1},
         0,
         "B",
         "\r\n" + unknown + "the connection broke after the end of the message; it was not sent again)",
         {{anna, 1}, {ben, 2}}},
        // Its end never went: the server cannot have it, and it goes again.
        {"reset in the middle of a message", {.breakInData = 1}, 0, big, "", {{anna, 2}, {ben, 2}}},
        {"421 at the first MAIL FROM of every session",
         {.endSessionAtMail = 1},
         0,
         "B",
         "\r\nFailed to send e-mail to anna@example.com  (" + ended +
             "\r\nFailed to send e-mail to ben@example.com  (" + ended,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MailTestServer server(c.server);
        ASSERT_TRUE(server.running());
        MailFixture mail(server.url());
        // The second value is the case's transfer timeout, with 0 keeping the default; the held
        // reply case uses 3 seconds against a 4-second hold.
        mail.session.SetTimeouts({0, c.transferTimeout});
        // The message bodies differ only in the reset case, where Anna's 8,000,000-byte body is
        // still being sent when the connection breaks. Since its end never went, it is sent again
        // on connection 2 and the report stays empty.
        const SmtpResult first = mail.session.SendText(mail.state, anna, "S", c.annaBody);
        const SmtpResult second = mail.session.SendText(mail.state, ben, "S", "B");
        mail.session.EndRun();

        std::vector<std::pair<std::string, int>> held;
        for (const auto& m : server.Messages()) held.push_back({m.recipients.at(0), m.connection});
        // A message whose fate is unknown is not sent again, so only Ben's arrives, on connection
        // 2. With the 421 at every session's first MAIL FROM, nothing arrives and both messages
        // fail with the server's reason.
        EXPECT_EQ(held, c.held);
        EXPECT_EQ(mail.state.gExportResults, c.report);
        // mayHaveArrived must be set exactly when the report opens with the may-have-arrived line
        // for Anna.
        EXPECT_EQ(first.mayHaveArrived, c.report.rfind("\r\n" + unknown, 0) == 0);
        EXPECT_EQ(second.ok(), !c.held.empty());
        const std::string log = mail.Log();
        // An unknown outcome is logged in its own form, with the result's error number, and never
        // as a failed send.
        if (first.mayHaveArrived) {
            EXPECT_NE(log.find("MAPI message to anna@example.com may have arrived, error " +
                               std::to_string(first.error) + " ("),
                      std::string::npos)
                << log;
            EXPECT_EQ(log.find("Failed to send MAPI message to anna"), std::string::npos) << log;
        }
    }
}

// The server accepts only the login "manager" with this password. Each source gets a fresh fixture
// with a "User=manager" line, and the fixture already sets the password variable to empty, so in
// the netrc pass the password can come only from the file in the test's own $HOME.
TEST(MailSession, PasswordComesFromTheEnvironmentOrNetrcAndIsNeverWritten)
{
    // Blanks and quotes in the password: ~/.netrc holds it quoted, with its
    // quotes escaped, as curl reads it.
    const std::string password = "s3cret \"Pa55\" word";
    MailTestServer server({}, "manager", password);
    ASSERT_TRUE(server.running());
    for (const bool fromNetrc : {false, true}) {
        SCOPED_TRACE(fromNetrc ? "netrc" : "environment");
        MailFixture mail(server.url(), "manager@example.com", "User=manager\r\n");
        // Declared after mail, so it is destroyed first and the fixture's own value for the
        // variable is restored in the right order.
        std::optional<ScopedEnv> env;
        if (fromNetrc)
            WriteAll(mail.userHome() + "/.netrc",
                     "machine 127.0.0.1 login manager password \"s3cret \\\"Pa55\\\" word\"\n");
        else
            env.emplace(SMTP_PASSWORD_VARIABLE, password);
        mail.session.SendText(mail.state, "anna@example.com", "S", "B");
        mail.session.EndRun();
        EXPECT_EQ(mail.state.gExportResults, "");
        EXPECT_FALSE(mail.Log().empty());
        // Nothing the program wrote holds the password: not the log, not the
        // profile file, nothing else in the data or config folders.
        for (const auto& folder : {mail.dataFolder(), mail.configFolder()}) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
                if (entry.is_regular_file()) {
                    EXPECT_EQ(ReadAll(entry.path().string()).find(password), std::string::npos) << entry.path();
                }
            }
        }
    }
    // One message per password source, and no refused login recorded by the server.
    EXPECT_EQ(server.Messages().size(), 2u);
    EXPECT_EQ(server.Logins().find("refused"), std::string::npos) << server.Logins();
}

// The server expects "right" and the environment gives "wrong": nothing arrives, the message
// fails, the log names the login error number, and the wrong password itself never appears in the
// log.
TEST(MailSession, WrongPasswordIsReported)
{
    MailTestServer server({}, "manager", "right");
    ASSERT_TRUE(server.running());
    MailFixture mail(server.url(), "manager@example.com", "User=manager\r\n");
    ScopedEnv env(SMTP_PASSWORD_VARIABLE, "wrong");
    mail.session.SendText(mail.state, "anna@example.com", "S", "B");
    mail.session.EndRun();
    EXPECT_TRUE(server.Messages().empty());
    EXPECT_NE(mail.state.gExportResults.find("Failed to send e-mail to anna@example.com  ("), std::string::npos);
    EXPECT_NE(mail.Log().find("with error 67 ("), std::string::npos) << mail.Log();
    EXPECT_EQ(mail.Log().find("wrong"), std::string::npos);
}

TEST(MailSession, ARelayOnThisMachineWithItsOwnCertificateIsUsedOverStartTls)
{
    // The certificate is made when the server starts: signed by nobody.
    MailTestServer server(test::MailServerOptions{.startTls = true});
    ASSERT_TRUE(server.running());
    // The relay's certificate is signed by nobody, yet it is accepted over STARTTLS both by
    // loopback address and by name; each pass must leave an empty report.
    for (const char* host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        MailFixture mail("smtp://" + std::string(host) + ":" + std::to_string(server.port()));
        mail.session.SendText(mail.state, "anna@example.com", "S", "B");
        mail.session.EndRun();
        EXPECT_EQ(mail.state.gExportResults, "");
    }
    const auto mails = server.Messages();
    ASSERT_EQ(mails.size(), 2u);
    for (const auto& m : mails) EXPECT_TRUE(m.tls);
}

// ---- Name resolution ----

constexpr const char* BOOK =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna Smith\r\nN:Smith;Anna;;;\r\nEMAIL;TYPE=work:anna.smith@example.com\r\n"
    "END:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:John Smith\r\nitem1.EMAIL:john@example.com\r\nEMAIL:js@home.example\r\n"
    "END:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Brown;Paul\r\nEMAIL;INTERNET:paul.brown@example.com\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Eve\r\n Intruder\r\nEMAIL:eve@example.com\\r\\nBcc: x@y.z\r\n"
    "EMAIL:mailto:eve@example.com\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nFN:Lee Smith\r\nEMAIL:lee@example.com\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nFN:Lee Smith\r\nEMAIL:lee.smith@other.example\r\nEND:VCARD\r\n";

// Each address gives one entry, in file order. A name comes from FN or, when FN is missing, from N
// as first name then surname, so "Brown;Paul" gives "Paul Brown". A folded line is joined by
// dropping the CRLF and its leading blank, which is why the FN reads "EveIntruder". An address
// holding an escaped line break is left out, a "mailto:" prefix is removed, a group prefix such as
// "item1." is accepted, and a card with no VERSION is still read.
TEST(AddressBook, ReadsCards)
{
    const auto entries = ParseVCards(BOOK);
    std::vector<std::string> seen;
    for (const auto& e : entries) seen.push_back(e.name + " <" + e.address + ">");
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "Anna Smith <anna.smith@example.com>",
                        "John Smith <john@example.com>",
                        "John Smith <js@home.example>",
                        "Paul Brown <paul.brown@example.com>",
                        "EveIntruder <eve@example.com>",  // folded line joined; the bad address left out
                        "Lee Smith <lee@example.com>",
                        "Lee Smith <lee.smith@other.example>",
                    }));
}

// A full name matches without regard to case or extra blanks. It yields an address only when
// exactly one address carries that name; two addresses, on one card or on two, leave the address
// empty and offer both. Partial matches on a name or an address, such as "ann" or "js@home", are
// only offered. "Smith" offers every address whose name contains it, in book order, which leaves
// Paul Brown out. Empty or unknown text gives nothing.
TEST(AddressBook, LookUpTable)
{
    std::vector<RecipientChoice> book;
    for (const auto& e : ParseVCards(BOOK)) book.push_back({e.name, e.address});
    struct Case {
        const char* typed;
        const char* address;
        std::vector<std::string> choices;
    } cases[] = {
        {"Anna Smith", "anna.smith@example.com", {}},
        {"  anna   SMITH ", "anna.smith@example.com", {}},
        {"paul brown", "paul.brown@example.com", {}},
        {"John Smith", "", {"john@example.com", "js@home.example"}},        // one card, two addresses
        {"Lee Smith", "", {"lee@example.com", "lee.smith@other.example"}},  // two cards
        {"Smith",
         "",
         {"anna.smith@example.com", "john@example.com", "js@home.example", "lee@example.com",
          "lee.smith@other.example"}},
        {"ann", "", {"anna.smith@example.com"}},  // a partial match is only offered
        {"js@home", "", {"js@home.example"}},
        {"Nobody", "", {}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto lookup = LookUpRecipient(c.typed, book);
        EXPECT_EQ(lookup.address, c.address);
        std::vector<std::string> offered;
        for (const auto& ch : lookup.choices) offered.push_back(ch.address);
        EXPECT_EQ(offered, c.choices);
    }
}

TEST(Resolver, ResolvesThroughTheProfileAndTheChooser)
{
    MailFixture mail("smtp://127.0.0.1:1", "manager@example.com", "Address Book=~/book.vcf\r\n");
    WriteAll(mail.userHome() + "/book.vcf", BOOK);
    ScriptedPlatform platform;
    std::vector<std::string> asked;
    std::optional<std::size_t> answer;
    test::FakeCommands services;
    // Records the typed text with the number of choices, checks that the busy indicator is off
    // while the chooser is shown, and returns the case's answer, an index or nullopt for a cancel.
    services.choose = [&](const std::string& typed, const std::vector<RecipientChoice>& choices) {
        asked.push_back(typed + ":" + std::to_string(choices.size()));
        EXPECT_FALSE(platform.busy.IsBusy());
        return answer;
    };

    struct Case {
        const char* typed;
        std::optional<std::size_t> choose;
        const char* result;
        const char* chooserSaw;  // "" = no chooser
    } cases[] = {
        {"pat@example.org", std::nullopt, "pat@example.org", ""},
        {" pat@example.org ", std::nullopt, "pat@example.org", ""},
        {"Anna Smith", std::nullopt, "anna.smith@example.com", ""},
        {"John Smith", 1, "js@home.example", "John Smith:2"},
        {"ann", 0, "anna.smith@example.com", "ann:1"},
        {"ann", std::nullopt, "", "ann:1"},  // cancelled: the typed text stays
        {"Nobody Here", std::nullopt, "", ""},
        {"anna@example.com\r\nBcc: eve@example.com", std::nullopt, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        asked.clear();
        answer = c.choose;
        // A valid address comes back trimmed without the chooser, and so does a unique name.
        // Several matches go through the chooser, and the chosen index picks among them. A cancel,
        // an unknown name or an address holding a line break gives an empty result.
        EXPECT_EQ(ResolveMapiRecipient(mail.state, mail.session, c.typed), c.result);
        EXPECT_EQ(asked.empty() ? std::string() : asked.front(), c.chooserSaw);
        EXPECT_FALSE(platform.busy.IsBusy());
    }
    const std::string log = mail.Log();
    EXPECT_NE(log.find("Could not resolve MAPI recipient name"), std::string::npos);
    // Across all cases the could-not-resolve line is written exactly once.
    EXPECT_EQ(log.find("Could not resolve MAPI recipient name"), log.rfind("Could not resolve MAPI recipient name"));
}

// With the profile name cleared, a plain address still resolves, but a name cannot. The log shows
// that resolving the name tried and failed to open the session through the profile.
TEST(Resolver, WithoutProfileOnlyAddressesResolve)
{
    MailFixture mail("smtp://127.0.0.1:1");
    mail.state.gMapiProfile.clear();
    ScriptedPlatform platform;
    EXPECT_EQ(ResolveMapiRecipient(mail.state, mail.session, "pat@example.org"), "pat@example.org");
    EXPECT_EQ(ResolveMapiRecipient(mail.state, mail.session, "Anna Smith"), "");
    EXPECT_NE(mail.Log().find("Unable to open MAPI session using default profile"), std::string::npos);
}

}  // namespace
}  // namespace kesta
