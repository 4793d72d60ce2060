#include "core/startup.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "core/convert.h"
#include "core/log.h"
#include "core/paths.h"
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

    const int savedMonth = static_cast<int>(LeadingNumber(s.gSavedMonth));
    const int savedYear = static_cast<int>(LeadingNumber(s.gSavedYear));
    WriteLog(s, "Saved month is " + s.gMonthName(savedMonth) + " " + s.gSavedYear);
    WriteLog(s, "Next month is " + s.gMonthName(s.gCurrentMonth) + " " + std::to_string(s.gCurrentYear));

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

InstanceLock::InstanceLock(const std::string& folder, const std::string& name)
{
    const std::string path = JoinPath(folder, name + ".lock");
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        otherRunning_ = errno == EWOULDBLOCK;
        ::close(fd_);
        fd_ = -1;
    }
}

InstanceLock::~InstanceLock()
{
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace kesta
