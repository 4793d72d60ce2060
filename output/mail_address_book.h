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

// Every entry of the cards in the text, in file order. The name is the card's
// FN, or its N as given name and family name when it has no FN.
std::vector<AddressBookEntry> ParseVCards(std::string_view text);

// The entries of a vCard file; none when it cannot be read.
std::vector<AddressBookEntry> LoadAddressBook(const std::string& path);

}  // namespace kesta
