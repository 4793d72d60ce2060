/*
 * Tests reading vCard address books into name-and-address entries, and looking up typed names in
 * them. LoadAddressBook reads a fixture file and ParseVCards reads text; both give entries in card
 * order, one per address. Seen flattens the entries to "name <address>" for comparison. The
 * resolver test names a book file in a mail fixture's profile, then checks which address a typed
 * name resolves to and what the chooser was offered.
 */
#include "output/mail_address_book.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "output/mail_resolver.h"
#include "platform/scripted_services.h"
#include "tests/output/mail_fixture.h"
#include "tests/support/fake_commands.h"

namespace kesta {
namespace {

// Path of a named file in the KESTA_FIXTURES directory.
std::string Fixture(const char* name)
{
    return std::string(KESTA_FIXTURES) + "/" + name;
}

// Order is kept, so comparisons also check card order, and that a card with two addresses gives
// two entries under one name.
std::vector<std::string> Seen(const std::vector<AddressBookEntry>& entries)
{
    std::vector<std::string> seen;
    for (const auto& e : entries) seen.push_back(e.name + " <" + e.address + ">");
    return seen;
}

// Address books exported by a phone (vCard 2.1: quoted-printable names with
// soft line breaks, CHARSET, a base64 photo), a webmail (3.0: item1. groups,
// TYPE lists, escaped commas, a base64 name, a folded photo) and a desktop
// mail program (4.0 and 3.0: lines folded at 75 octets, even inside a
// character, parameters quoted with colons and semicolons inside).
TEST(AddressBook, ReadsExportsOfPhonesWebmailsAndDesktopPrograms)
{
    struct Case {
        const char* file;
        std::vector<std::string> entries;
    } cases[] = {
        {"address_book_phone.vcf",
         {"Zoë Müller <zoe.mueller@example.de>", "Анна Петрова-Соколова <anna.petrova@example.ru>",
          // Not lefevre@home.example: that is the text of a note, after a soft line break.
          "François Lefèvre <francois.lefevre@example.fr>"}},
        {"address_book_webmail.vcf",
         {"Bob O'Hara <bob.ohara@example.com>", "Bob O'Hara <bob.desk@example.org>",
          "Robert Smith, Jr. <rsmith.jr@example.net>", "Åse Larsson <ase.larsson@example.se>"}},
        {"address_book_desktop.vcf",
         {"Bob Carter <bob@example.com>", "Bob Carter <bob.carter@home.example>",
          "Maximiliane Wilhelmine von Hohenzollern-Sigmaringen-Brandenburg-Ansbach "
          "<maximiliane.hohenzollern@example.de>",
          "Zoë Müller-Schönberg <zoe.schoenberg@example.de>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(Seen(LoadAddressBook(Fixture(c.file))), c.entries);
    }
}

// Each card is wrapped in BEGIN and END and must give exactly one entry. The cases cover: a
// CHARSET parameter decodes raw bytes; raw bytes with no charset are read as Windows-1252;
// quoted-printable hex may be lower case; vCard 2.1 bare parameters are understood; and a line
// starting with a tab continues the previous one, even with LF-only line ends.
TEST(AddressBook, ValuesAreDecodedAsTheirCardsSay)
{
    struct Case {
        const char* what;
        std::string card;  // between BEGIN and END
        const char* entry;
    } cases[] = {
        {"raw Latin-1 bytes with their charset", "FN;CHARSET=ISO-8859-1:Fran\xE7ois\r\nEMAIL:f@example.fr\r\n",
         "François <f@example.fr>"},
        {"raw Windows-1252 bytes, no charset", "FN:Ren\xE9\x20\x96 Desk\r\nEMAIL:r@example.fr\r\n",
         "René – Desk <r@example.fr>"},
        {"quoted-printable Windows-1252, lower-case hex",
         "FN;ENCODING=QUOTED-PRINTABLE;CHARSET=WINDOWS-1252:Jos=e9 =80\r\nEMAIL:j@example.es\r\n",
         "José € <j@example.es>"},
        {"2.1 bare parameters", "FN;QUOTED-PRINTABLE;CHARSET=UTF-8:J=C3=BCrgen\r\nEMAIL;INTERNET:j@example.de\r\n",
         "Jürgen <j@example.de>"},
        {"escapes; an unknown one keeps its backslash", "FN:Ops\\\\Desk\\; night\\nteam \\x\r\nEMAIL:o@example.com\r\n",
         "Ops\\Desk; night team \\x <o@example.com>"},
        {"line feeds only, a tab fold", "FN:Ann\n\ta Lee\nEMAIL:a@example.com\n", "Anna Lee <a@example.com>"},
        {"a quote that never closes", "FN:Kim\r\nEMAIL;X-NOTE=\"odd:k@example.com\r\n", "Kim <k@example.com>"},
        {"a base64 address", "FN:Lu\r\nEMAIL;ENCODING=b:bHVAZXhhbXBsZS5jb20=\r\n", "Lu <lu@example.com>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Seen(ParseVCards("BEGIN:VCARD\r\n" + c.card + "END:VCARD\r\n")), std::vector<std::string>{c.entry});
    }
    // Files written with a byte-order mark keep their first card.
    EXPECT_EQ(Seen(ParseVCards("\xEF\xBB\xBF"
                               "BEGIN:VCARD\r\nFN:Bo\r\nEMAIL:bo@example.com\r\nEND:VCARD\r\n")),
              std::vector<std::string>{"Bo <bo@example.com>"});
}

// What a user types in the agent editor finds the address in each export.
TEST(Resolver, FindsNamesInExportedAddressBooks)
{
    ScriptedPlatform platform;
    std::vector<std::string> chooserSaw;
    test::FakeCommands services;
    // The chooser records each offer as one line and always picks the first choice, so an
    // ambiguous name resolves to its first address.
    services.choose = [&](const std::string& typed, const std::vector<RecipientChoice>& choices) {
        std::string seen = typed + ":";
        for (const auto& ch : choices) seen += " " + ch.name + " <" + ch.address + ">";
        chooserSaw.push_back(seen);
        return std::optional<std::size_t>(0);
    };
    struct Case {
        const char* file;
        const char* typed;
        const char* address;
        const char* chooser;  // "" = no chooser
    } cases[] = {
        {"address_book_phone.vcf", "Zoë Müller", "zoe.mueller@example.de", ""},
        {"address_book_phone.vcf", "Анна Петрова-Соколова", "anna.petrova@example.ru", ""},
        {"address_book_phone.vcf", "françois lefèvre", "francois.lefevre@example.fr", ""},
        {"address_book_webmail.vcf", "Robert Smith, Jr.", "rsmith.jr@example.net", ""},
        {"address_book_webmail.vcf", "Åse Larsson", "ase.larsson@example.se", ""},
        {"address_book_desktop.vcf", "Bob Carter", "bob@example.com",
         "Bob Carter: Bob Carter <bob@example.com> Bob Carter <bob.carter@home.example>"},
        {"address_book_desktop.vcf", "Maximiliane Wilhelmine von Hohenzollern-Sigmaringen-Brandenburg-Ansbach",
         "maximiliane.hohenzollern@example.de", ""},
        {"address_book_desktop.vcf", "Schönberg", "zoe.schoenberg@example.de",
         "Schönberg: Zoë Müller-Schönberg <zoe.schoenberg@example.de>"},
    };
    // Matching ignores letter case, as with the lower-case name in the phone book. A part of a
    // name, such as one surname, still goes through the chooser even when only one entry fits.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.typed);
        // Each case gets a fresh fixture whose profile lines name that case's book file.
        test::MailFixture mail("smtp://127.0.0.1:1", "manager@example.com", "Address Book=" + Fixture(c.file) + "\r\n");
        chooserSaw.clear();
        EXPECT_EQ(ResolveMapiRecipient(mail.state, mail.session, c.typed), c.address);
        // Only the first offer is compared; an empty expected text means the name resolved with no
        // chooser.
        EXPECT_EQ(chooserSaw.empty() ? std::string() : chooserSaw.front(), c.chooser);
    }
}

}  // namespace
}  // namespace kesta
