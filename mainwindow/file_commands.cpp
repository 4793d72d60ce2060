#include "mainwindow/file_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/convert.h"
#include "core/display_names.h"
#include "core/hub_run.h"
#include "core/hub_window.h"
#include "core/ini.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/program_commands.h"
#include "core/schedule_file.h"
#include "core/text_file.h"
#include "core/text_utils.h"
#include "core/title_keys.h"
#include "core/unsaved_work.h"
#include "generation/day_editor.h"
#include "platform/services.h"

namespace kesta {

namespace {

// The question before New and Open, asked when `ask`: true when the command
// may go on. A Yes whose Save As did not complete stops the command, so
// nothing is erased or replaced that the user wanted kept.
bool SaveFirstIfWanted(WorkingState& s, bool ask, const char* question, int icon, bool& logErase)
{
    logErase = true;
    if (!ask) return true;
    switch (MsgBox(WrapMessage(question), MSG_YES_NO_CANCEL | icon)) {
        case ANSWER_YES:
            return FileSaveAs(s);
        case ANSWER_NO:
            logErase = false;
            return true;
        default:
            return false;
    }
}

// Says what is wrong with a path that is no file the program may read, with
// the message of the command that was given it, and gives the hub back: the
// person asked for that file, and a main window that just reappears would
// look as if it had been opened. Nothing else changes. False when the path
// names a file to read.
bool ToldWhatIsWrongWithPath(WorkingState& s, const std::string& path,
                             std::string (*message)(const std::string& path, const std::string& why))
{
    const std::string problem = SchedulePathProblem(path);
    if (problem.empty()) return false;
    WriteLog(s, "Not opening kesta schedule " + path + ": " + problem);
    MsgBox(WrapMessage(message(path, problem)), MSG_OK_ONLY | MSG_EXCLAMATION);
    GiveHubBack();
    return true;
}

FileDialogRequest ScheduleRequest(const char* title, std::string fileName)
{
    FileDialogRequest r;
    r.title = title;
    r.filter = SCHEDULE_FILTER;
    r.folder = ScheduleDialogFolder();
    r.fileName = std::move(fileName);
    return r;
}

}  // namespace

std::string ProposedScheduleName(const WorkingState& s)
{
    return std::to_string(s.gCurrentYear) + " " + s.gMonthName(s.gCurrentMonth) + ".kst";
}

std::string WithScheduleExtension(const std::string& name)
{
    if (name.size() <= 3) return name;
    return AsciiUpper(name.substr(name.size() - 4)) == ".KST" ? name : name + ".kst";
}

std::string FileTitleOf(const std::string& path)
{
    return " [" + FileNameFromPath(path) + "]";
}

namespace {

std::string& ScheduleFolder()
{
    static std::string folder;
    return folder;
}

}  // namespace

void SetScheduleFolder(const std::string& folder)
{
    ScheduleFolder() = folder;
}

std::string ScheduleDialogFolder()
{
    const std::string& folder = ScheduleFolder();
    if (!folder.empty() && FolderExists(folder)) return folder;
    return HomeFolder();
}

bool SaveAsOffered(const WorkingState& s)
{
    return s.gDirty != DirtyState::None;
}

bool NewErasesUnsavedWork(const WorkingState& s)
{
    if (s.gDirty == DirtyState::Dirty) return true;
    if (s.gDirty == DirtyState::Clean) return false;
    // No value: nothing was opened or saved in this run (or New erased it
    // all), so what the working state holds may be in no schedule file.
    WorkingState probe = s;
    ScheduleFileText(probe, false);
    return probe.gHasRestrictions == 1 || probe.gHasVacations == 1 || probe.gHasHolidays == 1 ||
           probe.gHasNotedDays == 1;
}

void FileNew(WorkingState& s)
{
    bool logErase = true;
    if (!SaveFirstIfWanted(s, NewErasesUnsavedWork(s), NEW_SCHEDULE_QUESTION, MSG_EXCLAMATION, logErase)) return;
    if (logErase) WriteLog(s, "Erasing existing schedule");

    s.ResetVacations();
    s.ResetRestrictions();
    s.ClearDayMarks();
    s.gSchedule.Reset();
    for (std::string* text : {&s.gCalendarTitle, &s.gCalendarNotes, &s.gGridTitle, &s.gGridNotes, &s.gEmailSubject,
                              &s.gEmailBody, &s.gOutlookSubject, &s.gOutlookBody})
        text->clear();
    SaveSchedule(s, "");
    s.gHasHolidays = s.gHasNotedDays = s.gHasVacations = 0;
    s.gScheduleExists = 0;
    s.gDirty = DirtyState::None;
    Hub().EnableMainWindow();
}

void FileOpen(WorkingState& s)
{
    bool unused = true;
    if (!SaveFirstIfWanted(s, s.gDirty == DirtyState::Dirty, OPEN_SCHEDULE_QUESTION, MSG_QUESTION, unused)) return;

    SetBusyPointer(false);
    const auto path = Services().fileDialog ? Services().fileDialog->Open(ScheduleRequest("Open kesta schedule...", ""))
                                            : std::nullopt;
    if (!path || path->empty()) {
        GiveHubBack();
        return;
    }
    if (ToldWhatIsWrongWithPath(s, *path, ScheduleNotOpenedMessage)) return;

    OpenScheduleFile(s, *path);
}

bool OpenScheduleFile(WorkingState& s, const std::string& path)
{
    HubRun run("Opening a kesta schedule . . .");
    WriteLog(s, "Opening kesta schedule " + path);
    // A refused or unreadable file changes nothing: no file title, no rewrite
    // of the working file, gDirty as it was, no calendar view.
    if (!LoadSchedule(s, path)) return false;
    SetScheduleFolder(FolderFromPath(path));
    s.gFileTitle = FileTitleOf(path);
    SaveSchedule(s, "");
    BuildAgentDisplayNames(s);
    DefaultScheduleTitles(s);
    s.gDirty = DirtyState::Clean;
    // The calendar view, or the hub refreshed, takes the hub over.
    run.HandOver();
    if (s.gScheduleExists == 1) {
        Program().OpenCalendar(s);
        SetBusyPointer(false);
        return true;
    }
    // The hub shows the opened file's agents, month and choices.
    Hub().ReturnToHub();
    DoEvents();
    SetBusyPointer(false);
    return true;
}

namespace {

struct IniEntry {
    std::string section, key, value;
};

// The entries of a text the schedule writer wrote, with their sections.
std::vector<IniEntry> IniEntries(const std::string& text)
{
    std::vector<IniEntry> entries;
    const IniDocument doc = IniDocument::Parse(text);
    for (const std::string& section : SectionNames(text))
        doc.ForEachEntry(section, [&](std::string_view key, std::string_view value) {
            entries.push_back({section, std::string(key), std::string(value)});
        });
    return entries;
}

// The working configuration as the working file holds it.
std::string ConfigurationText(const WorkingState& s)
{
    WorkingState copy = s;
    return ScheduleFileText(copy, false);
}

}  // namespace

bool OpeningReplacesWork(const WorkingState& s, const std::string& path)
{
    WorkingState opened = s;
    if (!ReadScheduleFileQuietly(opened, path)) return false;  // Open refuses it and changes nothing
    const std::vector<IniEntry> working = IniEntries(ConfigurationText(s));
    const std::vector<IniEntry> file = IniEntries(ConfigurationText(opened));
    // What a configuration nobody touched holds: the print settings' and the
    // working month's default titles.
    WorkingState untouched;
    untouched.gMonthName = s.gMonthName;
    untouched.gCurrentMonth = s.gCurrentMonth;
    untouched.gCurrentYear = s.gCurrentYear;
    for (const auto& d : kTitleDefaults) untouched.*(d.value) = d.text;
    SetDefaultMonthTitles(untouched);
    const std::vector<IniEntry> defaults = IniEntries(ConfigurationText(untouched));
    const auto holds = [](const std::vector<IniEntry>& entries, const IniEntry& e, bool numbered) {
        for (const IniEntry& f : entries)
            if (f.section == e.section && f.value == e.value && (numbered || f.key == e.key)) return true;
        return false;
    };
    const bool otherMonth = s.gCurrentMonth != opened.gCurrentMonth || s.gCurrentYear != opened.gCurrentYear;
    for (const IniEntry& w : working) {
        // Nothing to lose: an empty value, a default, the program's version,
        // the month itself (its marks are looked at below), and which reports
        // and exports are ticked, a choice made again with one click.
        if (w.value.empty() || holds(defaults, w, false)) continue;
        if (w.section == "Settings" &&
            (w.key == "Version" || w.key == "Current Month" || w.key == "Current Year" || w.key == "Printer Format"))
            continue;
        const bool monthMark = w.section == "Holidays" || w.section == "Noted Days" || w.section == "Vacations";
        if (monthMark && otherMonth) return true;
        // Vacation days and restrictions are numbered in the order written:
        // the same one may carry another number in the file.
        if (!holds(file, w, w.section == "Vacations" || w.section == "Restrictions")) return true;
    }
    return false;
}

std::string SchedulePathProblem(const std::string& path)
{
    // stat() looks at the path without opening it: a FIFO is told apart here
    // before anything could wait on it.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return "there is no such file";
        return std::string("it cannot be read: ") + std::strerror(errno);
    }
    if (S_ISDIR(st.st_mode)) return "it is a folder, not a file";
    if (!S_ISREG(st.st_mode)) return "it is not a file";
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::string("it cannot be read: ") + std::strerror(errno);
    ::close(fd);
    return {};
}

