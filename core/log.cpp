#include "core/log.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/convert.h"
#include "core/text_file.h"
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

namespace {

// Whether `bytes` more would take the file past the size this account may
// write (ulimit -f).
bool PastFileSizeLimit(off_t size, std::size_t bytes)
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
    return static_cast<rlim_t>(size) + bytes > limit.rlim_cur;
}

// Appends one line to the log: 0 when it was written, else the errno of what
// failed (EINVAL for a log that is no plain file).
int AppendLogLine(const WorkingState& s, std::string_view text)
{
    if (s.gLogFile.empty()) return 0;
    const std::string line = FormatLogLine(Now(), text);
    // Without blocking, so that a FIFO of that name cannot stall the program,
    // and 0666 for the umask to take from, as any new file of the user's.
    const int fd = ::open(s.gLogFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return errno ? errno : EIO;
    int error = 0;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        error = EINVAL;
    else if (PastFileSizeLimit(st.st_size, line.size()))
        // Not begun: the log holds whole lines only.
        error = EFBIG;
    else
        // The whole line at once: O_APPEND makes it land whole at the end even
        // while the other program appends too.
        error = WriteFully(fd, line);
    ::close(fd);
    return error;
}

}  // namespace

void WriteLog(const WorkingState& s, std::string_view text)
{
    AppendLogLine(s, text);
}

std::string LogAtTheLimitMessage(const std::string& path)
{
    return "The log file " + path + " could not be written: " + WriteErrorReason(EFBIG) +
           ".  Kesta for Windows will continue to load, but what it does is not recorded in the log until the file "
           "is moved aside or the account's file size limit is raised.";
}

void WriteLog(const WorkingState& s, double number)
{
    WriteLog(s, NumberText(number));
}

void OpenLog(const WorkingState& s)
{
    const std::string version = std::to_string(s.gVersionMajor) + "." + std::to_string(s.gVersionMinor) + "." +
                                std::to_string(s.gVersionRevision);
    // The first line of the block that could not be written says why.
    int error = 0;
    const auto log = [&](std::string_view text) {
        const int e = AppendLogLine(s, text);
        if (error == 0) error = e;
    };
    log(kUnderscores);
    log(kBlanks);
    log("Kesta for Windows rev 4.0");
    log(kUnderscores);
    log(kBlanks);
    log("Opening Kesta40.log on " + FormatDate(Now()));
    log("Windows version is " + s.gWindowsName + " " + s.gWindowsCsd);
    log("Windows build is " + s.gWindowsMajor + "." + s.gWindowsMinor + "." + s.gWindowsBuild);
    log("Windows drive is " + s.gWindowsDrive);
    log("Windows directory is " + s.gWindowsDir);
    log("System directory is " + s.gSystemDir);
    // Folders and the command line as they are: another case would name
    // another file.
    log("Desktop directory is " + s.gDesktopDir);
    log("Start Menu directory is " + s.gStartMenuDir);
    log("Machine name is " + s.gMachineName);
    log("IP address is " + OrNotFound(s.gIpAddress));
    log("Account is " + s.gAccountName);
    log(s.gIsAdmin ? "Account has administrative rights" : "Account does not have administrative rights");
    log("Total disk space on C: is " + std::to_string(s.gDiskTotalMB) + "MB");
    log("Free disk space on C: is " + std::to_string(s.gDiskFreeMB) + "MB");
    log("Physical memory is " + std::to_string(s.gPhysicalMemory) + "MB");
    log("Default MAPI profile is " + OrNotFound(s.gMapiProfile));
    log(s.gOutlookInstalled ? "Outlook is installed" : "Outlook is not installed");
    log("Software build is " + version);
    log("Software path is " + s.gAppPath);
    log("Software base registry key is HKLM\\" + s.gRegistryBaseKey);
    log(s.gCommandLine.empty() ? std::string("Software startup switch not present")
                               : "Software startup switch is " + s.gCommandLine);
    // A log that has grown to the size this account may write takes no more
    // lines, at this start or later, and nothing else would say so: the
    // person is told once, here. Every other failure of the log stays
    // silent, as a line lost is; a folder or disk that cannot be written is
    // told by the rights test just before.
    if (error == EFBIG) MsgBox(WrapMessage(LogAtTheLimitMessage(s.gLogFile)), MSG_OK_ONLY | MSG_EXCLAMATION);
}

void CloseLog(const WorkingState& s)
{
    WriteLog(s, "Closing Kesta40.log on " + FormatDate(Now()));
}

}  // namespace kesta
