/*
 * Finds the help manual in the program folder and checks that a plain file stands at that path,
 * without opening it.
 */
#include "mainwindow/help.h"

#include <sys/stat.h>

#include "core/log.h"
#include "core/paths.h"

namespace kesta {

std::string HelpFilePath(const WorkingState& s)
{
    const std::string folder = s.gAppPath.empty() ? ProgramFolder() : s.gAppPath;
    return JoinPath(folder, HELP_FILE_NAME);
}

bool CheckHelpFile(const WorkingState& s, const std::string& path)
{
    struct stat st {};
    // A folder or device at the path counts as missing.
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return true;
    WriteLog(s, "Unable to open help file " + path);
    return false;
}

}  // namespace kesta
