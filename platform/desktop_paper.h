// The desktop's paper: the size a program of this desktop prints on when no
// printer says otherwise, taken the way the desktop's other programs take it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kesta {

// A paper by its name as the desktop writes it ("a4", "letter"; "" for a size
// of its own) and its size in points, the short side first.
struct PaperSheet {
    std::string name;
    double width = 0, height = 0;
};

PaperSheet LetterPaper();

// The paper a desktop setting names ("a4", "A4", "Letter", "11x17"), case
// aside; nothing for a name no paper has.
std::optional<PaperSheet> PaperNamed(std::string_view name);

// The paper named by a paper file's text: its first word that is no comment
// ("#" to the line's end); nothing when it holds none, or a name no paper has.
std::optional<PaperSheet> PaperInFileText(std::string_view text);

// The paper of a locale, by its name ("de_DE.UTF-8"): the size the installed
// locale gives, else the one the C library's locales give its territory
// (Letter in the Americas that use it, A4 elsewhere). Nothing for the C and
// POSIX locales, whose paper is no choice of the desk's, and for a name
// without a territory.
std::optional<PaperSheet> LocalePaper(const std::string& localeName);

// The desktop's paper: the PAPERSIZE variable, else the paper file
// (PAPERCONF names it, else /etc/papersize), else the paper of the locale
// that LC_ALL, else LC_PAPER, else LANG names, else Letter. A setting that
// names no paper, or an empty one, is passed over.
PaperSheet DesktopPaper();

}  // namespace kesta
