#include "core/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "core/utf8.h"

namespace kesta {

namespace {

// Whether `size` bytes fit into the address space the process may still
// take: a limit set on it (ulimit -v) caps what any allocation can get, so a
// file beyond it is refused before it is read. Without a limit the memory
// itself decides, when the bytes are allocated.
bool FitsInAddressSpace(std::size_t size)
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return true;
    unsigned long long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "re")) {
        if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    const unsigned long long used = pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
    return used < limit.rlim_cur && size < limit.rlim_cur - used;
}

// Reads the open file to its end, whatever size it had a moment ago; `size`
// is the room to start with. Nothing when the read fails, or when the bytes
// do not fit into the memory the program can have: such a file is one it
// cannot read, like a file without the right to read it, and never the end
// of the program.
std::optional<std::string> ReadToEnd(int fd, std::size_t size)
{
    if (!FitsInAddressSpace(size)) return std::nullopt;
    try {
        std::string bytes(size + 1, '\0');
        std::size_t done = 0;
        for (;;) {
            if (done == bytes.size()) bytes.resize(bytes.size() * 2);
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                return std::nullopt;
            }
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
        }
        bytes.resize(done);
        return bytes;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::string& path)
{
    // Opened without waiting: a FIFO or a device would otherwise block the
    // open itself, before it can be told from a file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::optional<std::string> bytes = ReadToEnd(fd, static_cast<std::size_t>(st.st_size));
    ::close(fd);
    return bytes;
}

std::optional<std::string> ReadTextFile(const std::string& path)
{
    auto bytes = ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    try {
        // An old program's file grows when it is converted.
        return DecodeTextBytes(std::move(*bytes));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::string DecodeTextBytes(std::string bytes)
{
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    if (IsValidUtf8(bytes)) return bytes;
    return Cp1252ToUtf8(bytes);
}

namespace {

// A temporary file is the target's name, this mark and six random letters or
// digits, in the target's folder.
constexpr std::string_view TEMP_MARK = ".tmp-";
constexpr std::size_t TEMP_RANDOM = 6;

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path names once symbolic links are followed, so that a save
// through a link replaces the link's target and keeps the link. The target
// need not exist yet. Nothing for a loop of links or a link that cannot be read.
std::optional<std::string> FollowLinks(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        for (;;) {
            const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
            if (n < 0) return std::nullopt;
            if (static_cast<std::size_t>(n) < target.size()) {
                target.resize(static_cast<std::size_t>(n));
                break;
            }
            target.resize(target.size() * 2);
        }
        if (target.empty()) return std::nullopt;
        if (target.front() != '/' && path.find('/') != std::string::npos) target = FolderOf(path) + "/" + target;
        path = std::move(target);
    }
    return std::nullopt;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Every writer holds a lock on its temporary file until the file is renamed
// or removed, and the lock ends with the writer's process. A temporary file of
// the target that can be locked therefore belongs to a writer that was killed
// before it could clean up; it is removed. Files of other accounts, links and
// anything but plain files are left alone.
void RemoveStaleTemporaries(const std::string& target)
{
    const std::string folder = FolderOf(target);
    const std::string prefix = NameOf(target) + std::string(TEMP_MARK);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name.size() != prefix.size() + TEMP_RANDOM || name.substr(0, prefix.size()) != prefix) continue;
        const std::string_view random = name.substr(prefix.size());
        if (!std::all_of(random.begin(), random.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
            continue;
        stale.emplace_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : stale) {
        const std::string path = folder + "/" + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {
        }, now{};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &now) == 0 && SameFile(held, now))
            ::unlink(path.c_str());
        ::close(fd);  // releases the lock
    }
}

// While a temporary file is being written, a signal that would end the
// process removes the file first and then ends the process as it would have;
// a file size limit makes the write fail instead of ending the process, so the
// failed write removes the file. Only signals left at their default action are
// taken over, and only for the length of the write. One write at a time: the
// handler knows a single file.
std::mutex gWriteMutex;
char gTempPath[4096];
std::atomic<bool> gTempPending{false};

constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGALRM,
                                  SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU};

extern "C" void RemoveTemporaryAndEnd(int sig)
{
    if (gTempPending.exchange(false)) ::unlink(gTempPath);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    ::sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);  // delivered with the default action once the handler returns
}

class TemporaryGuard {
public:
    explicit TemporaryGuard(const std::string& tmp)
    {
        if (tmp.size() < sizeof gTempPath) {
            std::copy(tmp.begin(), tmp.end(), gTempPath);
            gTempPath[tmp.size()] = '\0';
            gTempPending = true;
        }
        struct sigaction handler {};
        handler.sa_handler = RemoveTemporaryAndEnd;
        ::sigemptyset(&handler.sa_mask);
        for (const int sig : kEndingSignals) TakeOver(sig, handler);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigemptyset(&ignore.sa_mask);
        TakeOver(SIGXFSZ, ignore);
    }
    ~TemporaryGuard()
    {
        for (std::size_t i = 0; i < takenCount_; ++i) ::sigaction(taken_[i].first, &taken_[i].second, nullptr);
        gTempPending = false;
    }
    TemporaryGuard(const TemporaryGuard&) = delete;
    TemporaryGuard& operator=(const TemporaryGuard&) = delete;

private:
    void TakeOver(int sig, const struct sigaction& with)
    {
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) return;
        if (::sigaction(sig, &with, nullptr) == 0) taken_[takenCount_++] = {sig, old};
    }
    // Nothing here allocates: once the temporary file is made, nothing may
    // fail for lack of memory and leave it behind.
    std::array<std::pair<int, struct sigaction>, std::size(kEndingSignals) + 1> taken_{};
    std::size_t takenCount_ = 0;
};

