/*
 * Answers the start-up's questions about the machine, the account and the program's surroundings
 * with POSIX calls and the text of os-release and user-dirs.dirs files, storing each answer in the
 * WorkingState. The pure helpers take plain values and can be tested alone; the probes feed them
 * what the system returns. CollectSystemInfo runs every probe once, in a fixed order: the memory
 * probe leaves bytes in gPhysicalMemory, which the collector then turns into megabytes. The rights
 * test writes through the given RegistryStore and into the data folder, and removes what it made
 * before it shows any warning.
 */
#include "core/environment.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/types.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "core/mail_profile.h"
#include "core/paths.h"
#include "core/text_file.h"
#include "core/text_utils.h"
#include "platform/services.h"

namespace kesta {

// Shown when the test value under the program's key does not read back; it is checked before the
// folder, so when both fail only this one is shown.
const char* const RIGHTS_REGISTRY_WARNING =
    "Your current user account does not appear to have the rights necessary to run Kesta for Windows.  "
    "Specifically, you may not be able to read or write from the registry.\r\n\r\n"
    "Kesta for Windows will continue to load, but you may not be able save agent information or program "
    "settings.  \r\n\r\n"
    "Please log in as the Administrator, or add your current user account to the Local Administrators group.";

const char* const RIGHTS_FOLDER_WARNING =
    "Your current user account does not appear to have the rights necessary to run Kesta for Windows.  "
    "Specifically, you may not be able to read or write to the program directory.\r\n\r\n"
    "Kesta for Windows will continue to load, but you may not be able save program settings or log files.  "
    "\r\n\r\n"
    "Please log in as the Administrator, or add your current user account to the Local Administrators group.";

std::string DiskFullWarning(const std::string& folder)
{
    return "The disk that holds the data folder " + folder +
           " is full.  Kesta for Windows will continue to load, but agent information and program settings cannot be "
           "saved until some space is freed on that disk.";
}

namespace {

// Where the system keeps what the old design called the Windows and system
// directories. Paths are kept as they are: a Linux path changes meaning with
// its case.
const char* const SYSTEM_DIR = "/usr";
const char* const SYSTEM_LIB_DIR = "/usr/lib";

std::string Trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The mount point of the file system that holds the path: the highest folder
// above it on the same device.
std::string MountPoint(const std::string& path)
{
    // realpath resolves links and dots, so the walk climbs real parents, and an unresolvable path
    // gives "". Each step cuts the last component and stops at the first parent that is on another
    // device or cannot be stat-ed: /usr/lib with /usr on its own file system gives /usr, and with
    // one device throughout it gives /.
    std::vector<char> buf(PATH_MAX + 1);
    if (!::realpath(path.c_str(), buf.data())) return {};
    std::string p = buf.data();
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return {};
    const dev_t dev = st.st_dev;
    while (p != "/") {
        const auto slash = p.rfind('/');
        const std::string parent = slash == 0 ? std::string("/") : p.substr(0, slash);
        struct stat pst {};
        if (::stat(parent.c_str(), &pst) != 0 || pst.st_dev != dev) break;
        p = parent;
    }
    return p;
}

std::string DataFolderOf(const WorkingState& s)
{
    return s.gDataPath.empty() ? DataFolder() : s.gDataPath;
}

}  // namespace

// ---- Pure formulas ----

std::int64_t MemoryMegabytes(std::uint64_t bytes)
{
    // Worked: 8589934592 bytes is 8388608 KB, (8388608 + 640) / 1024 = 8192.625, and adding 0.5
    // then flooring gives 8193.
    const double kb = static_cast<double>(bytes) / 1024.0;
    return static_cast<std::int64_t>(std::floor((kb + 640.0) / 1024.0 + 0.5));
}

// Worked: 1000000 clusters of one 4096-byte sector give 1000000 / 1024 = 976, times 4096 =
// 3997696, then / 1024 = 3904 MB. Fewer than 1024 clusters give 0.
std::int64_t DiskMegabytes(std::uint64_t clusters, std::uint64_t sectorsPerCluster, std::uint64_t bytesPerSector)
{
    // Cluster count divided first, as the figure always was; 64-bit products
    // keep disks of any size in range.
    const std::uint64_t mb = ((clusters / 1024) * sectorsPerCluster * bytesPerSector) / 1024;
    return static_cast<std::int64_t>(mb);
}

std::string OsReleaseValue(const std::string& text, const std::string& name)
{
    // Returns the first line that begins exactly with name=, so later lines with the same name are
    // never read. A CR left by CRLF text is dropped first, so it cannot end up in the value.
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, name.size() + 1, name + "=") != 0) continue;
        std::string v = line.substr(name.size() + 1);
        // Only a value wrapped in a matching pair of quotes is unquoted. Single quotes keep their
        // content literally; inside double quotes a backslash makes the next character literal,
        // and a final backslash is kept.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
            const char q = v.front();
            v = v.substr(1, v.size() - 2);
            if (q == '"') {
                std::string out;
                for (std::size_t i = 0; i < v.size(); ++i) {
                    if (v[i] == '\\' && i + 1 < v.size()) ++i;
                    out += v[i];
                }
                v = out;
            }
        }
        return v;
    }
    return {};
}

