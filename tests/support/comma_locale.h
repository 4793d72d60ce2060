// The C library's locale switched to a German one for a scope, the way Qt
// switches it to the desktop's at start: "%g" then writes "1,5" and strtod
// stops reading "1.5" at the point.
#pragma once

#include <clocale>
#include <cstring>
#include <string>

namespace kesta::test {

class CommaLocale {
public:
    // Said when the locale is missing. The tests fail rather than skip: a
    // skipped run would be green without ever having switched the locale.
    static constexpr const char* MISSING =
        "the de_DE.UTF-8 locale is not installed: scripts/install-deps.sh generates it";

    CommaLocale() : old_(std::setlocale(LC_ALL, nullptr))
    {
        active_ =
            std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr && std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    }
    ~CommaLocale() { std::setlocale(LC_ALL, old_.c_str()); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool Active() const { return active_; }

private:
    std::string old_;
    bool active_ = false;
};

}  // namespace kesta::test