// Creates and locks a new temporary file for the target, with the given mode
// before the umask. A cleaner of another process may lock and remove a file in
// the moment between its creation and its locking; such a file is given up
// for a new one.
int CreateTemporary(const std::string& target, mode_t mode, std::string& tmp)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = CreateUniqueFile(target + std::string(TEMP_MARK), tmp, mode);
        if (fd < 0) return -1;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) {
                ::close(fd);
                continue;
            }
            return fd;  // no locks on this file system: nobody can take the file for stale either
        }
        struct stat mine {
        }, named{};
        if (::fstat(fd, &mine) == 0 && ::lstat(tmp.c_str(), &named) == 0 && SameFile(mine, named)) return fd;
        ::close(fd);
    }
    return -1;
}

}  // namespace

int CreateUniqueFile(const std::string& prefix, std::string& path, mode_t mode)
{
    static constexpr char LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char bytes[TEMP_RANDOM];
        if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
            // No entropy yet: a name that only has to differ from the files there.
            unsigned long long mix = static_cast<unsigned long long>(::getpid()) * 1000003u + counter++ +
                                     static_cast<unsigned long long>(::clock());
            for (auto& b : bytes) {
                b = static_cast<unsigned char>(mix);
                mix = mix * 6364136223846793005ull + 1442695040888963407ull;
            }
        }
        path = prefix;
        for (const unsigned char b : bytes) path += LETTERS[b % (sizeof LETTERS - 1)];
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) return fd;
        if (errno != EEXIST) return -1;
    }
    return -1;
}

WriteResult WriteFileAtomic(const std::string& name, const std::string& content)
{
    int error = 0;
    return WriteFileAtomic(name, content, error);
}

WriteResult WriteFileAtomic(const std::string& name, const std::string& content, int& error)
{
    return WriteFileAtomic(name, content, error, std::nullopt);
}

namespace {

WriteResult WriteWhole(const std::string& name, const std::string& content, int& error,
                       std::optional<mode_t> newFileMode)
{
    error = 0;
    const auto target = FollowLinks(name);
    if (!target) {
        error = errno ? errno : ELOOP;
        return WriteResult::Failed;
    }
    const std::string& path = *target;

    // A new file gets what open(2) would give it (0666 less the umask), or
    // the mode asked for; a replaced one keeps its mode. Either is set on the
    // private temporary file once the content is in.
    std::optional<mode_t> keptMode = newFileMode;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            return WriteResult::Failed;
        }
        // A file without its owner's write bit was made read-only on purpose;
        // root could write it anyway, but we leave it as the user set it.
        if ((st.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0) {
            error = EACCES;
            return WriteResult::ReadOnly;
        }
        keptMode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        error = errno;
        return WriteResult::Failed;
    }

    const std::lock_guard<std::mutex> oneAtATime(gWriteMutex);
    RemoveStaleTemporaries(path);
    std::string tmp;
    errno = 0;
    const int fd = CreateTemporary(path, keptMode ? 0600 : 0666, tmp);
    if (fd < 0) {
        error = errno ? errno : EIO;
        return WriteResult::Failed;
    }
    const TemporaryGuard guard(tmp);
    bool ok = true;
    const auto failed = [&] {
        error = errno ? errno : EIO;
        ok = false;
    };
    if (const int e = WriteFully(fd, content)) {
        error = e;
        ok = false;
    }
    if (ok && keptMode && ::fchmod(fd, *keptMode) != 0) failed();
    if (ok) {
        if (const int e = SyncWritten(fd, static_cast<off_t>(content.size()))) {
            error = e;
            ok = false;
        }
    }
    // Renamed while still open and locked, so that no cleaner takes it for stale.
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) failed();
    if (!ok) ::unlink(tmp.c_str());
    ::close(fd);  // the content is on disk already (fsync); closing only ends the lock
    return ok ? WriteResult::Ok : WriteResult::Failed;
}

}  // namespace

WriteResult WriteFileAtomic(const std::string& name, const std::string& content, int& error,
                            std::optional<mode_t> newFileMode)
{
    // A write that runs out of memory is a failed write like any other, and
    // the old file stays: all that allocates comes before the temporary file
    // is made.
    try {
        return WriteWhole(name, content, error, newFileMode);
    } catch (const std::bad_alloc&) {
        error = ENOMEM;
        return WriteResult::Failed;
    }
}

void IgnoreFileSizeSignal()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

int WriteFully(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno ? errno : EIO;
        if (n == 0) return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int SyncWritten(int fd, off_t size)
{
    if (::fsync(fd) != 0) return errno ? errno : EIO;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errno ? errno : EIO;
    return st.st_size == size ? 0 : EIO;
}

std::string WriteErrorReason(int error)
{
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        case EFBIG:
            return "the file would be larger than this account may write";
        case EROFS:
            return "the disk is read-only";
        case ENOMEM:
            return "there was not enough memory to write it";
        case 0:
            return "it could not be written";
        default:
            return std::strerror(error);
    }
}

std::string WriteFailureReason(const std::string& path, WriteResult result, int error)
{
    if (result == WriteResult::ReadOnly) return "the file is read-only";
    const std::string folder = FolderOf(path);
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return FolderExists(folder) ? "the file cannot be made there"
                                        : "the folder " + folder + " no longer exists";
        case EACCES:
        case EPERM:
            return "there is no right to write in the folder " + folder;
        case EISDIR:
            return "a folder has that name";
        default:
            return WriteErrorReason(error);
    }
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace kesta