std::string UserDirFromText(const std::string& text, const std::string& name, const std::string& home)
{
    // Example: XDG_DESKTOP_DIR="$HOME/Desktop/" with home /home/u gives /home/u/Desktop. Trailing
    // slashes go, but a lone / stays, and a missing or empty value gives "".
    std::string v = OsReleaseValue(text, "XDG_" + name + "_DIR");
    if (v.empty()) return {};
    if (v.compare(0, 5, "$HOME") == 0)
        v = home + v.substr(5);
    else if (v.front() != '/')
        return {};  // only absolute paths or $HOME-relative ones are valid
    while (v.size() > 1 && v.back() == '/') v.pop_back();
    return v;
}

KernelVersion ParseKernelRelease(const std::string& release)
{
    KernelVersion k;
    // Fills the fields in order with runs of digits and moves on only past a dot. "5.15" leaves
    // build empty, and a release that does not begin with a digit leaves all three empty.
    std::string* fields[] = {&k.major, &k.minor, &k.build};
    std::size_t i = 0;
    for (std::string* f : fields) {
        while (i < release.size() && release[i] >= '0' && release[i] <= '9') *f += release[i++];
        if (i >= release.size() || release[i] != '.') break;
        ++i;
    }
    return k;
}

// ---- Probes ----

void GetMemoryStatus(WorkingState& s, int index)
{
    struct sysinfo si {};
    // A failed sysinfo stores nothing. mem_unit scales the counts to bytes, and a unit of 0 is
    // taken as 1.
    if (::sysinfo(&si) != 0) return;
    const std::uint64_t unit = si.mem_unit ? si.mem_unit : 1;
    const std::uint64_t total = static_cast<std::uint64_t>(si.totalram) * unit;
    const std::uint64_t free = static_cast<std::uint64_t>(si.freeram) * unit;
    switch (index) {
        case 0:
            // Percent of RAM not free, in integer arithmetic: 16 GiB total with 4 GiB free gives
            // 75. A zero total gives 0 instead of a division.
            s.gPhysicalMemory = total ? static_cast<std::int64_t>((total - free) * 100 / total) : 0;
            break;
        case 1:
            s.gPhysicalMemory = static_cast<std::int64_t>(total);
            break;
        case 2:
            s.gPhysicalMemory = static_cast<std::int64_t>(free);
            break;
        case 3:
            s.gPhysicalMemory = static_cast<std::int64_t>(static_cast<std::uint64_t>(si.totalswap) * unit);
            break;
        case 4:
            s.gPhysicalMemory = static_cast<std::int64_t>(static_cast<std::uint64_t>(si.freeswap) * unit);
            break;
        case 5:
        case 6: {
            std::uint64_t space = std::uint64_t{1} << 47;  // a 64-bit process's user address space
            struct rlimit rl {};
            if (::getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY) space = rl.rlim_cur;
            if (index == 5) {
                s.gPhysicalMemory = static_cast<std::int64_t>(space);
                break;
            }
            std::uint64_t used = 0;
            std::ifstream statm("/proc/self/statm");
            // The first field of statm is the process's size in pages, made bytes by the page
            // size; if it cannot be read, used is 0. The result is clamped at 0 because the values
            // are unsigned.
            if (statm >> used) used *= static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
            s.gPhysicalMemory = static_cast<std::int64_t>(used < space ? space - used : 0);
            break;
        }
        default:
            break;
    }
}

