#include "wizard/registration.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "core/paths.h"
#include "core/registry.h"
#include "core/text_file.h"
#include "core/text_utils.h"
#include "core/utf8.h"
#include "platform/program_launcher.h"

namespace kesta {

namespace {

const char* const DEFAULT_APPLICATIONS = "[Default Applications]";

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool IsSectionHeader(const std::string& line)
{
    const std::string t = Trimmed(line);
    return !t.empty() && t.front() == '[';
}

std::string KeyOf(const std::string& line)
{
    const auto eq = line.find('=');
    return eq == std::string::npos ? std::string() : Trimmed(line.substr(0, eq));
}

// The file a link points to, so that replacing it keeps a linked list (kept
// with the user's other settings elsewhere) linked; the path itself otherwise.
std::string ResolvedPath(const std::string& path)
{
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

// Writes a file of ours; true when it holds the content afterwards.
bool WriteOwnFile(const std::string& folder, const std::string& name, const std::string& content)
{
    MakeFolders(folder);
    return WriteFileAtomic(JoinPath(folder, name), content) == WriteResult::Ok;
}

// Makes the link point at the target, replacing a link that is there (never
// a file that is no link); true when it points there afterwards.
bool PointLinkAt(const std::string& link, const std::string& target)
{
    struct stat st {};
    if (::lstat(link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) return false;
    MakeFolders(FolderFromPath(link));
    // Made beside it and renamed over it: the link is never missing.
    const std::string fresh = link + ".new-" + std::to_string(::getpid());
    ::unlink(fresh.c_str());
    if (::symlink(target.c_str(), fresh.c_str()) != 0) return false;
    if (::rename(fresh.c_str(), link.c_str()) != 0) {
        ::unlink(fresh.c_str());
        return false;
    }
    return true;
}

// Starts a freedesktop helper on a folder, when the helper is installed.
void Refresh(const std::string& helper, const std::string& folder)
{
    const std::string path = FindProgram(helper);
    if (!path.empty()) StartProgram(path, {folder});
}

}  // namespace

std::string MainProgramPath(const std::string& programFolder)
{
    return JoinPath(programFolder, MAIN_PROGRAM_NAME);
}

std::vector<RegistryRow> RegistrationRows(const std::string& programFolder)
{
    const std::string type = SCHEDULE_FILE_TYPE;
    return {
        {type, type},
        {".KST", type},
        {type + "\\Shell\\Open\\Command", "\"" + MainProgramPath(programFolder) + "\" %1"},
    };
}

std::string MimePackageXml()
{
    return std::string(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"") +
           SCHEDULE_MIME_TYPE +
           "\">\n"
           "    <comment>" +
           SCHEDULE_FILE_TYPE +
           "</comment>\n"
           "    <sub-class-of type=\"text/plain\"/>\n"
           "    <glob pattern=\"*.kst\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

bool NeedsExecQuotes(const std::string& argument)
{
    return argument.empty() || argument.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string::npos;
}

std::optional<std::string> ExecArgument(const std::string& argument)
{
    if (!IsValidUtf8(argument)) return std::nullopt;
    for (const char c : argument)
        if (IsControlCharacter(c)) return std::nullopt;
    // Quoting only where a reserved character makes it needed: a quoted
    // argument is more than some openers read (the generic xdg-open takes the
    // quotes for part of the program's name). Inside double quotes, " ` $ and
    // \ take a backslash.
    std::string arg;
    if (NeedsExecQuotes(argument)) {
        arg = "\"";
        for (const char c : argument) {
            if (c == '"' || c == '`' || c == '$' || c == '\\') arg += '\\';
            arg += c;
        }
        arg += '"';
    } else {
        arg = argument;
    }
    // Then the string value's own escape, which a reader undoes first: every
    // backslash doubled. A percent sign would start a field code.
    std::string value;
    for (const char c : arg) {
        if (c == '\\')
            value += "\\\\";
        else if (c == '%')
            value += "%%";
        else
            value += c;
    }
    return value;
}

std::optional<std::string> DesktopEntryText(const std::string& program)
{
    const auto exec = ExecArgument(program);
    if (!exec) return std::nullopt;
    return std::string(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=") +
           SCHEDULE_FILE_TYPE +
           "\n"
           "Exec=" +
           *exec +
           " %f\n"
           "Terminal=false\n"
           "MimeType=" +
           SCHEDULE_MIME_TYPE +
           ";\n"
           "Categories=Office;\n";
}

std::string ProgramLinkPath(const RegistrationFolders& folders)
{
    return JoinPath(JoinPath(JoinPath(folders.dataHome, "kesta40"), "bin"), MAIN_PROGRAM_NAME);
}

std::string SetDefaultApplication(const std::string& mimeappsText, const std::string& mimeType,
                                  const std::string& desktopId)
{
    const std::string entry = mimeType + "=" + desktopId + ";";
    std::vector<std::string> lines = SplitLines(mimeappsText);
    // Every [Default Applications] group gets the line, replaced where the
    // group names the type, else added under its header: readers differ in
    // which of several such groups they believe.
    struct Group {
        std::size_t header;
        bool named = false;
    };
    std::vector<Group> groups;
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsSectionHeader(lines[i])) {
            inSection = Trimmed(lines[i]) == DEFAULT_APPLICATIONS;
            if (inSection) groups.push_back({i});
            continue;
        }
        if (inSection && KeyOf(lines[i]) == mimeType) {
            lines[i] = entry;
            groups.back().named = true;
        }
    }
    // From the last group up, so the earlier headers keep their places.
    for (auto g = groups.rbegin(); g != groups.rend(); ++g)
        if (!g->named) lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(g->header + 1), entry);
    if (groups.empty()) {
        if (!lines.empty() && !Trimmed(lines.back()).empty()) lines.emplace_back();
        lines.emplace_back(DEFAULT_APPLICATIONS);
        lines.push_back(entry);
    }
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

RegistrationFolders UserRegistrationFolders()
{
    return {DataHome(), ConfigHome()};
}

RegistrationResult ScheduleFileAssociation(const std::string& programFolder, const RegistrationFolders& folders)
{
    for (const RegistryRow& row : RegistrationRows(programFolder))
        RegWriteString(HKEY_CLASSES_ROOT, row.key, "", row.value);

    RegistrationResult result;
    const std::string mimeFolder = JoinPath(folders.dataHome, "mime");
    result.mimePackage = WriteOwnFile(JoinPath(mimeFolder, "packages"), MIME_PACKAGE_FILE, MimePackageXml());

    // A program path that would have to be quoted is named through a link
    // whose path needs no quotes, so that every opener, the generic xdg-open
    // of a plain window manager included, starts it; where no such link can be
    // had, the quoted path serves the desktops that read quotes.
    const std::string program = MainProgramPath(programFolder);
    std::string execProgram = program;
    if (ExecArgument(program) && NeedsExecQuotes(program)) {
        const std::string link = ProgramLinkPath(folders);
        if (!NeedsExecQuotes(link) && PointLinkAt(link, program)) execProgram = link;
    }
    const std::string applications = JoinPath(folders.dataHome, "applications");
    if (const auto entry = DesktopEntryText(execProgram))
        result.desktopEntry = WriteOwnFile(applications, DESKTOP_ENTRY_ID, *entry);

    // The default is set only for an entry that exists: a default naming a
    // missing entry would leave schedule files with no program at all.
    if (result.desktopEntry) {
        MakeFolders(folders.configHome);
        const std::string list = ResolvedPath(JoinPath(folders.configHome, "mimeapps.list"));
        // A list that exists but cannot be read is left alone: rewriting it
        // from nothing would lose the user's other associations.
        const std::optional<std::string> before = FileExists(list) ? ReadFileBytes(list) : std::string();
        if (before) {
            const std::string after = SetDefaultApplication(*before, SCHEDULE_MIME_TYPE, DESKTOP_ENTRY_ID);
            result.defaultApplication = after == *before || WriteFileAtomic(list, after) == WriteResult::Ok;
        }
    }

    if (result.mimePackage) Refresh("update-mime-database", mimeFolder);
    if (result.desktopEntry) Refresh("update-desktop-database", applications);
    return result;
}

}  // namespace kesta
