// The schedule file type, registered with the desktop.
//
// Three things make a double-clicked "*.kst" file open in Kesta40 of the
// wizard's own folder, the freedesktop way, all in the user's own folders:
//   - a shared-mime-info package that names the type and its "*.kst" glob
//     ($XDG_DATA_HOME/mime/packages), followed by a refresh of the user's
//     mime database;
//   - a desktop entry for Kesta40 that opens files of that type
//     ($XDG_DATA_HOME/applications), naming Kesta40 by a link of ours when
//     its path holds a blank or another character an Exec line must quote;
//   - the type's default application in $XDG_CONFIG_HOME/mimeapps.list,
//     every other line of that file kept as it was.
// Besides, the three strings the settings store has always held for the type
// are written there, for whoever reads them.
//
// The registration is written whenever the wizard starts, so the last wizard
// run decides which Kesta40 opens schedule files.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kesta {

inline constexpr const char* SCHEDULE_FILE_TYPE = "Kesta for Windows rev 4.0";
inline constexpr const char* SCHEDULE_MIME_TYPE = "application/x-kesta40-schedule";
inline constexpr const char* MIME_PACKAGE_FILE = "kesta40.xml";
inline constexpr const char* DESKTOP_ENTRY_ID = "kesta40.desktop";
inline constexpr const char* MAIN_PROGRAM_NAME = "Kesta40";

// Kesta40 in the given program folder.
std::string MainProgramPath(const std::string& programFolder);

// One default value under HKEY_CLASSES_ROOT.
struct RegistryRow {
    std::string key;
    std::string value;
};

// The type's three keys in their order: the type itself, the ".KST"
// extension, and the open command (the program's path in double quotes, " %1").
std::vector<RegistryRow> RegistrationRows(const std::string& programFolder);

// The shared-mime-info package of the type.
std::string MimePackageXml();

// True when a desktop entry's Exec line must quote the argument: it is empty
// or holds a reserved character (blank, tab, line end,
// " ' \\ > < ~ | & ; $ * ? # ( ) `).
bool NeedsExecQuotes(const std::string& argument);

// One argument of a desktop entry's Exec line: as it is when it holds no
// reserved character, else quoted whole with the quoting rule's escapes; then
// the string value's escapes, and "%" doubled so that it is never read as a
// field code. Nothing for a text that cannot stand in a desktop entry (not
// UTF-8, or holding a control character).
std::optional<std::string> ExecArgument(const std::string& argument);

// The desktop entry that opens schedule files with the program; nothing when
// the program's path cannot stand in a desktop entry.
std::optional<std::string> DesktopEntryText(const std::string& program);

// mimeapps.list with the type's default application set to the desktop entry:
// the line in every [Default Applications] group replaced or added (the group
// added when there is none); every other line stays as it was.
std::string SetDefaultApplication(const std::string& mimeappsText, const std::string& mimeType,
                                  const std::string& desktopId);

// Where the registration goes.
struct RegistrationFolders {
    std::string dataHome;    // $XDG_DATA_HOME
    std::string configHome;  // $XDG_CONFIG_HOME
};
RegistrationFolders UserRegistrationFolders();

// The link to Kesta40 that the desktop entry names when Kesta40's own path
// would have to be quoted: $XDG_DATA_HOME/kesta40/bin/Kesta40.
std::string ProgramLinkPath(const RegistrationFolders& folders);

// What was written; a part that failed leaves its old file as it was.
struct RegistrationResult {
    bool mimePackage = false;
    bool desktopEntry = false;
    bool defaultApplication = false;
};

// Writes the registration for Kesta40 of the program folder: the settings
// store's strings, the mime package, the desktop entry and the default
// application, then has the desktop's databases refreshed (the helper
// programs are started through the platform's launcher, when installed).
RegistrationResult ScheduleFileAssociation(const std::string& programFolder, const RegistrationFolders& folders);

}  // namespace kesta
