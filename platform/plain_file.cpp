/*
 * Opens the file without blocking and uses fstat on that same descriptor to check that it is a
 * regular file, then reads it in 4 KB chunks until the limit.
 */
#include "platform/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kesta {

std::optional<std::string> ReadPlainFile(const std::string& path, std::size_t limit)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        text.emplace();
        char buffer[4096];
        while (text->size() < limit) {
            const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - text->size()));
            if (n < 0 && errno == EINTR) continue;
            // End of file, or any error other than EINTR, ends the loop, and the text read so far
            // is returned.
            if (n <= 0) break;
            text->append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return text;
}

}  // namespace kesta
