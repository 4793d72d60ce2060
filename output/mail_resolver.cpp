/*
 * Turns what a user typed into a mail address. The text is trimmed of blanks and tabs; a valid
 * address is taken as it is. Otherwise the open session's vCard address book is loaded and
 * LookUpRecipient compares folded forms of the text with each entry's name and address. One exact
 * match gives its address at once; several exact matches, or else every entry holding all the
 * typed words, go to Program().ChooseRecipient. The busy pointer stays on throughout, except while
 * the chooser is open.
 */
#include "output/mail_resolver.h"

#include "core/convert.h"
#include "core/log.h"
#include "output/mail_address_book.h"
#include "output/mail_services.h"
#include "platform/services.h"
#include "platform/smtp_message.h"

namespace kesta {

namespace {

// Lower case, blanks around trimmed and runs of blanks made one.
std::string Folded(const std::string& text)
{
    std::string out;
    bool blank = false;
    for (char c : AsciiLower(WithoutLineBreaks(text))) {
        // A blank is only written before the next character that is not a blank, so leading and
        // trailing blanks drop out: "  Ann \t Lee " becomes "ann lee".
        if (c == ' ' || c == '\t') {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// Splits on single spaces. Folded text has no leading, trailing or doubled blanks, so no word is
// empty; empty text gives no words.
std::vector<std::string> Words(const std::string& folded)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < folded.size()) {
        auto end = folded.find(' ', start);
        if (end == std::string::npos) end = folded.size();
        words.push_back(folded.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

}  // namespace

RecipientLookup LookUpRecipient(const std::string& typed, const std::vector<RecipientChoice>& book)
{
    RecipientLookup lookup;
    const std::string text = Folded(typed);
    // Text that is only blanks finds nothing: both address and choices stay empty.
    if (text.empty()) return lookup;
    std::vector<RecipientChoice> exact, partial;
    const auto words = Words(text);
    for (const auto& entry : book) {
        const std::string name = Folded(entry.name);
        const std::string address = Folded(entry.address);
        // An entry that matches exactly is not tested again as a partial match.
        if (name == text || address == text) {
            exact.push_back(entry);
            continue;
        }
        // Each word must occur somewhere in the name or the address. "ann le" matches "Ann Lee",
        // and also "Joanne Leroy" ("ann" in "joanne", "le" in "leroy").
        bool all = true;
        for (const auto& w : words)
            all = all && (name.find(w) != std::string::npos || address.find(w) != std::string::npos);
        if (all) partial.push_back(entry);
    }
    // Exact matches win over partial ones: partial matches are offered only when no entry matches
    // exactly.
    if (exact.size() == 1) {
        lookup.address = exact.front().address;
    } else if (!exact.empty()) {
        lookup.choices = std::move(exact);
    } else {
        lookup.choices = std::move(partial);
    }
    return lookup;
}

std::string ResolveMapiRecipient(WorkingState& s, MailSession& mail, const std::string& name)
{
    SetBusyPointer(true);
    mail.Open(s);
    std::string result;
    const std::string typed = [&] {
        const auto b = name.find_first_not_of(" \t");
        const auto e = name.find_last_not_of(" \t");
        return b == std::string::npos ? std::string() : name.substr(b, e - b + 1);
    }();
    // Without an open account (mail.Open's outcome is not checked) and without a valid address,
    // the result stays empty.
    if (IsValidMailAddress(typed)) {
        result = typed;
    } else if (const MailAccount* account = mail.Account()) {
        std::vector<RecipientChoice> book;
        for (const auto& entry : LoadAddressBook(account->addressBook)) book.push_back({entry.name, entry.address});
        RecipientLookup lookup = LookUpRecipient(typed, book);
        if (!lookup.address.empty()) {
            result = lookup.address;
        } else if (!lookup.choices.empty()) {
            // The chooser is a window: the user needs the normal pointer there.
            SetBusyPointer(false);
            const std::optional<std::size_t> chosen = Program().ChooseRecipient(typed, lookup.choices);
            SetBusyPointer(true);
            // An index outside the offered choices counts as no choice.
            if (chosen && *chosen < lookup.choices.size()) {
                result = lookup.choices[*chosen].address;
            } else {
                WriteLog(s, "Could not resolve MAPI recipient name");
            }
        }
    }
    SetBusyPointer(false);
    return result;
}

}  // namespace kesta
