#include "core/text_utils.h"

namespace kesta {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/' || c == '_' || c == '[' || c == '-' || c == ' '; }

}  // namespace

std::string ProperCase(std::string_view text)
{
    if (text.empty()) return {};
    std::string r(text);
    // The first character: ASCII letters only; other characters (and the bytes
    // of a multi-byte character) are left as they are.
    if (r[0] >= 'a' && r[0] <= 'z') r[0] = static_cast<char>(r[0] - 'a' + 'A');
    for (std::size_t i = 1; i < r.size(); ++i) {
        char& c = r[i];
        const bool upper = c >= 'A' && c <= 'Z';
        const bool lower = c >= 'a' && c <= 'z';
        if (!upper && !lower) continue;
        if (IsSeparator(r[i - 1])) {
            if (lower) c = static_cast<char>(c - 'a' + 'A');
        } else if (upper) {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    if (r.size() >= 2 && r[0] == '.' && r[1] == '[') r.erase(0, 1);
    return r;
}

std::string FileNameFromPath(std::string_view path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return std::string(path);
    return std::string(path.substr(slash + 1));
}

}  // namespace kesta
