/*
 * Picks the folder where PDF files are saved: the environment variable first, then the
 * user-dirs.dirs file under the config home, then Documents in the home folder; it also shortens
 * paths under the home folder to a "~" form for display.
 */
#include "output/pdf_folder.h"

#include "core/environment.h"
#include "core/paths.h"
#include "core/text_file.h"

namespace kesta {

std::string PdfFolder()
{
    std::string documents = XdgFolderFromEnv("XDG_DOCUMENTS_DIR");
    if (documents.empty()) {
        const auto dirs = ReadTextFile(JoinPath(ConfigHome(), "user-dirs.dirs"));
        if (dirs) documents = UserDirFromText(*dirs, "DOCUMENTS", HomeFolder());
    }
    if (documents.empty()) documents = JoinPath(HomeFolder(), "Documents");
    return JoinPath(documents, "Kesta");
}

std::string ShownPath(const std::string& path, const std::string& home)
{
    std::string h = home;
    while (!h.empty() && h.back() == '/') h.pop_back();
    // Only a whole folder name matches: /home/ann2 is not inside /home/ann.
    if (h.empty() || (path != h && path.rfind(h + "/", 0) != 0)) return path;
    // With home "/home/ann/", "/home/ann/x.pdf" becomes "~/x.pdf", and "/home/ann" itself becomes
    // "~".
    return "~" + path.substr(h.size());
}

}  // namespace kesta
