#include "core/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/utf8.h"

namespace kesta {

std::optional<std::string> ReadFileBytes(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

std::optional<std::string> ReadTextFile(const std::string& path)
{
    auto bytes = ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    std::string& b = *bytes;
    if (b.size() >= 3 && b.compare(0, 3, "\xEF\xBB\xBF") == 0) b.erase(0, 3);
    if (IsValidUtf8(b)) return bytes;
    return Cp1252ToUtf8(b);
}

WriteResult WriteFileAtomic(const std::string& path, const std::string& content)
{
    mode_t mode = 0644;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return WriteResult::Failed;
        // A file without its owner's write bit was made read-only on purpose;
        // root could write it anyway, but we leave it as the user set it.
        if ((st.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0) return WriteResult::ReadOnly;
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return WriteResult::Failed;
    }

    std::string tmp = path + ".XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) return WriteResult::Failed;
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    if (ok && ::fchmod(fd, mode) != 0) ok = false;
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        ::unlink(tmp.c_str());
        return WriteResult::Failed;
    }
    return WriteResult::Ok;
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