std::string GetIpAddress()
{
    std::vector<char> name(256, '\0');
    if (::gethostname(name.data(), name.size() - 1) != 0) return {};
    const std::string host = Trim(name.data());
    if (host.empty()) return {};
    struct addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    struct addrinfo* res = nullptr;
    // Only IPv4 stream results are asked for, and only the first result is looked at.
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &res) != 0 || !res) return {};
    std::string address;
    if (res->ai_family == AF_INET && res->ai_addr) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(res->ai_addr);
        char text[INET_ADDRSTRLEN] = {};
        if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) address = text;
    }
    ::freeaddrinfo(res);
    return address;
}

void DeleteFileForced(const std::string& path)
{
    ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
    ::unlink(path.c_str());
}

bool TestAdministrativeRights(WorkingState& s, const std::string& folder, const RegistryStore& store)
{
    bool result = false;
    // The test value sits in its own Test subkey, so deleting that key removes it whole.
    const std::string base = s.gRegistryBaseKey.empty() ? std::string(REGISTRY_BASE_KEY) : s.gRegistryBaseKey;
    const std::string testKey = base + "\\Test";

    // Only the program's own key is written: a rights test has no business
    // anywhere else in the store.
    store.WriteString(HKEY_LOCAL_MACHINE, testKey, "Test", "Test");

    // A file of our own making, under a name nobody else uses, so that a file
    // the user keeps in the folder is never replaced or removed.
    std::string fileText;
    int fileError = 0;
    std::string probe;
    const int fd = CreateUniqueFile(JoinPath(folder, "Test."), probe, 0600);
    if (fd >= 0) {
        const std::string line = "Test\r\n";
        fileError = WriteFully(fd, line);
        const bool written = fileError == 0;
        // The sync runs even after a failed write, but its error is kept only when the write had
        // none, so the first failure is the one reported.
        if (const int synced = SyncWritten(fd, static_cast<off_t>(line.size())); !fileError) fileError = synced;
        ::close(fd);
        // The file is read back only after a full write. Only the text before the first CR, LF or
        // comma is compared, so the written Test\r\n reads back as Test.
        if (written)
            if (auto bytes = ReadFileBytes(probe)) fileText = bytes->substr(0, bytes->find_first_of("\r\n,"));
    } else {
        fileError = errno;
    }

    const std::string regText = store.ReadString(HKEY_LOCAL_MACHINE, testKey, "Test");

    // Both probes are removed before any message box, so nothing is left behind while a warning
    // waits. The file is removed only when it was created.
    store.DeleteKey(HKEY_LOCAL_MACHINE, testKey);
    if (fd >= 0) DeleteFileForced(probe);

    // A full disk fails both tests for any account: the rights are not the
    // cause, and asking for them would send the person the wrong way.
    const bool failed = regText != "Test" || fileText != "Test";
    struct statvfs vfs {};
    // A failed test counts as a full disk on a no-space or quota error from the file work, or when
    // statvfs shows no blocks left for unprivileged users.
    if (failed &&
        (fileError == ENOSPC || fileError == EDQUOT || (::statvfs(folder.c_str(), &vfs) == 0 && vfs.f_bavail == 0)))
        MsgBox(WrapMessage(DiskFullWarning(folder)), MSG_OK_ONLY | MSG_CRITICAL);
    else if (regText != "Test")
        MsgBox(RIGHTS_REGISTRY_WARNING, MSG_OK_ONLY | MSG_CRITICAL);
    else if (fileText != "Test")
        MsgBox(RIGHTS_FOLDER_WARNING, MSG_OK_ONLY | MSG_CRITICAL);
    else
        result = true;
    // Each false return has shown exactly one warning.
    return result;
}

bool TestAdministrativeRights(WorkingState& s)
{
    return TestAdministrativeRights(s, DataFolderOf(s), DefaultRegistry());
}

void GetDiskSpace(WorkingState& s)
{
    struct statvfs vfs {};
    if (::statvfs(DataFolderOf(s).c_str(), &vfs) != 0) return;
    // f_blocks and f_bavail count fragments, so the fragment size (or the block size when it is 0)
    // is passed as the bytes per sector, with one sector per cluster.
    const std::uint64_t clusterSize = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    s.gDiskTotalMB = DiskMegabytes(vfs.f_blocks, 1, clusterSize);
    s.gDiskFreeMB = DiskMegabytes(vfs.f_bavail, 1, clusterSize);
}

