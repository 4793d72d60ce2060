// Where the PDF printer puts its files.
#pragma once

#include <string>

namespace kesta {

// "Kesta" in the user's documents folder: $XDG_DOCUMENTS_DIR, else the
// DOCUMENTS entry of user-dirs.dirs, else ~/Documents.
std::string PdfFolder();

}  // namespace kesta