std::string ScheduleNotOpenedMessage(const std::string& path, const std::string& why)
{
    return "The kesta schedule " + path + " was not opened: " + why + ".  Nothing was changed.";
}

std::string CommandLineNotOpenedMessage(const std::string& path, const std::string& why)
{
    return "The kesta schedule " + path + " named on the command line was not opened: " + why +
           ".  The program goes on with the current configuration.";
}

bool OpenScheduleFromCommandLine(WorkingState& s, const std::string& path)
{
    WriteLog(s, "Program started with command switch");
    // Hidden files count like any other: on Linux a leading dot is only a
    // naming habit.
    if (ToldWhatIsWrongWithPath(s, path, CommandLineNotOpenedMessage)) return false;
    // At start nothing tells whether the working configuration is in a
    // schedule file: the question comes when the file would replace
    // something of it that the file does not hold.
    if (OpeningReplacesWork(s, path)) {
        switch (MsgBox(WrapMessage(OPEN_SCHEDULE_QUESTION), MSG_YES_NO_CANCEL | MSG_QUESTION)) {
            case ANSWER_YES:
                if (FileSaveAs(s)) break;
                // The person wanted the configuration kept before the open; it
                // is not, so nothing is opened, and she is told so: the main
                // window alone would not say whether the file came in.
                WriteLog(s, "Kept the working configuration; not opening kesta schedule " + path);
                MsgBox(WrapMessage(CommandLineNotOpenedMessage(path, "the current configuration was not saved")),
                       MSG_OK_ONLY | MSG_EXCLAMATION);
                GiveHubBack();
                return false;
            case ANSWER_NO:
                break;
            default:
                WriteLog(s, "Kept the working configuration; not opening kesta schedule " + path);
                GiveHubBack();
                return false;
        }
    }
    return OpenScheduleFile(s, path);
}

