#include "core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/convert.h"
#include "core/text_utils.h"

namespace kesta {

namespace {

const std::string kUnderscores(44, '_');
const std::string kBlanks(44, ' ');

std::string OrNotFound(const std::string& v)
{
    return v.empty() ? std::string("not found") : v;
}

}  // namespace

std::string FormatLogLine(const LocalDateTime& now, std::string_view text)
{
    if (!text.empty() && text.back() == '.') text.remove_suffix(1);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%02d:%02d:%02d]     ", now.hour % 100, now.minute % 100, now.second % 100);
    std::string line = stamp;
    // One entry a line: a line break, a form feed or an escape sequence in a
    // name or a path must not start a line of its own or reach a terminal
    // that shows the log.
    line += BlankControlCharacters(text);
    line += "\r\n";
    return line;
}

std::string FormatDate(const LocalDateTime& t)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", t.month % 100, t.day % 100, t.year % 10000);
    return buf;
}

void WriteLog(const WorkingState& s, std::string_view text)
{
    if (s.gLogFile.empty()) return;
    const std::string line = FormatLogLine(Now(), text);
    // Without blocking, so that a FIFO of that name cannot stall the program,
    // and 0666 for the umask to take from, as any new file of the user's.
    const int fd = ::open(s.gLogFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    // One write of the whole line: O_APPEND makes it land whole at the end even
    // while the other program appends too.
    ssize_t n;
    do {
        n = ::write(fd, line.data(), line.size());
    } while (n < 0 && errno == EINTR);
    ::close(fd);
}

void WriteLog(const WorkingState& s, double number)
{
    WriteLog(s, NumberText(number));
}

void OpenLog(const WorkingState& s)
{
    const std::string version = std::to_string(s.gVersionMajor) + "." + std::to_string(s.gVersionMinor) + "." +
                                std::to_string(s.gVersionRevision);
    WriteLog(s, kUnderscores);
    WriteLog(s, kBlanks);
    WriteLog(s, "Kesta for Windows rev 4.0");
    WriteLog(s, kUnderscores);
    WriteLog(s, kBlanks);
    WriteLog(s, "Opening Kesta40.log on " + FormatDate(Now()));
    WriteLog(s, "Windows version is " + s.gWindowsName + " " + s.gWindowsCsd);
    WriteLog(s, "Windows build is " + s.gWindowsMajor + "." + s.gWindowsMinor + "." + s.gWindowsBuild);
    WriteLog(s, "Windows drive is " + s.gWindowsDrive);
    WriteLog(s, "Windows directory is " + s.gWindowsDir);
    WriteLog(s, "System directory is " + s.gSystemDir);
    // Folders and the command line as they are: another case would name
    // another file.
    WriteLog(s, "Desktop directory is " + s.gDesktopDir);
    WriteLog(s, "Start Menu directory is " + s.gStartMenuDir);
    WriteLog(s, "Machine name is " + s.gMachineName);
    WriteLog(s, "IP address is " + OrNotFound(s.gIpAddress));
    WriteLog(s, "Account is " + s.gAccountName);
    WriteLog(s, s.gIsAdmin ? "Account has administrative rights" : "Account does not have administrative rights");
    WriteLog(s, "Total disk space on C: is " + std::to_string(s.gDiskTotalMB) + "MB");
    WriteLog(s, "Free disk space on C: is " + std::to_string(s.gDiskFreeMB) + "MB");
    WriteLog(s, "Physical memory is " + std::to_string(s.gPhysicalMemory) + "MB");
    WriteLog(s, "Default MAPI profile is " + OrNotFound(s.gMapiProfile));
    WriteLog(s, s.gOutlookInstalled ? "Outlook is installed" : "Outlook is not installed");
    WriteLog(s, "Software build is " + version);
    WriteLog(s, "Software path is " + s.gAppPath);
    WriteLog(s, "Software base registry key is HKLM\\" + s.gRegistryBaseKey);
    WriteLog(s, s.gCommandLine.empty() ? std::string("Software startup switch not present")
                                       : "Software startup switch is " + s.gCommandLine);
}

void CloseLog(const WorkingState& s)
{
    WriteLog(s, "Closing Kesta40.log on " + FormatDate(Now()));
}

}  // namespace kesta
