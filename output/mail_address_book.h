// The address book names are resolved in: a vCard file (RFC 6350, older 3.0
// and 2.1 cards read alike), named by the mail profile.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kesta {

// One name with one address; a card with several addresses gives one entry
// for each. Addresses that are not valid are left out.
struct AddressBookEntry {
    std::string name;
    std::string address;
};

// Every entry of the cards in the file's bytes, in file order. The name is the
// card's FN, or its N as given name and family name when it has no FN.
//
// Read as phones and mail programs write their cards: folded lines joined,
// quoted-printable and base64 values decoded, each value's CHARSET converted
// (UTF-8, or Windows-1252 for the western single-byte sets and for bytes that
// are not UTF-8), parameters quoted with colons inside, group prefixes such as
// item1.EMAIL, and backslash escapes.
std::vector<AddressBookEntry> ParseVCards(std::string_view text);

// The entries of a vCard file; none when it cannot be read.
std::vector<AddressBookEntry> LoadAddressBook(const std::string& path);

}  // namespace kesta
