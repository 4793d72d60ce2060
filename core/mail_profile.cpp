#include "core/mail_profile.h"

#include <vector>

#include "core/convert.h"
#include "core/ini.h"
#include "core/paths.h"
#include "core/text_file.h"

namespace kesta {

namespace {

std::string Trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// The section names of an INI text in file order, each once (the INI layer
// answers by name only; the default profile may be "the first one").
std::vector<std::string> SectionNames(const std::string& text)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.size() < 2 || line.front() != '[') continue;
        const auto close = line.find(']');
        if (close == std::string::npos) continue;
        const std::string name = Trim(line.substr(1, close - 1));
        bool seen = false;
        for (const auto& n : names) seen = seen || EqualsNoCase(n, name);
        if (!seen) names.push_back(name);
    }
    return names;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

std::string MailProfileFile()
{
    return JoinPath(JoinPath(ConfigHome(), "kesta40"), "mail.ini");
}

std::string GetDefaultMapiProfile(const std::string& file)
{
    const auto text = ReadTextFile(file);
    if (!text) return {};
    const IniDocument doc = IniDocument::Parse(*text);
    const std::string named = doc.Value(MAIL_PROFILES_SECTION, MAIL_DEFAULT_PROFILE_KEY);
    if (!named.empty()) return named;
    for (const auto& name : SectionNames(*text))
        if (!EqualsNoCase(name, MAIL_PROFILES_SECTION) && !name.empty()) return name;
    return {};
}

std::string GetDefaultMapiProfile()
{
    return GetDefaultMapiProfile(MailProfileFile());
}

std::optional<MailProfile> ReadMailProfile(const std::string& file, const std::string& name)
{
    if (name.empty()) return std::nullopt;
    auto doc = IniDocument::Load(file);
    if (!doc || !doc->HasSection(name)) return std::nullopt;
    MailProfile p;
    p.name = name;
    p.smtpUrl = doc->Value(name, MAIL_SMTP_URL_KEY);
    p.from = doc->Value(name, MAIL_FROM_KEY);
    p.user = doc->Value(name, MAIL_USER_KEY);
    p.addressBook = doc->Value(name, MAIL_ADDRESS_BOOK_KEY);
    return p;
}

bool ProfileCanSend(const MailProfile& profile)
{
    const std::string url = Trim(profile.smtpUrl);
    const bool smtp =
        (StartsWithNoCase(url, "smtp://") && url.size() > 7) || (StartsWithNoCase(url, "smtps://") && url.size() > 8);
    return smtp && profile.from.find('@') != std::string::npos;
}

bool DefaultProfileCanSend(const std::string& file)
{
    const auto profile = ReadMailProfile(file, GetDefaultMapiProfile(file));
    return profile && ProfileCanSend(*profile);
}

bool DefaultProfileCanSend()
{
    return DefaultProfileCanSend(MailProfileFile());
}

}  // namespace kesta