bool FileSaveAs(WorkingState& s)
{
    const auto path =
        Services().fileDialog
            ? Services().fileDialog->Save(ScheduleRequest("Save kesta schedule as...", ProposedScheduleName(s)))
            : std::nullopt;
    if (!path || path->empty()) {
        GiveHubBack();
        s.gSaveCompleted = 0;
        return false;
    }

    HubRun run("Saving the kesta schedule . . .");
    const std::string name = WithScheduleExtension(*path);
    // The dialog asked about the name it returned; the extension may have
    // made it another file, which is not replaced without asking.
    if (name != *path && FileExists(name) &&
        MsgBox(WrapMessage(name + " already exists.  Do you want to replace it?"),
               MSG_YES_NO | MSG_EXCLAMATION | MSG_DEFAULT_BUTTON2) != ANSWER_YES) {
        run.End();
        s.gSaveCompleted = 0;
        return false;
    }
    WriteLog(s, "Saving kesta schedule " + name);
    if (std::string why; !SaveSchedule(s, name, why)) {
        run.End();
        MsgBox(WrapMessage(ScheduleNotSavedMessage(name, why)), MSG_OK_ONLY | MSG_CRITICAL);
        s.gSaveCompleted = 0;
        return false;
    }
    SetScheduleFolder(FolderFromPath(name));
    s.gFileTitle = FileTitleOf(*path);
    s.gSaveCompleted = 1;
    run.End();
    s.gDirty = DirtyState::Clean;
    return true;
}

bool FileExit(WorkingState& s)
{
    s.gSaveCompleted = 0;
    if (s.gDirty == DirtyState::Dirty && MsgBox(WrapMessage(EXIT_QUESTION), MSG_YES_NO | MSG_QUESTION) == ANSWER_YES &&
        !FileSaveAs(s))
        return false;
    SaveSchedule(s, "");
    // A completed Save As holds the configuration too; without one, changes
    // the working file could not take are not lost without a question.
    return s.gSaveCompleted == 1 || MayEndWithUnsavedWork(s, [&s] { return FileSaveAs(s); });
}

bool MainFormUnload(WorkingState& s)
{
    WriteLog(s, "Unloading the main form");
    s.gSaveCompleted = 0;
    SaveSchedule(s, "");
    const auto mayEnd = [&s] { return MayEndWithUnsavedWork(s, [&s] { return FileSaveAs(s); }); };
    if (s.gDirty != DirtyState::Dirty) {
        if (mayEnd()) return true;
    } else {
        switch (MsgBox(WrapMessage(UNLOAD_QUESTION), MSG_YES_NO_CANCEL | MSG_QUESTION)) {
            case ANSWER_YES:
                if (FileSaveAs(s)) return true;
                // The schedule would be lost with the window: it stays open.
                break;
            case ANSWER_NO:
                if (mayEnd()) return true;
                break;
            default:
                break;
        }
    }
    WriteLog(s, "Cancelling unload");
    return false;
}

}  // namespace kesta
