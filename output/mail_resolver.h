// Resolving what a user typed in an agent's e-mail box into an address.
//
// Behind the agent editors of both programs (ProgramCommands::ResolveRecipient).
// No Qt here: the window that lets the user choose between several matches is
// reached through ProgramCommands::ChooseRecipient.
//
//   std::string address = ResolveMapiRecipient(state, mail, typedText);
//   if (!address.empty()) { /* replace the box's text, underline it */ }
//
// A valid address resolves to itself. Otherwise the name is looked up in the
// mail profile's vCard address book: exactly one entry whose name (or address)
// equals the text resolves to that entry's address; several such entries, or
// entries that only partly match, are offered in the chooser, and nothing
// replaces the typed text unless the user chooses an entry there. Cancelling
// the chooser logs "Could not resolve MAPI recipient name". When nothing
// matches, or there is no profile or address book, the result is empty.
#pragma once

#include <string>
#include <vector>

#include "core/program_commands.h"
#include "core/working_state.h"
#include "output/mail_services.h"

namespace kesta {

// The address the typed text resolves to, or "" (see above). Shows the busy
// pointer while it works and signs on to the mail profile first, with the
// session `mail`.
std::string ResolveMapiRecipient(WorkingState& s, MailSession& mail, const std::string& name);

// What the address book says about a typed text: one address, choices to
// offer, or neither (nothing found).
struct RecipientLookup {
    std::string address;
    std::vector<RecipientChoice> choices;
};
RecipientLookup LookUpRecipient(const std::string& typed, const std::vector<RecipientChoice>& book);

}  // namespace kesta
