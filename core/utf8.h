// UTF-8 text helpers: everything that counts characters counts code points.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kesta {

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

// Windows-1252 bytes as UTF-8 (files made by the old program).
std::string Cp1252ToUtf8(std::string_view bytes);

// The code points of a UTF-8 text, each as its own UTF-8 string.
std::vector<std::string> SplitCodePoints(std::string_view text);

// Number of code points.
std::size_t CodePointCount(std::string_view text);

// The first n code points (the whole text when it is shorter).
std::string CodePointPrefix(std::string_view text, std::size_t n);

}  // namespace kesta
