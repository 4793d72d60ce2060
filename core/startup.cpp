#include "core/startup.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <optional>
#include <vector>

#include "core/calendar.h"
#include "core/convert.h"
#include "core/display_names.h"
#include "core/environment.h"
#include "core/legacy_import.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/previous_version_import.h"
#include "core/schedule_file.h"
#include "core/text_file.h"
#include "platform/services.h"

namespace kesta {

void InitGlobals(WorkingState& s)
{
    SetBusyPointer(true);
    DoEvents();
    s.gVersionMajor = VERSION_MAJOR;
    s.gVersionMinor = VERSION_MINOR;
    s.gVersionRevision = VERSION_REVISION;
    s.gDirty = DirtyState::None;
    s.gAppPath = ProgramFolder();
    s.gDataPath = DataFolder();
    s.gRegistryBaseKey = REGISTRY_BASE_KEY;
    s.gIniFile = JoinPath(s.gDataPath, "Kesta40.ini");
    s.gLogFile = JoinPath(s.gDataPath, "Kesta40.log");
    s.gFileTitle = NOT_SAVED_TITLE;
    s.gShiftTimeWarnings = 0;
}

namespace {

// The working file's month or year as the start-up compares it: its leading
// number, without the fraction; 0 for a number too large to be either.
int MonthOrYearNumber(const std::string& text)
{
    const double v = LeadingNumber(text);
    return v > -1e9 && v < 1e9 ? static_cast<int>(v) : 0;
}

struct MonthOfYear {
    int month, year;
};

// The month the working file was saved on when it comes after the working
// month: a month the user moved on to and planned ahead, whose data is not
// stale. Only a month and year the writer could have written count.
std::optional<MonthOfYear> SavedMonthAhead(const WorkingState& s)
{
    const auto month = StrictWholeNumber(s.gSavedMonth);
    const auto year = StrictWholeNumber(s.gSavedYear);
    if (!month || !year || *month < 1 || *month > 12 || *year < 1000 || *year > 9999) return std::nullopt;
    if (*year * 12 + *month <= static_cast<long long>(s.gCurrentYear) * 12 + s.gCurrentMonth) return std::nullopt;
    return MonthOfYear{static_cast<int>(*month), static_cast<int>(*year)};
}

}  // namespace

void CheckMonthRollover(WorkingState& s)
{
    const LocalDateTime today = Now();
    s.gCurrentMonth = today.month + 1;
    s.gCurrentYear = today.year;
    if (s.gCurrentMonth == 13) {
        s.gCurrentMonth = 1;
        s.gCurrentYear += 1;
    }
    if (s.gSavedMonth.empty()) s.gSavedMonth = std::to_string(today.month);
    if (s.gSavedYear.empty()) s.gSavedYear = std::to_string(today.year);

    const int savedMonth = MonthOrYearNumber(s.gSavedMonth);
    const int savedYear = MonthOrYearNumber(s.gSavedYear);
    WriteLog(s, "Saved month is " + s.gMonthName(savedMonth) + " " + s.gSavedYear);
    WriteLog(s, "Next month is " + s.gMonthName(s.gCurrentMonth) + " " + std::to_string(s.gCurrentYear));

    // A month planned ahead survives the start: the program starts on it, with
    // its holidays, noted days, vacation days and titles. Only a month that is
    // over (or the current one) gives way to the month after today.
    if (const auto ahead = SavedMonthAhead(s)) {
        s.gCurrentMonth = ahead->month;
        s.gCurrentYear = ahead->year;
        WriteLog(s, "Saved month is later than next month--keeping the saved month and its month-specific data");
        return;
    }

    if (savedMonth != s.gCurrentMonth || savedYear != s.gCurrentYear) {
        WriteLog(s, "Month number has changed since program was last used--resetting month-specific data");
        s.ResetVacations();
        s.ClearDayMarks();
        s.gSchedule.Reset();
        s.gCalendarTitle.clear();
        s.gGridTitle.clear();
        s.gEmailSubject.clear();
        s.gEmailBody.clear();
        s.gOutlookSubject.clear();
        s.gHasHolidays = 0;
        s.gHasNotedDays = 0;
        s.gHasVacations = 0;
    }
}

void ReadWorkingStateAtStart(WorkingState& s)
{
    // The previous version's data files are taken over once, when there is no
    // working file yet and they are found in the data folder's "Kesta" folder.
    // The log is not open yet: its lines are written once it is.
    std::vector<std::string> importLog;
    if (!FileExists(s.gIniFile)) ImportPreviousVersionData(s, PreviousVersionFolder(), &importLog);

    // An older configuration kept in the settings store; a missing working file.
    CheckConfiguration(s);
    // The machine, the account, the rights test.
    CollectSystemInfo(s);
    OpenLog(s);
    for (const std::string& line : importLog) WriteLog(s, line);
    // One that is no working file is kept aside before the read.
    const bool keptAside = !KeepAsideUnreadableWorkingFile(s).empty();
    LoadSchedule(s, "");
    BuildAgentDisplayNames(s);
    CheckMonthRollover(s);
    ComputeMonthLayout(s);
    // The fresh configuration is the working file from now on.
    if (keptAside) SaveSchedule(s, "");
}

std::string ScheduleToOpenAtStart(const WorkingState& s)
{
    if (IsWizardName(s.gExeName)) return {};
    return s.gCommandLine;
}

std::string ExecutableNameFromArgv0(const std::string& argv0)
{
    std::string name = argv0;
    const auto slash = name.rfind('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    return AsciiUpper(name);
}

bool IsWizardName(const std::string& upperName)
{
    return upperName == "KESTA40SETUP" || upperName == "_SETUP";
}

std::string CommandLineFromArgs(int argc, const char* const* argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

namespace {

// Opens a lock file, made when missing. Where it cannot be made (a read-only
// folder) one that is there already is opened for reading: a shared lock
// file only has to be the same file for every copy.
int OpenLockFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    const int existing = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (existing < 0) return -1;
    struct stat st {};
    if (::fstat(existing, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(existing);
        return -1;
    }
    return existing;
}

// The lock file kept for a data folder in the user's runtime folder
// ($XDG_RUNTIME_DIR: the user's own, private), named for the folder's real
// path so that both programs working on that folder meet the same file; ""
// when there is no usable runtime folder.
std::string RuntimeLockFile(const std::string& folder)
{
    const std::string runtime = XdgFolderFromEnv("XDG_RUNTIME_DIR");
    if (runtime.empty()) return {};
    struct stat st {};
    if (::stat(runtime.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 022) != 0)
        return {};
    std::string key = folder;
    if (char* real = ::realpath(folder.c_str(), nullptr)) {
        key = real;
        std::free(real);
    }
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const unsigned char c : key) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return JoinPath(runtime, "kesta40-" + std::string(hex) + ".lock");
}

// The lock this program took on its data folder, for ReleaseInstanceLock:
// the first one held.
InstanceLock* heldLock = nullptr;

}  // namespace

InstanceLock::InstanceLock(const std::string& folder)
{
    fd_ = OpenLockFile(JoinPath(folder, "Kesta40.lock"));
    if (fd_ < 0) {
        // No lock file can be had in the data folder: the runtime folder
        // stands in, so that a second program is refused all the same.
        const std::string fallback = RuntimeLockFile(folder);
        if (!fallback.empty()) fd_ = OpenLockFile(fallback);
    }
    if (fd_ < 0) return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        otherRunning_ = errno == EWOULDBLOCK;
        ::close(fd_);
        fd_ = -1;
        return;
    }
    if (!heldLock) heldLock = this;
}

InstanceLock::~InstanceLock()
{
    Release();
}

void InstanceLock::Release()
{
    if (fd_ < 0) return;
    // Unlocked before the close: the lock belongs to the open file, which a
    // program being started shares until it has become its own program.
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
    if (heldLock == this) heldLock = nullptr;
}

void ReleaseInstanceLock()
{
    if (heldLock) heldLock->Release();
}

}  // namespace kesta