void DetectWindowsVersion(WorkingState& s)
{
    struct utsname u {};
    if (::uname(&u) != 0) return;
    const KernelVersion k = ParseKernelRelease(u.release);
    s.gWindowsMajor = k.major;
    s.gWindowsMinor = k.minor;
    s.gWindowsBuild = k.build;

    std::optional<std::string> release = ReadTextFile("/etc/os-release");
    if (!release) release = ReadTextFile("/usr/lib/os-release");
    const std::string name = release ? OsReleaseValue(*release, "NAME") : std::string();
    // Without a NAME the kernel's name from uname is used; the version text falls back from
    // VERSION to VERSION_ID.
    s.gWindowsName = name.empty() ? std::string(u.sysname) : name;
    s.gWindowsCsd = release ? OsReleaseValue(*release, "VERSION") : std::string();
    if (s.gWindowsCsd.empty() && release) s.gWindowsCsd = OsReleaseValue(*release, "VERSION_ID");
}

std::string GetSpecialFolderPath(int csidl)
{
    const std::string home = HomeFolder();
    std::string folder;
    // Each desktop number and each start-menu number gives the same folder; any other number
    // returns "" without touching the file system, and a folder that does not exist also gives "".
    switch (csidl) {
        case CSIDL_DESKTOP:
        case CSIDL_COMMON_DESKTOPDIRECTORY: {
            // A Linux desktop has no all-users desktop: the user's own is the one
            // a dump is expected on.
            const auto dirs = ReadTextFile(JoinPath(ConfigHome(), "user-dirs.dirs"));
            if (dirs) folder = UserDirFromText(*dirs, "DESKTOP", home);
            if (folder.empty()) folder = JoinPath(home, "Desktop");
            break;
        }
        case CSIDL_STARTMENU:
        case CSIDL_COMMON_STARTMENU:
            // The menu entries of this user, where the program's own entry goes.
            folder = JoinPath(DataHome(), "applications");
            break;
        default:
            return {};
    }
    folder = Trim(folder);
    if (folder.empty() || !FolderExists(folder)) return {};
    return folder;
}

bool IsOutlookInstalled()
{
    return DefaultProfileCanSend();
}

void CollectSystemInfo(WorkingState& s)
{
    // 1. Account.
    {
        // getpwuid_r points the entry's strings into this buffer; the name is kept only when an
        // entry was found for the effective user.
        std::vector<char> buf(16384);
        struct passwd pw {};
        struct passwd* found = nullptr;
        if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && pw.pw_name)
            s.gAccountName = pw.pw_name;
    }
    // 2. Machine.
    {
        std::vector<char> name(256, '\0');
        if (::gethostname(name.data(), name.size() - 1) == 0) s.gMachineName = name.data();
        s.gMachineName = ProperCase(s.gMachineName);
    }
    // 3.-5. System folders and the file system that holds them.
    s.gWindowsDir = SYSTEM_DIR;
    s.gSystemDir = SYSTEM_LIB_DIR;
    s.gWindowsDrive = MountPoint(s.gWindowsDir);
    // 6.-10.
    s.gIpAddress = GetIpAddress();
    s.gIsAdmin = TestAdministrativeRights(s);
    GetDiskSpace(s);
    // This leaves total bytes in gPhysicalMemory, which the next step turns into megabytes, so the
    // two steps must keep this order.
    GetMemoryStatus(s, 1);
    DetectWindowsVersion(s);
    // 11. Bytes to megabytes.
    s.gPhysicalMemory = MemoryMegabytes(static_cast<std::uint64_t>(s.gPhysicalMemory < 0 ? 0 : s.gPhysicalMemory));
    // 12. Special folders (the old user-folder branch was for systems that had
    // no all-users folders; ours always takes the other one).
    s.gStartMenuDir = GetSpecialFolderPath(CSIDL_COMMON_STARTMENU);
    s.gDesktopDir = GetSpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY);
    // 13. The help file is shown by the program's own help window, which finds
    // it beside the program; nothing to set here.
    // 14.-15.
    s.gMapiProfile = GetDefaultMapiProfile();
    s.gOutlookInstalled = IsOutlookInstalled();
}

}  // namespace kesta
