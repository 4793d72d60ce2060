// Where the program's files live.
//
// The program folder is the running executable's folder (help files, the two
// programs). The data folder holds the working file, the log, the registry
// store and the lock files: $KESTA40_HOME when set, else
// ${XDG_DATA_HOME:-~/.local/share}/kesta40, created 0700 (an XDG_* variable
// that is not an absolute path counts as unset).
#pragma once

#include <string>

namespace kesta {

std::string ProgramFolder();
std::string DataFolder();  // created when missing

// The folder an XDG_* variable names, or "" when it is unset, empty or not an
// absolute path: the base-directory rules make a relative one invalid, to be
// ignored for the default.
std::string XdgFolderFromEnv(const char* name);

// ${XDG_DATA_HOME:-~/.local/share}
std::string DataHome();

// ${XDG_CONFIG_HOME:-~/.config}
std::string ConfigHome();

// The user's home folder.
std::string HomeFolder();

// Creates the folder and every missing folder above it, each new one 0700
// (private to the user, as the freedesktop base directories are made).
void MakeFolders(const std::string& path);

// a + "/" + b, without doubling the separator.
std::string JoinPath(const std::string& a, const std::string& b);

}  // namespace kesta
