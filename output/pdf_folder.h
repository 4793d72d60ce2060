// Where the PDF printer puts its files.
#pragma once

#include <string>

namespace kesta {

// "Kesta" in the user's documents folder: $XDG_DOCUMENTS_DIR, else the
// DOCUMENTS entry of user-dirs.dirs, else ~/Documents.
std::string PdfFolder();

// A path as the person is shown it: inside the home folder, from "~".
std::string ShownPath(const std::string& path, const std::string& home);

}  // namespace kesta
