// Small text and window helpers shared by both programs.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/working_state.h"

namespace kesta {

// Width of a text in pixels, in the hub window's font.
using TextWidthFn = std::function<int(std::string_view)>;

inline constexpr int WRAP_WIDTH = 350;

// Installs the width measure WrapMessage uses by default (the Qt layer installs
// the hub font's; until then a fixed 7 pixels per character).
void SetMessageWidthFunction(TextWidthFn fn);
const TextWidthFn& MessageWidthFunction();

// Breaks a message at blanks so that no line is wider than 350 pixels;
// lines are joined with CR LF.
std::string WrapMessage(std::string_view text);
std::string WrapMessage(std::string_view text, const TextWidthFn& width);

// Capitalises the first letter and each letter after a separator
// ("\", "/", "_", "[", "-", blank), lower-cases the other letters A-Z.
std::string ProperCase(std::string_view text);

// The part of a path after its last "/".
std::string FileNameFromPath(std::string_view path);

// The folder part of a path: what stands before its last "/", "/" for a file
// in the root folder, "" for a path without a "/".
std::string FolderFromPath(std::string_view path);

// Default titles, subjects and e-mail body of the working month.
void SetDefaultMonthTitles(WorkingState& s);

}  // namespace kesta
