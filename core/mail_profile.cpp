/*
 * Reads the mail profile file into a MailProfiles snapshot and answers questions from it.
 * ReadMailProfiles parses the text once, makes one MailProfile for each named section in file
 * order, and then settles the default profile's name. Find and DefaultCanSend work only on that
 * snapshot. Each free helper that takes a path reads the file afresh, so a caller that keeps one
 * MailProfiles gets all its answers from a single reading.
 */
#include "core/mail_profile.h"

#include "core/convert.h"
#include "core/ini.h"
#include "core/paths.h"
#include "core/text_file.h"

namespace kesta {

namespace {

// Strips only blanks and tabs at both ends; an all-blank text gives "".
std::string Trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// The size test comes first, so substr never reads past the end of a shorter text.
bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

std::string MailProfileFile()
{
    return JoinPath(JoinPath(ConfigHome(), "kesta40"), "mail.ini");
}

MailProfiles ReadMailProfiles(const std::string& file)
{
    MailProfiles read;
    read.file = file;
    const auto text = ReadTextFile(file);
    // A missing or unreadable file gives a snapshot with only the path set: no profiles, an empty
    // default, and DefaultCanSend false.
    if (!text) return read;
    const IniDocument doc = IniDocument::Parse(*text);
    // The section names as the INI layer finds them: the default may be "the
    // first one", and the layer answers by name only.
    for (const auto& name : SectionNames(*text)) {
        // A section without a name could never be found by name, so it is not kept.
        if (name.empty()) continue;
        MailProfile p;
        p.name = name;
        p.smtpUrl = doc.Value(name, MAIL_SMTP_URL_KEY);
        p.from = doc.Value(name, MAIL_FROM_KEY);
        p.user = doc.Value(name, MAIL_USER_KEY);
        p.addressBook = doc.Value(name, MAIL_ADDRESS_BOOK_KEY);
        // The Profiles section itself is kept as a profile here too; only the default search below
        // leaves it out.
        read.profiles.push_back(std::move(p));
    }
    read.defaultProfile = doc.Value(MAIL_PROFILES_SECTION, MAIL_DEFAULT_PROFILE_KEY);
    // With DefaultProfile empty, the first section in file order not named Profiles (any case)
    // becomes the default, and later ones then fail the test. For example, [Profiles], [Office],
    // [Home] with no DefaultProfile give "Office".
    for (const auto& p : read.profiles)
        if (read.defaultProfile.empty() && !EqualsNoCase(p.name, MAIL_PROFILES_SECTION)) read.defaultProfile = p.name;
    return read;
}

MailProfiles ReadMailProfiles()
{
    return ReadMailProfiles(MailProfileFile());
}

std::optional<MailProfile> MailProfiles::Find(const std::string& name) const
{
    // An empty default therefore never matches a section.
    if (name.empty()) return std::nullopt;
    // When two sections differ only in case, the first in file order wins.
    for (const auto& p : profiles)
        if (EqualsNoCase(p.name, name)) return p;
    return std::nullopt;
}

bool MailProfiles::DefaultCanSend() const
{
    const auto profile = Find(defaultProfile);
    return profile && ProfileCanSend(*profile);
}

std::string GetDefaultMapiProfile(const std::string& file)
{
    return ReadMailProfiles(file).defaultProfile;
}

std::string GetDefaultMapiProfile()
{
    return GetDefaultMapiProfile(MailProfileFile());
}

std::optional<MailProfile> ReadMailProfile(const std::string& file, const std::string& name)
{
    return ReadMailProfiles(file).Find(name);
}

bool ProfileCanSend(const MailProfile& profile)
{
    const std::string url = Trim(profile.smtpUrl);
    const bool smtp =
        (StartsWithNoCase(url, "smtp://") && url.size() > 7) || (StartsWithNoCase(url, "smtps://") && url.size() > 8);
    // The From address needs only an '@' somewhere.
    return smtp && profile.from.find('@') != std::string::npos;
}

bool DefaultProfileCanSend(const std::string& file)
{
    return ReadMailProfiles(file).DefaultCanSend();
}

bool DefaultProfileCanSend()
{
    return DefaultProfileCanSend(MailProfileFile());
}

}  // namespace kesta
