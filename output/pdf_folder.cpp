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

}  // namespace kesta
