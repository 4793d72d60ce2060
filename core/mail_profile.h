// The mail profile file: which account the program sends mail and invitations
// with.
//
// ${XDG_CONFIG_HOME:-~/.config}/kesta40/mail.ini holds one section per
// profile and a section [Profiles] whose DefaultProfile names the one to use:
//
//   [Profiles]
//   DefaultProfile=Office
//
//   [Office]
//   SMTP URL=smtps://mail.example.com:465
//   From=manager@example.com
//   User=manager
//   Address Book=~/contacts.vcf
//
// Passwords are never kept here; they come from ~/.netrc or the environment.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kesta {

inline constexpr const char* MAIL_PROFILES_SECTION = "Profiles";
inline constexpr const char* MAIL_DEFAULT_PROFILE_KEY = "DefaultProfile";
inline constexpr const char* MAIL_SMTP_URL_KEY = "SMTP URL";
inline constexpr const char* MAIL_FROM_KEY = "From";
inline constexpr const char* MAIL_USER_KEY = "User";
inline constexpr const char* MAIL_ADDRESS_BOOK_KEY = "Address Book";

struct MailProfile {
    std::string name;
    std::string smtpUrl;
    std::string from;
    std::string user;
    std::string addressBook;  // a vCard file the agent editor resolves names in

    bool operator==(const MailProfile&) const = default;
};

// ${XDG_CONFIG_HOME:-~/.config}/kesta40/mail.ini
std::string MailProfileFile();

// The mail profile file as it was read at one moment. One export goes by one
// reading from its checks to its last message, so a file the person saves
// meanwhile is never taken half from each version.
struct MailProfiles {
    std::string file;                   // where it was read from
    std::string defaultProfile;         // as GetDefaultMapiProfile tells it
    std::vector<MailProfile> profiles;  // one for each section, in file order

    // The profile of that name (matched without regard to case); nothing
    // when the file has no such section or the name is empty.
    std::optional<MailProfile> Find(const std::string& name) const;
    // True when the default profile can send (ProfileCanSend).
    bool DefaultCanSend() const;
};

// Reads the file once; a file that cannot be read holds no profile.
MailProfiles ReadMailProfiles(const std::string& file);
MailProfiles ReadMailProfiles();

// The default profile's name: [Profiles] DefaultProfile when it is not empty,
// else the first profile section of the file, else "". Shows and writes nothing.
std::string GetDefaultMapiProfile();
std::string GetDefaultMapiProfile(const std::string& file);

// One profile's settings; nothing when the file has no section of that name.
std::optional<MailProfile> ReadMailProfile(const std::string& file, const std::string& name);

// True when the profile names an SMTP URL (smtp:// or smtps://) and a From address.
bool ProfileCanSend(const MailProfile& profile);

// True when the default profile can send (mail and invitations alike).
bool DefaultProfileCanSend();
bool DefaultProfileCanSend(const std::string& file);

}  // namespace kesta
