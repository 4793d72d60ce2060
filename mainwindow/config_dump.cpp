#include "mainwindow/config_dump.h"

#include <cstdio>
#include <vector>

#include "core/log.h"
#include "core/paths.h"
#include "core/schedule_file.h"
#include "core/text_file.h"
#include "core/text_utils.h"
#include "platform/services.h"

namespace kesta {

namespace {

// The lines of a text; a last line without its line end counts, an empty
// text has none.
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = text.size();
        std::size_t stop = end;
        if (stop > start && text[stop - 1] == '\r') --stop;
        lines.push_back(text.substr(start, stop - start));
        start = last ? end : end + 1;
    }
    return lines;
}

void AddLine(std::string& out, const std::string& line)
{
    out += line;
    out += "\r\n";
}

FileDialogRequest DumpRequest(const WorkingState& s, const char* title)
{
    FileDialogRequest r;
    r.title = title;
    r.filter = DUMP_FILTER;
    r.folder = DumpDialogFolder(s);
    r.fileName = DUMP_FILE_NAME;
    return r;
}

void Refuse(const std::string& text)
{
    MsgBox(WrapMessage(text), MSG_OK_ONLY | MSG_EXCLAMATION);
}

}  // namespace

std::string BuildDump(const std::string& workingFile, const std::string& log)
{
    std::string out;
    for (const auto& line : LinesOf(workingFile)) AddLine(out, line);
    AddLine(out, "");
    AddLine(out, SNIP_MARKER);
    AddLine(out, "");
    for (const auto& line : LinesOf(log)) AddLine(out, line);
    return out;
}

std::optional<DumpParts> SplitDump(const std::string& dump)
{
    DumpParts parts;
    bool found = false;
    for (const auto& line : LinesOf(dump)) {
        if (!found && line == SNIP_MARKER) {
            found = true;
            continue;
        }
        AddLine(found ? parts.log : parts.workingFile, line);
    }
    if (!found) return std::nullopt;
    return parts;
}

std::string DumpDialogFolder(const WorkingState& s)
{
    if (!s.gDesktopDir.empty() && FolderExists(s.gDesktopDir)) return s.gDesktopDir;
    return HomeFolder();
}

void DumpCreate(WorkingState& s)
{
    const auto path = Services().fileDialog
                          ? Services().fileDialog->Save(DumpRequest(s, "Create a configuration dump file..."))
                          : std::nullopt;
    if (!path || path->empty()) return;
    // A missing working file or log adds no lines; the separator is written all the same.
    const std::string dump =
        BuildDump(ReadFileBytes(s.gIniFile).value_or(std::string()), ReadFileBytes(s.gLogFile).value_or(std::string()));
    // The user asked for this file: a dump that could not be written is said,
    // and an older dump of that name stays as it was.
    const WriteResult written = WriteFileAtomic(*path, dump);
    if (written == WriteResult::Ok) return;
    const std::string why = written == WriteResult::ReadOnly ? "the file is read-only" : "it could not be written";
    WriteLog(s, "Could not create the configuration dump " + *path + ": " + why);
    MsgBox(WrapMessage("The configuration dump " + *path + " was not created because " + why +
                       ".  Please choose another file and retry."),
           MSG_OK_ONLY | MSG_CRITICAL);
}

bool DumpOpen(WorkingState& s)
{
    const auto path = Services().fileDialog
                          ? Services().fileDialog->Open(DumpRequest(s, "Open a configuration dump file..."))
                          : std::nullopt;
    if (!path || path->empty()) return false;

    const auto dump = ReadFileBytes(*path);
    if (!dump) {
        Refuse("The configuration dump " + *path + " cannot be read.  Nothing was changed.");
        return false;
    }
    const auto parts = SplitDump(*dump);
    if (!parts) {
        Refuse("The file " + *path + " is not a configuration dump: it has no " + SNIP_MARKER +
               " line.  Nothing was changed.");
        return false;
    }

    // The working file the dump replaces is the person's configuration: a
    // copy of it is kept beside it first, or nothing is replaced.
    const auto oldWorking = ReadFileBytes(s.gIniFile);
    std::string kept;
    if (oldWorking && !oldWorking->empty() && *oldWorking != parts->workingFile) {
        std::string why;
        kept = KeepCopyBeside(s.gIniFile, *oldWorking, "replaced", why);
        if (kept.empty()) {
            WriteLog(s, "Could not keep a copy of " + s.gIniFile + " before opening a dump: " + why);
            MsgBox(WrapMessage("The working file " + s.gIniFile + " could not be kept before the dump replaced it (" +
                               why + ").  Nothing was changed."),
                   MSG_OK_ONLY | MSG_CRITICAL);
            return false;
        }
    }

    // Both files or neither: when the log cannot be replaced, the working
    // file goes back to what it held.
    bool replaced = false;
    if (WriteFileAtomic(s.gIniFile, parts->workingFile) == WriteResult::Ok) {
        if (WriteFileAtomic(s.gLogFile, parts->log) == WriteResult::Ok)
            replaced = true;
        else if (oldWorking)
            WriteFileAtomic(s.gIniFile, *oldWorking);
        else
            std::remove(s.gIniFile.c_str());
    }
    if (!replaced) {
        if (!kept.empty()) std::remove(kept.c_str());
        MsgBox(
            WrapMessage("The working file and the log could not be replaced from " + *path + ".  Nothing was changed."),
            MSG_OK_ONLY | MSG_CRITICAL);
        return false;
    }
    if (!kept.empty()) {
        // The restored log stays as the dump holds it: the message alone says where.
        MsgBox(WrapMessage("The configuration of " + *path +
                           " is now the working file.  The working file it replaced "
                           "has been kept as " +
                           kept + "."),
               MSG_OK_ONLY | MSG_INFORMATION);
    }
    LoadSchedule(s, "");
    return true;
}

}  // namespace kesta
