// Reading a small settings file of the system's or the user's that must be a
// plain file.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>

namespace kesta {

// The text of the file at `path`, at most `limit` bytes of it: opened without
// waiting, so that a FIFO or a device named in its place never holds anything
// up, and read only when it is a regular file. Nothing when it cannot be
// opened or is no plain file; what was read before a failed read otherwise.
std::optional<std::string> ReadPlainFile(const std::string& path,
                                         std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace kesta
