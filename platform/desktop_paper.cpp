#include "platform/desktop_paper.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/plain_file.h"

namespace kesta {

namespace {

constexpr double POINTS_PER_MM = 72 / 25.4;

struct KnownPaper {
    const char* name;
    double shortMm, longMm;
};

// The papers a desktop setting names, as the paper settings of Linux
// desktops spell them; a name standing for a paper turned sideways (ledger)
// gives the same sheet as its upright twin.
constexpr double IN = 25.4;
constexpr std::array<KnownPaper, 14> KNOWN_PAPERS{{
    {"a3", 297, 420},
    {"a4", 210, 297},
    {"a5", 148, 210},
    {"b4", 250, 353},
    {"b5", 176, 250},
    {"letter", 8.5 * IN, 11 * IN},
    {"legal", 8.5 * IN, 14 * IN},
    {"executive", 7.25 * IN, 10.5 * IN},
    {"tabloid", 11 * IN, 17 * IN},
    {"11x17", 11 * IN, 17 * IN},
    {"ledger", 11 * IN, 17 * IN},
    {"statement", 5.5 * IN, 8.5 * IN},
    {"halfletter", 5.5 * IN, 8.5 * IN},
    {"folio", 8.5 * IN, 13 * IN},
}};

PaperSheet SheetOf(const KnownPaper& p)
{
    return {p.name, p.shortMm * POINTS_PER_MM, p.longMm * POINTS_PER_MM};
}

// The territories whose locales the C library sets on Letter paper; every
// other territory's locales are on A4.
constexpr std::array<std::string_view, 14> LETTER_TERRITORIES{"BO", "CA", "CL", "CO", "CR", "GT", "MX",
                                                              "NI", "PA", "PH", "PR", "SV", "US", "VE"};

// A paper by its size in whole millimetres, as a locale gives it: the known
// paper of that size, else a size of its own.
PaperSheet PaperOfMillimetres(int width, int height)
{
    const double shortMm = std::min(width, height), longMm = std::max(width, height);
    for (const KnownPaper& p : KNOWN_PAPERS)
        if (std::abs(p.shortMm - shortMm) <= 1 && std::abs(p.longMm - longMm) <= 1) return SheetOf(p);
    return {"", shortMm * POINTS_PER_MM, longMm * POINTS_PER_MM};
}

// The territory of a locale name ("de_DE.UTF-8@euro" gives "DE"), "" when it names none.
std::string TerritoryOf(const std::string& localeName)
{
    const auto underscore = localeName.find('_');
    if (underscore == std::string::npos) return {};
    const auto end = localeName.find_first_of(".@", underscore + 1);
    std::string territory = localeName.substr(underscore + 1, end == std::string::npos ? end : end - underscore - 1);
    if (territory.empty() || territory.size() > 3 ||
        !std::all_of(territory.begin(), territory.end(), [](unsigned char c) { return std::isalpha(c); }))
        return {};
    for (char& c : territory) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return territory;
}

// The size in millimetres an installed locale gives its paper; false when
// the locale is not installed.
bool InstalledLocalePaper(const std::string& localeName, int& width, int& height)
{
    const locale_t locale = ::newlocale(LC_PAPER_MASK, localeName.c_str(), static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return false;
    // The two figures are numbers the C library hands out in place of a text.
    width = static_cast<int>(reinterpret_cast<std::uintptr_t>(::nl_langinfo_l(_NL_PAPER_WIDTH, locale)));
    height = static_cast<int>(reinterpret_cast<std::uintptr_t>(::nl_langinfo_l(_NL_PAPER_HEIGHT, locale)));
    ::freelocale(locale);
    return width > 0 && height > 0 && width < 10000 && height < 10000;
}

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

PaperSheet LetterPaper()
{
    return *PaperNamed("letter");
}

std::optional<PaperSheet> PaperNamed(std::string_view name)
{
    const auto first = name.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::nullopt;
    name = name.substr(first, name.find_last_not_of(" \t\r\n") - first + 1);
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const KnownPaper& p : KNOWN_PAPERS)
        if (lower == p.name) return SheetOf(p);
    return std::nullopt;
}

std::optional<PaperSheet> PaperInFileText(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (std::isspace(c)) {
            ++at;
        } else if (c == '#') {
            const auto end = text.find('\n', at);
            at = end == std::string_view::npos ? text.size() : end + 1;
        } else {
            auto end = at;
            while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
            return PaperNamed(text.substr(at, end - at));
        }
    }
    return std::nullopt;
}

std::optional<PaperSheet> LocalePaper(const std::string& localeName)
{
    if (localeName.empty() || localeName == "C" || localeName == "POSIX" || localeName.rfind("C.", 0) == 0)
        return std::nullopt;
    int width = 0, height = 0;
    if (InstalledLocalePaper(localeName, width, height)) return PaperOfMillimetres(width, height);
    const std::string territory = TerritoryOf(localeName);
    if (territory.empty()) return std::nullopt;
    const bool letter =
        std::find(LETTER_TERRITORIES.begin(), LETTER_TERRITORIES.end(), territory) != LETTER_TERRITORIES.end();
    return PaperNamed(letter ? "letter" : "a4");
}

PaperSheet DesktopPaper()
{
    if (auto named = PaperNamed(Variable("PAPERSIZE"))) return *named;
    std::string file = Variable("PAPERCONF");
    if (file.empty()) file = "/etc/papersize";
    // A paper file is a word: what lies past its first few thousand bytes is
    // not read.
    if (const auto text = ReadPlainFile(file, 4096))
        if (auto inFile = PaperInFileText(*text)) return *inFile;
    std::string localeName = Variable("LC_ALL");
    if (localeName.empty()) localeName = Variable("LC_PAPER");
    if (localeName.empty()) localeName = Variable("LANG");
    if (auto ofLocale = LocalePaper(localeName)) return *ofLocale;
    return LetterPaper();
}

}  // namespace kesta
