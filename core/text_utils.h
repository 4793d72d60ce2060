// Small text and window helpers shared by both programs.
#pragma once

#include <functional>
#include <optional>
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

// The characters no text of the program's files may hold: the C0 controls
// (tab and the line ends among them) and DEL. The files keep one entry a line
// and text fields a line of their own in the log and the exports; a form feed
// or an escape pasted into a name has no place in them either.
inline bool IsControlCharacter(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

bool HoldsControlCharacter(std::string_view text);

// True when a typed text cannot go into a field of the working file as it
// stands: it holds the field separator "|" or a control character. The
// editors refuse such a text and ask for it again.
bool BreaksFileField(std::string_view text);

// The first character of the text that BreaksFileField refuses: a "|" or a
// control character; nothing for a text that goes into a field as it stands.
std::optional<char> FirstFieldBreakingCharacter(std::string_view text);

// A control character in words a person knows from the keyboard: "a tab",
// "a line break", "a form feed", else "the control character U+000B". Said
// when a typed or pasted text is refused for it.
std::string ControlCharacterWords(char c);

// The text with each control character replaced by a blank (a CR LF pair by
// one blank): what a value read from a file, or written into one, becomes.
std::string BlankControlCharacters(std::string_view text);

// Default titles, subjects and e-mail body of the working month.
void SetDefaultMonthTitles(WorkingState& s);

}  // namespace kesta
